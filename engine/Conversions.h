// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The conversions between numbers and texts that the rules need: the range texts the player types,
// the right answer in the form the player must type it, and the scores read from fame.dat.
namespace Conversions {

// A 16-bit integer in decimal: "-" when negative, no blanks, no leading zeros.
QString integerText(std::int16_t value);

// The shortest decimal with at most 15 significant digits, without an exponent: 200/3 gives
// 66.6666666666667, 2 gives 2, 0.30000000000000004 gives 0.3.
QString realText(double value);

// The number a whole text spells: blanks around it, an optional sign, digits with an optional
// "." and digits. Nothing when the text spells no number.
std::optional<double> strictNumber(const QString& text);

// The number that the longest leading part of a text spells after leading blanks; 0 when none.
double leadingValue(const QString& text);

// The strict number rounded to the nearest integer, halves to even; nothing when the text spells
// no number or the result does not fit 16 bits.
std::optional<std::int16_t> wholeNumber(const QString& text);

// The integer part, cut toward zero.
double fix(double value);

} // namespace Conversions
