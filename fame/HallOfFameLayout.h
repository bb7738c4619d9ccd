// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/Operation.h"
#include "forms/OptionTable.h"

#include <QSize>

#include <algorithm>

// The rows of the Hall of Fame window and the options that choose its table, in their order on
// screen, with their places in twips.
namespace HallOfFameLayout {

// Rank 1's row stands at FirstRankTop, and each next rank's RowSpacing lower.
inline constexpr int FirstRankTop = 600;
inline constexpr int RowSpacing = 240;

inline constexpr Controls::StackedOption<GameLength> TableColumn[] = {
    {GameLength::Seconds60, "opt60", 1815, 255},
    {GameLength::Seconds120, "opt120", 1815, 255},
    {GameLength::Seconds300, "opt300", 1815, 255},
};

// The options stand under the table, as far apart as its rows.
inline constexpr auto TableOptions =
    Controls::stackedOptions(Controls::OptionColumn{120, 3120, RowSpacing}, TableColumn);

// The buttons stand right of the options; the window ends a little below the lowest of them all,
// so that one more option lengthens the window.
inline constexpr Controls::Twips ClearButton{2880, 3480, 1455, 375};
inline constexpr Controls::Twips DoneButton{4440, 3480, 1455, 375};
inline constexpr QSize WindowSize{
    6060, std::max(TableOptions[TableOptions.size() - 1].place.bottom(), DoneButton.bottom()) + 75};

static_assert(TableOptions.hasOptionOfEvery(TimedLengths), "every table has its option");
static_assert(TableOptions.size() == TimedLengthCount, "no option but a table's");

} // namespace HallOfFameLayout
