// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FameTable.h"
#include "Operation.h"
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

// Where the game stands: before the first game, in practice, counting down, or run out.
enum class GamePhase
{
    NoGame,
    Practice,
    Timed,
    Over,
};

// The game on display, as values: the window's texts are made from these (see GameDisplay).
struct Game
{
    GamePhase phase = GamePhase::NoGame;
    Operation operation = Operation::Addition;
    GameLength length = GameLength::Seconds60;
    // The range as the player typed it, for the settings line.
    QString rangeStartText;
    QString rangeEndText;
    // The problem last drawn in each layout; the layout not in use keeps what it had.
    ProblemRow standardProblem;
    ProblemRow divisionProblem;
    qint64 correct = 0;
    qint64 wrong = 0;
    // The time left in a timed game, in tenths of a second.
    int tenthsLeft = 0;

    bool divisionLayout() const { return rulesOf(operation).divisionLayout; }
    const ProblemRow& problem() const
    {
        return divisionLayout() ? divisionProblem : standardProblem;
    }
    qint64 total() const { return correct + wrong; }
    // The whole percentage of right answers, rounded down; 0 before the first answer.
    qint64 percentage() const { return total() == 0 ? 0 : 100 * correct / total(); }
    qint64 score() const { return percentage() * correct; }
    // Whether the game has just started, with all its seconds left.
    bool atFullLength() const { return tenthsLeft == rulesOf(length).seconds * 10; }
};

// The state the whole program shares for the whole run: the game on display, the problem table,
// the range, the length of the last timed game, the Hall of Fame tables, the sound settings and
// the next sound to play.
struct GameState
{
    Game game;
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
