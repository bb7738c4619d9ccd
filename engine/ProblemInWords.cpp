// SPDX-License-Identifier: GPL-3.0-or-later

#include "ProblemInWords.h"

#include "Operation.h"

// Turns the values of a Game into short texts for speech without changing it, taking operation
// words and length captions from the rules tables.
QString problemInWords(const Game& game)
{
    const ProblemRow& problem = game.problem();
    return QString::fromLatin1(rulesOf(game.operation).words)
        .arg(QString::number(problem.first), QString::number(problem.second));
}

QString percentInWords(const Game& game)
{
    return QString::number(game.percentage());
}

QString countersInWords(const Game& game)
{
    return QStringLiteral("correct %1, wrong %2, total %3, percent %4, score %5.")
        .arg(QString::number(game.correct), QString::number(game.wrong),
             QString::number(game.total()), percentInWords(game), QString::number(game.score()));
}

QString secondsInWords(const Game& game)
{
    const int tenths = game.tenthsLeft;
    // The remainder is the decimal digit: 425 tenths give 42 and 5, while 590 leave 0 and give a
    // plain 59.
    return tenths % 10 == 0 ? QString::number(tenths / 10)
                            : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

QString settingsInWords(const Game& game)
{
    // The phase is asked before the length, so a practice game never shows a timed caption.
    const QString length = game.phase == GamePhase::Practice
                               ? QStringLiteral("practice")
                               : QString::fromLatin1(rulesOf(game.length).caption);
    // One arg call fills all four places, so a "%1" typed as a range text stays as typed.
    return QStringLiteral("%1, %2 to %3, %4.")
        .arg(operationName(game.operation), game.rangeStartText, game.rangeEndText, length);
}
