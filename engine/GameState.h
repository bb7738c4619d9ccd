// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FameTable.h"
#include "SoundSettings.h"

#include <QString>

#include <array>
#include <cstdint>

// One problem: first and second number. A first number of 0 marks the row as empty.
struct ProblemRow
{
    std::int16_t first = 0;
    std::int16_t second = 0;

    bool operator==(const ProblemRow&) const = default;
};

// The range texts hold at most two characters, so the widest range a game accepts runs from -9
// to 15. Its square is the most rows a game fills; one more empty row follows the last filled row,
// since taking a problem out reads the row after it.
inline constexpr int LowestRangeStart = -9;
inline constexpr int HighestRangeEnd = 15;
inline constexpr int WidestRange = HighestRangeEnd - LowestRangeStart + 1;
inline constexpr int ProblemRows = WidestRange * WidestRange + 1;

// The state the whole program shares for the whole run: the problem table, the range, the length
// of the last timed game, the Hall of Fame tables, the sound settings and the next sound to play.
struct GameState
{
    // Rows are numbered from 1; element 0 is never used.
    std::array<ProblemRow, ProblemRows + 1> problems{};
    std::int16_t problemCount = 0;
    std::int16_t currentProblem = 0;
    std::int16_t rangeStart = 0;
    std::int16_t rangeEnd = 0;
    std::int16_t timedLength = 0;
    FameTables fame;
    // Off, and no wave files, until the settings are read.
    SoundSettings sounds{};
    QString nextSound;
};
