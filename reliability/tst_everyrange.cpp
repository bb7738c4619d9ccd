// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/Drill.h"
#include "engine/fakes/FakePlatform.h"

#include <QTest>

#include <cmath>

using Field = GameDisplay::Field;

// Starts a game with every pair of range texts of up to two characters made of digits, "-", "+",
// ".", " " and the letter "e", with every operation and length, one start after another in the
// same game. Each start must return having either begun a game, with a problem of the range on
// display, or shown "Incorrect Range Usage" and changed nothing but the answer boxes.
class tst_EveryRange : public QObject
{
    Q_OBJECT

private slots:
    void everyStartBeginsAGameOrIsRefused_data();
    void everyStartBeginsAGameOrIsRefused();
};

namespace {

QStringList rangeTexts()
{
    const QString alphabet = QStringLiteral("0123456789-+. e");
    QStringList texts{QString()};
    for (QChar first : alphabet) {
        texts << QString(first);
        for (QChar second : alphabet)
            texts << QString(first) + second;
    }
    return texts;
}

// The range rule, worked out with Qt's own number parser: both texts spell numbers, the start is
// not beyond the end, the end is at most 15, and the range rounded to whole numbers holds a number
// other than 0 (a range of zeros has no problem to draw).
bool acceptable(const QString& from, const QString& to)
{
    bool startIsNumber = false;
    bool endIsNumber = false;
    const double start = from.toDouble(&startIsNumber);
    const double end = to.toDouble(&endIsNumber);
    if (!startIsNumber || !endIsNumber || start > end || end > 15)
        return false;
    return std::nearbyint(start) != 0 || std::nearbyint(end) != 0;
}

} // namespace

void tst_EveryRange::everyStartBeginsAGameOrIsRefused_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<GameLength>("length");
    for (Operation operation : AllOperations)
        for (GameLength length : AllGameLengths)
            QTest::addRow("%s %s", qPrintable(operationName(operation)),
                          length == GameLength::Practice ? "practice"
                                                         : qPrintable(QString::number(int(length))))
                << operation << length;
}

void tst_EveryRange::everyStartBeginsAGameOrIsRefused()
{
    QFETCH(Operation, operation);
    QFETCH(GameLength, length);

    GameState state;
    GameDisplay display;
    FakePlatform platform;
    Drill drill(state, display, platform);
    const bool division = operation == Operation::Division;
    const Field first = division ? Field::DivNum1 : Field::Num1;
    const Field second = division ? Field::DivNum2 : Field::Num2;

    const QStringList texts = rangeTexts();
    QCOMPARE(texts.size(), 1 + 15 + 15 * 15);
    int accepted = 0;
    for (const QString& from : texts) {
        for (const QString& to : texts) {
            const QString pair = u'"' + from + QStringLiteral("\" to \"") + to + u'"';
            display.setAnswerText(Field::Answer, QStringLiteral("7"));
            QStringList before;
            for (int field = 0; field < GameDisplay::TextFields; ++field)
                before << display.text(Field(field));
            const bool wasRunning = display.countdownRunning();
            platform.messages.clear();

            const bool started = drill.startGame({length, operation, from, to});

            QVERIFY2(started == acceptable(from, to), qPrintable(pair));
            QVERIFY2(display.text(Field::Answer).isEmpty(), qPrintable(pair));
            if (!started) {
                QCOMPARE(platform.messages, QStringList{"Incorrect Range Usage"});
                for (int field = 0; field < GameDisplay::TextFields; ++field)
                    if (Field(field) != Field::Answer)
                        QVERIFY2(display.text(Field(field)) == before[field], qPrintable(pair));
                QCOMPARE(display.countdownRunning(), wasRunning);
                continue;
            }
            ++accepted;
            QVERIFY2(platform.messages.isEmpty(), qPrintable(pair));
            QCOMPARE(display.text(Field::SettingsRange),
                     QStringLiteral("Numbers ") + from + QStringLiteral(" - ") + to);
            QCOMPARE(display.countdownRunning(), length != GameLength::Practice);
            QVERIFY2(state.problemCount > 0 && state.problemCount < ProblemRows,
                     qPrintable(QStringLiteral("%1 problems").arg(state.problemCount)));

            const int a = display.text(first).toInt();
            const int b = display.text(second).toInt();
            QVERIFY2(a != 0, qPrintable(pair));
            const int low = state.rangeStart;
            const int high = state.rangeEnd;
            auto inRange = [&](int n) { return n >= low && n <= high; };
            if (division)
                QVERIFY2(inRange(b) && a % b == 0 && inRange(a / b), qPrintable(pair));
            else
                QVERIFY2(inRange(a) && inRange(b), qPrintable(pair));
        }
    }
    // Among them: 0 to 9, -9 to 15, 5 to 5, .5 to 15 and " 1" to "2 ".
    QVERIFY2(accepted > 1000, qPrintable(QStringLiteral("only %1 ranges accepted").arg(accepted)));
}

QTEST_GUILESS_MAIN(tst_EveryRange)
#include "tst_everyrange.moc"
