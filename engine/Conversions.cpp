// SPDX-License-Identifier: GPL-3.0-or-later

#include "Conversions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Conversions {
namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The length of the number that starts at `from`: an optional sign, digits, an optional "." and
// digits, with at least one digit. 0 when no number starts there.
qsizetype numberLength(const QString& text, qsizetype from)
{
    qsizetype at = from;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        ++at;
    qsizetype digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == u'.') {
        qsizetype point = at++;
        qsizetype fraction = 0;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++fraction;
        }
        if (fraction == 0)
            at = digits > 0 ? point + 1 : point;
        digits += fraction;
    }
    return digits > 0 ? at - from : 0;
}

// Converts a span that numberLength has accepted.
double parseNumber(const QString& text, qsizetype from, qsizetype length)
{
    std::string ascii = text.mid(from, length).toStdString();
    bool negative = false;
    std::size_t start = 0;
    if (ascii[0] == '+' || ascii[0] == '-') {
        negative = ascii[0] == '-';
        start = 1;
    }
    if (ascii.back() == '.')
        ascii.pop_back();
    double value = 0;
    const auto [end, error] =
        std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too many digits for a double: huge when a whole part is there, else vanishingly small.
        const std::string whole = ascii.substr(start, ascii.find('.') - start);
        value = whole.find_first_not_of('0') == std::string::npos
                    ? 0.0
                    : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

qsizetype skipBlanks(const QString& text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

} // namespace

QString integerText(std::int16_t value)
{
    return QString::number(value);
}

QString realText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    const QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(u'e');
    if (e < 0)
        return text;
    // Very large or very small values: the same digits, with the point moved in place of the
    // exponent. "d.ddde+N" has N + 1 digits before the point.
    const bool negative = text.startsWith(u'-');
    QString digits = text.mid(negative ? 1 : 0, e - (negative ? 1 : 0)).remove(u'.');
    const int point = text.mid(e + 1).toInt() + 1;
    if (point <= 0)
        digits = QStringLiteral("0.") + QString(-point, u'0') + digits;
    else if (point >= digits.size())
        digits += QString(point - digits.size(), u'0');
    else
        digits.insert(point, u'.');
    return negative ? u'-' + digits : digits;
}

std::optional<double> strictNumber(const QString& text)
{
    const qsizetype from = skipBlanks(text, 0);
    const qsizetype length = numberLength(text, from);
    if (length == 0 || skipBlanks(text, from + length) != text.size())
        return std::nullopt;
    return parseNumber(text, from, length);
}

double leadingValue(const QString& text)
{
    const qsizetype from = skipBlanks(text, 0);
    const qsizetype length = numberLength(text, from);
    return length == 0 ? 0.0 : parseNumber(text, from, length);
}

std::optional<std::int16_t> wholeNumber(const QString& text)
{
    const std::optional<double> number = strictNumber(text);
    if (!number)
        return std::nullopt;
    const double rounded = std::nearbyint(*number);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

double fix(double value)
{
    return std::trunc(value);
}

} // namespace Conversions
