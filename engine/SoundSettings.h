// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstddef>
#include <iterator>
#include <variant>

// The sound switch and the wave-file paths, as the sound settings window edits them. Built by
// name ({.soundOn = ..., ...}); no field has a default, so that -Wmissing-field-initializers
// names a field left out.
struct SoundSettings
{
    // Whether the game plays its sounds.
    bool soundOn;
    QString correctSound;
    QString wrongSound;
    QString badSound;
    QString okSound;
    QString sound100;

    bool operator==(const SoundSettings&) const = default;
};

// One line of soundset.dat: the field it holds, a switch, which is on only when its line holds
// exactly "On", or the path of a wave file.
struct SoundSettingLine
{
    using Switch = bool SoundSettings::*;
    using WaveFile = QString SoundSettings::*;
    using Field = std::variant<Switch, WaveFile>;

    Field field;
};

// The lines of soundset.dat in file order.
inline constexpr SoundSettingLine SoundSettingLines[] = {
    {&SoundSettings::soundOn},    {&SoundSettings::correctSound}, // after a correct answer
    {&SoundSettings::wrongSound},                                 // after a wrong answer
    {&SoundSettings::badSound},                                   // a game below 50 percent
    {&SoundSettings::okSound},                                    // a game from 50 to 99 percent
    {&SoundSettings::sound100},                                   // a game at 100 percent
};

inline constexpr std::size_t SoundSettingLineCount = std::size(SoundSettingLines);

namespace SoundSettingFields {

// Stands for a value of any field's type, so that the fields can be counted by how many values
// build a SoundSettings.
struct AnyField
{
    template <typename Field> operator Field() const;
};

template <typename... Fields> constexpr std::size_t count()
{
    if constexpr (requires { SoundSettings{Fields{}..., AnyField{}}; })
        return count<Fields..., AnyField>();
    else
        return sizeof...(Fields);
}

} // namespace SoundSettingFields

// A field added to SoundSettings but not to its lines would never reach the file.
static_assert(SoundSettingFields::count() == SoundSettingLineCount);
