// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/SoundSettings.h"

// The two sound settings that the kill test saves in turn, of very different lengths, so that a
// file cut off in the middle reads as neither.
inline SoundSettings longSoundSettings()
{
    const QString folder = QStringLiteral("/a folder with a long name/") + QString(200, u's');
    return {QStringLiteral("On"),
            folder + QStringLiteral("/correct.wav"),
            folder + "/incorrect.wav",
            folder + QStringLiteral("/bad.wav"),
            folder + QStringLiteral("/ok.wav"),
            folder + QStringLiteral("/perfect.wav")};
}

inline SoundSettings shortSoundSettings()
{
    return {QStringLiteral("Off"),   QStringLiteral("c.wav"), QStringLiteral("i.wav"),
            QStringLiteral("b.wav"), QStringLiteral("o.wav"), QStringLiteral("p.wav")};
}
