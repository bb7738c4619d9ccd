// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/SoundSettings.h"

// Every switch of the sound settings on, for a game that plays each of its sounds.
inline void turnEverySoundOn(SoundSettings& settings)
{
    for (const SoundSettingLine& line : SoundSettingLines) {
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&line.field))
            settings.** onOff = true;
    }
}
