// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProblemInWords.h"

#include "Operation.h"

namespace {

// The words of the operation a symbol stands for; a symbol that is no operation's as it stands.
QString symbolInWords(const QString& symbol)
{
    const std::optional<Operation> operation = operationOfSymbol(symbol);
    // The lookup is by exact text, so "X" gives "times" but a lowercase "x" stays "x".
    return operation ? QString::fromLatin1(rulesOf(*operation).words) : symbol;
}

} // namespace

QString problemInWords(const GameDisplay& display)
{
    using Field = GameDisplay::Field;
    // The division box has its own two number fields, and its symbol comes from the operations
    // table, so the words are "divided by" whatever OperationSymbol holds.
    const bool division = display.divisionLayout();
    const QString symbol =
        division ? operationSymbol(Operation::Division) : display.text(Field::OperationSymbol);
    return QStringLiteral("%1 %2 %3")
        .arg(display.text(division ? Field::DivNum1 : Field::Num1), symbolInWords(symbol),
             display.text(division ? Field::DivNum2 : Field::Num2));
}

QString percentInWords(const GameDisplay& display)
{
    // Spaces at the ends go first, then every percent sign: " 66%" becomes "66".
    return display.text(GameDisplay::Field::Percent).trimmed().remove(u'%');
}

QString countersInWords(const GameDisplay& display)
{
    using Field = GameDisplay::Field;
    // One arg call fills all five places in a single pass, so a displayed text holding "%1" would
    // not be filled in again.
    return QStringLiteral("correct %1, wrong %2, total %3, percent %4, score %5.")
        .arg(display.text(Field::Correct), display.text(Field::Wrong), display.text(Field::Total),
             percentInWords(display), display.text(Field::Score));
}
