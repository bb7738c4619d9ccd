// SPDX-License-Identifier: GPL-3.0-or-later

// The game keeps its counters, its percentage, its score and its time left as numbers, and the
// window shows texts made from them. The texts a player has always seen came from a longer road:
// each counter text read back and stepped, the percentage through "correct / total * 100" in
// doubles written with 15 digits and cut to a whole number, the countdown through the counter's
// text minus 0.1 each tenth. This test walks that road beside the numbers over every value a game
// can reach in the ranges checked, and finds them the same.

#include "engine/Conversions.h"
#include "engine/GameDisplay.h"

#include <QTest>

using namespace Conversions;
using Field = GameDisplay::Field;

namespace {

// The percentage and the score as the texts on display used to give them.
struct ShownByText
{
    QString percent;
    QString score;
};

ShownByText shownByText(qint64 correct, qint64 total)
{
    const double right = strictNumber(realText(double(correct))).value();
    const double all = strictNumber(realText(double(total))).value();
    QString percent = realText(right / all * 100);
    percent = realText(fix(strictNumber(percent).value()));
    const QString score = realText(strictNumber(percent).value() * right);
    const QString sign = percent.startsWith(u'-') ? QString() : QStringLiteral(" ");
    return {sign + percent + u'%', score};
}

} // namespace

class tst_ShownValues : public QObject
{
    Q_OBJECT

private slots:
    void percentAndScoreOfEveryCount_data();
    void percentAndScoreOfEveryCount();
    void everyTenthOfEveryLength_data();
    void everyTenthOfEveryLength();
};

void tst_ShownValues::percentAndScoreOfEveryCount_data()
{
    QTest::addColumn<qint64>("fromTotal");
    QTest::addColumn<qint64>("toTotal");
    QTest::addColumn<bool>("everyRightCount");
    // Every count of a game of up to 3,000 answers.
    QTest::newRow("every count up to 3000") << qint64(1) << qint64(3000) << true;
    // Far beyond any game, at the counts where the doubles could fall short of a whole percentage:
    // those that give one exactly, and their neighbours.
    QTest::newRow("whole percentages near a million")
        << qint64(999'000) << qint64(1'000'000) << false;
}

void tst_ShownValues::percentAndScoreOfEveryCount()
{
    QFETCH(qint64, fromTotal);
    QFETCH(qint64, toTotal);
    QFETCH(bool, everyRightCount);
    Game game;
    game.phase = GamePhase::Practice;
    GameDisplay display;
    auto check = [&](qint64 correct, qint64 total) {
        if (correct < 0 || correct > total)
            return true;
        game.correct = correct;
        game.wrong = total - correct;
        display.show(game);
        const ShownByText expected = shownByText(correct, total);
        return display.text(Field::Percent) == expected.percent &&
               display.text(Field::Score) == expected.score;
    };
    for (qint64 total = fromTotal; total <= toTotal; ++total) {
        QList<qint64> counts;
        if (everyRightCount) {
            for (qint64 correct = 0; correct <= total; ++correct)
                counts << correct;
        } else {
            for (qint64 percent = 0; percent <= 100; ++percent) {
                const qint64 exact = percent * total / 100;
                counts << exact - 1 << exact << exact + 1;
            }
        }
        for (const qint64 correct : counts) {
            if (!check(correct, total))
                QFAIL(qPrintable(QStringLiteral("%1 of %2: shown %3 and %4, by text %5 and %6")
                                     .arg(correct)
                                     .arg(total)
                                     .arg(display.text(Field::Percent), display.text(Field::Score),
                                          shownByText(correct, total).percent,
                                          shownByText(correct, total).score)));
        }
    }
}

void tst_ShownValues::everyTenthOfEveryLength_data()
{
    QTest::addColumn<GameLength>("length");
    for (const GameLength length : TimedLengths)
        QTest::newRow(rulesOf(length).caption) << length;
}

void tst_ShownValues::everyTenthOfEveryLength()
{
    QFETCH(GameLength, length);
    Game game;
    game.phase = GamePhase::Timed;
    game.length = length;
    game.tenthsLeft = rulesOf(length).seconds * 10;
    QString counter = QString::number(rulesOf(length).seconds);
    int ticks = 0;
    for (;;) {
        QCOMPARE(GameDisplay::timeText(game), counter);
        if (strictNumber(counter) == 0)
            break;
        QVERIFY2(game.tenthsLeft > 0, qPrintable(counter));
        counter = realText(strictNumber(counter).value() - 0.1);
        if (!counter.contains(u'.'))
            counter += QStringLiteral(".0");
        --game.tenthsLeft;
        ++ticks;
    }
    QCOMPARE(game.tenthsLeft, 0);
    QCOMPARE(ticks, rulesOf(length).seconds * 10);
}

QTEST_GUILESS_MAIN(tst_ShownValues)
#include "tst_shownvalues.moc"
