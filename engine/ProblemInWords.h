// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameState.h"

#include <QString>

// The problem on display in words, as a screen reader should say it: "7 plus 5", "12 divided by 4".
QString problemInWords(const Game& game);

// The percentage as a number to be spoken, without the blank and the "%" the window shows.
QString percentInWords(const Game& game);

// The counters with their headings, in the order shown, and the score, as F2 has the game say
// them after the time left: "correct 2, wrong 1, total 3, percent 66, score 132."
QString countersInWords(const Game& game);

// The time left as a number to be spoken: 42.5, or 59 rather than 59.0.
QString secondsInWords(const Game& game);

// The settings of the game as a sentence: "Subtraction, 2 to 5, practice.", "Addition, 0 to 9,
// 60 seconds."
QString settingsInWords(const Game& game);
