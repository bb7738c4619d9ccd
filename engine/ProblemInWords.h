// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameDisplay.h"

#include <QString>

// The problem on display in words, as a screen reader should say it: "7 plus 5", "9 minus 3",
// "4 times 6", "12 divided by 4". The division layout shows the dividend and the divisor, the
// standard layout the two numbers around the operation symbol.
QString problemInWords(const GameDisplay& display);
