// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The sound switch and the five wave-file paths, as the sound settings window edits them.
struct SoundSettings
{
    QString soundOnOff;
    QString correctSound;
    QString incorrectSound;
    QString badSound;
    QString okSound;
    QString sound100;

    bool operator==(const SoundSettings&) const = default;
};
