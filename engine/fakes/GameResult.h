// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/GameState.h"

// Gives a game the counters of a timed game that has run out with exactly this score: among the
// whole percentages that divide it, the highest that score / percentage right answers can have,
// with the fewest wrong answers. A score of 0 is one wrong answer. Every score has such counters,
// since 1 percent of n right answers is n with 50 n + 1 answers in all.
inline void ranOutWithScore(Game& game, qint64 score, Operation operation = Operation::Addition)
{
    game.phase = GamePhase::Over;
    game.operation = operation;
    game.tenthsLeft = 0;
    game.correct = 0;
    game.wrong = 1;
    for (qint64 percent = 100; score > 0 && percent >= 1; --percent) {
        if (score % percent != 0)
            continue;
        const qint64 right = score / percent;
        const qint64 total = 100 * right / (percent + 1) + 1;
        if (total >= right && 100 * right / total == percent) {
            game.correct = right;
            game.wrong = total - right;
            break;
        }
    }
}
