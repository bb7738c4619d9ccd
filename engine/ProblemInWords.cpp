// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProblemInWords.h"

namespace {

QString symbolInWords(const QString& symbol)
{
    if (symbol == QStringLiteral("+"))
        return QStringLiteral("plus");
    if (symbol == QStringLiteral("-"))
        return QStringLiteral("minus");
    if (symbol == QStringLiteral("X"))
        return QStringLiteral("times");
    if (symbol == QStringLiteral("/"))
        return QStringLiteral("divided by");
    return symbol;
}

} // namespace

QString problemInWords(const GameDisplay& display)
{
    using Field = GameDisplay::Field;
    const bool division = display.divisionLayout();
    const QString symbol = division ? QStringLiteral("/") : display.text(Field::OperationSymbol);
    return QStringLiteral("%1 %2 %3")
        .arg(display.text(division ? Field::DivNum1 : Field::Num1), symbolInWords(symbol),
             display.text(division ? Field::DivNum2 : Field::Num2));
}
