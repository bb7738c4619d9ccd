// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstddef>
#include <iterator>

// The sound switch and the wave-file paths, as the sound settings window edits them. Built by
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

// One line of soundset.dat: the field it holds, and whether that is a switch, which is on only
// when it holds exactly "On", or the path of a wave file.
struct SoundSettingLine
{
    enum Kind
    {
        Switch,
        WaveFile
    };

    QString SoundSettings::*field;
    Kind kind;
};

// The lines of soundset.dat in file order.
inline constexpr SoundSettingLine SoundSettingLines[] = {
    {&SoundSettings::soundOnOff, SoundSettingLine::Switch},
    {&SoundSettings::correctSound, SoundSettingLine::WaveFile}, // after a correct answer
    {&SoundSettings::wrongSound, SoundSettingLine::WaveFile},   // after a wrong answer
    {&SoundSettings::badSound, SoundSettingLine::WaveFile},     // a game below 50 percent
    {&SoundSettings::okSound, SoundSettingLine::WaveFile},      // a game from 50 to 99 percent
    {&SoundSettings::sound100, SoundSettingLine::WaveFile},     // a game at 100 percent
};

inline constexpr std::size_t SoundSettingLineCount = std::size(SoundSettingLines);

// A field added to SoundSettings but not to its lines would never reach the file.
static_assert(sizeof(SoundSettings) == SoundSettingLineCount * sizeof(QString));
