// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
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
// exactly "On", or the path of a wave file; and for a wave file the name, without ".wav", of the
// game's own wave that it plays at first (one of assets/sounds.list).
struct SoundSettingLine
{
    using Switch = bool SoundSettings::*;
    using WaveFile = QString SoundSettings::*;
    using Field = std::variant<Switch, WaveFile>;

    Field field;
    std::string_view ownWave = {};
};

// The lines of soundset.dat in file order.
inline constexpr SoundSettingLine SoundSettingLines[] = {
    {&SoundSettings::soundOn},
    {&SoundSettings::correctSound, "correct"}, // after a correct answer
    {&SoundSettings::wrongSound, "incorrect"}, // after a wrong answer
    {&SoundSettings::badSound, "bad"},         // a game below 50 percent
    {&SoundSettings::okSound, "ok"},           // a game from 50 to 99 percent
    {&SoundSettings::sound100, "perfect"},     // a game at 100 percent
};

// A wave file's line names the game's wave it plays at first, and a switch's none.
static_assert(std::ranges::all_of(SoundSettingLines, [](const SoundSettingLine& line) {
    return std::holds_alternative<SoundSettingLine::WaveFile>(line.field) != line.ownWave.empty();
}));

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
