// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the conversions between numbers and texts. The input is read as a text (one character
// per byte, and again as UTF-8), as doubles and as a 16-bit integer; every conversion must return
// without undefined behaviour and keep the properties the game relies on when it stores a number
// as the text on display and reads it back.
#include "FuzzInput.h"
#include "engine/Conversions.h"

#include <cmath>
#include <cstring>

using namespace Conversions;

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// A real text: "-" when negative, a whole part without leading zeros, and a fraction only when it
// is not zero, without trailing zeros; no exponent, no blanks. At most 15 significant digits.
bool isRealText(const QString& text)
{
    qsizetype at = text.startsWith(u'-') ? 1 : 0;
    const qsizetype whole = at;
    while (at < text.size() && isDigit(text[at]))
        ++at;
    if (at == whole || (text[whole] == u'0' && at - whole > 1))
        return false;
    if (at < text.size()) {
        if (text[at] != u'.' || at + 1 == text.size() || text.back() == u'0')
            return false;
        for (++at; at < text.size(); ++at)
            if (!isDigit(text[at]))
                return false;
    }
    if (text == QStringLiteral("-0"))
        return false;
    QString digits = text;
    digits.remove(u'-').remove(u'.');
    while (digits.startsWith(u'0'))
        digits.remove(0, 1);
    while (digits.endsWith(u'0'))
        digits.chop(1);
    return digits.size() <= 15;
}

// Whether a read-back value is the value rounded to 15 significant digits: within half a unit of
// the 15th digit (either way at an exact half) and the double nearest to that, and the value
// itself when it has no more digits.
bool isRoundedTo15Digits(double back, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", value);
    const int exponent = std::atoi(std::strchr(text, 'e') + 1);
    if (std::strtod(text, nullptr) == value)
        return back == value;
    const long double halfUnit = 0.5L * std::pow(10.0L, exponent - 14);
    const long double nearestDouble = std::fabs(back - std::nextafter(back, 0.0));
    return std::fabs(static_cast<long double>(back) - value) <= halfUnit + nearestDouble;
}

void checkText(const QString& text)
{
    const std::optional<double> strict = strictNumber(text);
    const double leading = leadingValue(text);
    const std::optional<std::int16_t> whole = wholeNumber(text);

    require(!std::isnan(leading), "the leading value is a number", text);
    if (strict)
        require(leading == *strict, "a strict number is also the leading value", text);
    if (whole) {
        require(strict.has_value(), "a whole number is a strict number", text);
        const double off = std::fabs(*whole - *strict);
        require(off < 0.5 || (off == 0.5 && *whole % 2 == 0),
                "the whole number is the nearest integer, halves to even", text);
    } else if (strict) {
        require(!(*strict >= -32768 && *strict <= 32767),
                "a number within 16 bits has a whole number", text);
    }
    if (std::isfinite(leading))
        require(strictNumber(realText(leading)).has_value(), "a real text reads back", text);
}

void checkDouble(double value)
{
    const QString text = realText(value);
    if (!std::isfinite(value))
        return;
    require(isRealText(text), "a real text has its form", text);
    const std::optional<double> back = strictNumber(text);
    require(back && isRoundedTo15Digits(*back, value),
            "a real text reads back as the value rounded to 15 digits", text);
}

void checkInteger(std::int16_t value)
{
    const QString text = integerText(value);
    require(isRealText(text) && !text.contains(u'.'), "an integer text has its form", text);
    require(strictNumber(text) == double(value), "an integer text reads back", text);
    require(wholeNumber(text) == value, "an integer text reads back as a whole number", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*>(data);
    checkText(QString::fromLatin1(chars, qsizetype(size)));
    checkText(QString::fromUtf8(chars, qsizetype(size)));
    for (std::size_t at = 0; at + sizeof(double) <= size && at < 64; at += sizeof(double)) {
        double value;
        std::memcpy(&value, data + at, sizeof value);
        checkDouble(value);
    }
    if (size >= 2) {
        std::int16_t value;
        std::memcpy(&value, data, sizeof value);
        checkInteger(value);
    }
    return 0;
}
