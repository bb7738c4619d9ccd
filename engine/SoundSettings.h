// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstddef>
#include <iterator>

// The sound switch and the five wave-file paths, as the sound settings window edits them. Built by
// name ({.soundOnOff = ..., ...}); no field has a default, so that -Wmissing-field-initializers
// names a field left out.
struct SoundSettings
{
    QString soundOnOff;
    QString correctSound;
    QString wrongSound;
    QString badSound;
    QString okSound;
    QString sound100;

    bool operator==(const SoundSettings&) const = default;
};

// The fields in the order of the lines of soundset.dat, one line each.
inline constexpr QString SoundSettings::*SoundSettingLines[] = {
    &SoundSettings::soundOnOff, &SoundSettings::correctSound, &SoundSettings::wrongSound,
    &SoundSettings::badSound,   &SoundSettings::okSound,      &SoundSettings::sound100,
};

inline constexpr std::size_t SoundSettingLineCount = std::size(SoundSettingLines);

// A field added to SoundSettings but not to its lines would never reach the file.
static_assert(sizeof(SoundSettings) == SoundSettingLineCount * sizeof(QString));
