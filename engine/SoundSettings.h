// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The sound switch and the five wave-file paths, as the sound settings window edits them.
struct SoundSettings
{
    QString SoundOnOff;
    QString CorrectSound;
    QString IncorrectSound;
    QString BadSound;
    QString OKSound;
    QString Sound100;

    bool operator==(const SoundSettings&) const = default;
};
