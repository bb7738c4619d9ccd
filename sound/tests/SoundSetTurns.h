// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/SoundSettings.h"

// The two sound settings that the kill test saves in turn, of very different lengths, so that a
// file cut off in the middle reads as neither: every switch on or off, every wave file a path of
// its own in a long or a short folder name.
inline SoundSettings soundSettingsInTurn(bool longOne)
{
    const QString folder =
        longOne ? QStringLiteral("/a folder with a long name/") + QString(200, u's') : QString();
    SoundSettings settings{};
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const SoundSettingLine::Field& field = SoundSettingLines[index].field;
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&field))
            settings.** onOff = longOne;
        else
            settings.*std::get<SoundSettingLine::WaveFile>(field) =
                folder + QStringLiteral("/sound%1.wav").arg(index);
    }
    return settings;
}

inline SoundSettings longSoundSettings()
{
    return soundSettingsInTurn(true);
}

inline SoundSettings shortSoundSettings()
{
    return soundSettingsInTurn(false);
}
