// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Controls.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace Controls {

// One option of a window's table: what it stands for (a length, an operation), its object name
// and its place in its frame or window, in twips.
template <typename Key> struct Option
{
    Key key;
    const char* name;
    Twips place;
};

// The options of one kind that a window shows, in their order on screen from the top, which is
// also the order of their tab stops.
template <typename Key, std::size_t Count> struct OptionTable
{
    std::array<Option<Key>, Count> options;

    constexpr auto begin() const { return options.begin(); }
    constexpr auto end() const { return options.end(); }
    static constexpr std::size_t size() { return Count; }
    constexpr const Option<Key>& operator[](std::size_t index) const { return options[index]; }

    // The option of key; none when the table has none.
    constexpr const Option<Key>* optionOf(Key key) const
    {
        for (const Option<Key>& option : options) {
            if (option.key == key)
                return &option;
        }
        return nullptr;
    }

    // Whether each of keys has its option, for a static_assert that a new length or operation
    // cannot go without one.
    template <typename Keys> constexpr bool hasOptionOfEvery(const Keys& keys) const
    {
        // By key, not by the option's address: a pointer compared with null is not a constant in
        // a build that checks for null pointers.
        return std::ranges::all_of(keys, [this](Key key) {
            return std::ranges::any_of(
                options, [key](const Option<Key>& option) { return option.key == key; });
        });
    }
};

template <typename Key, std::size_t Count>
constexpr OptionTable<Key, Count> optionTable(const Option<Key> (&options)[Count])
{
    return {std::to_array(options)};
}

// An option of a column, which places it: what it stands for, its object name and its size.
template <typename Key> struct StackedOption
{
    Key key;
    const char* name;
    int width;
    int height;
};

// Where a column of options stands in its frame or window, in twips: the left edge and the top
// of its first option, and how far each option stands below the one above it.
struct OptionColumn
{
    int left;
    int top;
    int spacing;
};

// The column whose rows options share out the room from top to bottom evenly, so that one more
// option spaces them all anew.
constexpr OptionColumn sharingOut(int left, int top, int bottom, std::size_t rows)
{
    return {left, top, (bottom - top) / static_cast<int>(rows)};
}

// The options one under the other in the column, in their order.
template <typename Key, std::size_t Count>
constexpr OptionTable<Key, Count> stackedOptions(OptionColumn column,
                                                 const StackedOption<Key> (&options)[Count])
{
    OptionTable<Key, Count> table{};
    for (std::size_t row = 0; row < Count; ++row) {
        const StackedOption<Key>& option = options[row];
        table.options[row] = {option.key,
                              option.name,
                              {column.left, column.top + column.spacing * static_cast<int>(row),
                               option.width, option.height}};
    }
    return table;
}

} // namespace Controls
