// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameDisplay.h"

#include <QString>

// The problem on display in words, as a screen reader should say it: "7 plus 5", "12 divided by 4".
QString problemInWords(const GameDisplay& display);

// The percentage on display as a number to be spoken, without the sign the counter shows.
QString percentInWords(const GameDisplay& display);

// The counters on display with their headings, in the order shown, and the score, as F2 has the
// game say them after the time left: "correct 2, wrong 1, total 3, percent 66, score 132."
QString countersInWords(const GameDisplay& display);
