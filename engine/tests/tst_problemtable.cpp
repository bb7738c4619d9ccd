// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include <QTest>

// Checks how the table of problems is filled from an operation and a range, how an answered
// problem leaves it, and how it fills again when a draw meets an empty row. Some tests set the
// range and call the drill directly; others start a game and answer, with queued random numbers
// deciding which row is drawn. Rows count from 1, and a row of two zeros is an empty one, so a
// real problem such as 0 + 0 cannot be told from a gap. Several expected values follow from that.
// Each test or loop pass has a fixture of its own, so no table carries over.
class tst_ProblemTable : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void removalStopsAtTheNextEmptyRow();
    void drawingAnEmptyRowRefillsTheTable();
    void theOnlyProblemComesBackAfterItIsAnswered();
    void widestRangeFitsWithASpareEmptyRow();
    void noProblemWithFirstNumberZeroIsShown_data();
    void noProblemWithFirstNumberZeroIsShown();
};

void tst_ProblemTable::rows_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("firstRows");
    // The second number never exceeds the first, which leaves 3 + 2 + 1 = 6 rows.
    QTest::newRow("subtraction 0-2")
        << Operation::Subtraction << 0 << 2 << 6 << "2,2 2,1 2,0 1,1 1,0 0,0";
    // Each row is a product and its divisor: quotient 2 with divisors 1, 2 and 3 gives 2,1 4,2
    // 6,3.
    QTest::newRow("division 1-3") << Operation::Division << 1 << 3 << 9
                                  << "1,1 2,2 3,3 2,1 4,2 6,3 3,1 6,2 9,3";
    // A zero quotient or divisor makes the product 0. Three of the nine rows come out as 0,0, yet
    // they still count.
    QTest::newRow("division 0-2") << Operation::Division << 0 << 2 << 9
                                  << "0,0 0,1 0,2 0,0 1,1 2,2 0,0 2,1 4,2";
    QTest::newRow("addition 0-9") << Operation::Addition << 0 << 9 << 100
                                  << "0,0 0,1 0,2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 1,0 1,1";
    QTest::newRow("multiplication 2-3")
        << Operation::Multiplication << 2 << 3 << 4 << "2,2 2,3 3,2 3,3";
    QTest::newRow("subtraction -1-1")
        << Operation::Subtraction << -1 << 1 << 6 << "1,1 1,0 1,-1 0,0 0,-1 -1,-1";
    // With nothing drawn, the check after the last row looks at row 1.
    QTest::newRow("start beyond end") << Operation::Addition << 3 << 2 << 0 << "";
}

void tst_ProblemTable::rows()
{
    QFETCH(Operation, operation);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, count);
    QFETCH(QString, firstRows);

    GameFixture game;
    game.state.game.operation = operation;
    game.state.rangeStart = static_cast<std::int16_t>(from);
    game.state.rangeEnd = static_cast<std::int16_t>(to);
    game.drill.fillProblemTable();

    QCOMPARE(game.state.problemCount, count);
    // Skipping empty parts turns "" into an empty list instead of a list with one empty string.
    const QStringList expected = firstRows.split(u' ', Qt::SkipEmptyParts);
    QCOMPARE(game.rows(int(expected.size())), expected);
    // The row after the last one must be empty, because removal shifts rows up until it meets an
    // empty row.
    QCOMPARE(game.state.problems[count + 1], ProblemRow{});
}

void tst_ProblemTable::removalStopsAtTheNextEmptyRow()
{
    GameFixture game;
    game.state.game.operation = Operation::Division;
    game.state.rangeStart = 0;
    game.state.rangeEnd = 2;
    game.drill.fillProblemTable();
    // Row 5 is 1,1, between the empty-looking rows 4 and 7.
    game.state.currentProblem = 5;

    game.drill.removeCurrentProblem();

    // Only 2,2 moves up, from row 6 to row 5, and the empty row 7 is copied into row 6. The rows
    // 2,1 and 4,2 behind the gap stay where they were.
    QCOMPARE(game.rows(9).join(u' '), QStringLiteral("0,0 0,1 0,2 0,0 2,2 0,0 0,0 2,1 4,2"));
    // Removal moves the current row along with the shift and leaves it on the empty row that
    // stopped it.
    QCOMPARE(game.state.currentProblem, 7);
    QCOMPARE(game.state.problemCount, 8);
}

void tst_ProblemTable::drawingAnEmptyRowRefillsTheTable()
{
    GameFixture game;
    // Row 56 of addition 0-9 is 5 + 5; row 1, 0 + 0, is empty.
    game.platform.randoms = {0.555};
    QVERIFY(game.start(Operation::Addition, "0", "9"));
    QCOMPARE(game.text(GameDisplay::Field::Num1), QStringLiteral("5"));
    QCOMPARE(game.text(GameDisplay::Field::Num2), QStringLiteral("5"));

    // The first number draws row 1, which counts as empty and causes the refill; the second then
    // draws row 56 of the full 100.
    game.platform.randoms = {0.001, 0.555};
    game.answer(QStringLiteral("10"));
    // The answered 5 + 5 was taken out, then the empty first row brought everything back.
    QCOMPARE(game.state.problemCount, 100);
    QCOMPARE(game.state.currentProblem, 56);
    QCOMPARE(game.text(GameDisplay::Field::Num1), QStringLiteral("5"));
    QCOMPARE(game.text(GameDisplay::Field::Num2), QStringLiteral("5"));
    // Both numbers are used up, so the refill was followed by a second draw.
    QVERIFY(game.platform.randoms.isEmpty());
}

void tst_ProblemTable::theOnlyProblemComesBackAfterItIsAnswered()
{
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, "1", "1", GameLength::Practice));
    QCOMPARE(game.rows(2), QStringList({"1,1", "0,0"}));

    // Removing the only problem leaves nothing but empty rows. The first draw meets one and
    // refills the table, and the second finds 1,1 again.
    game.platform.randoms = {0.0, 0.0};
    game.answer(QStringLiteral("2"));

    QCOMPARE(game.text(GameDisplay::Field::Correct), QStringLiteral("1"));
    QCOMPARE(game.state.problemCount, 1);
    QCOMPARE(game.text(GameDisplay::Field::Num1), QStringLiteral("1"));
    QCOMPARE(game.text(GameDisplay::Field::Num2), QStringLiteral("1"));
    QVERIFY(game.platform.randoms.isEmpty());
}

void tst_ProblemTable::widestRangeFitsWithASpareEmptyRow()
{
    for (Operation operation : AllOperations) {
        GameFixture game;
        QVERIFY(game.start(operation, "-9", "15"));
        // As many rows as the operation draws from the range: 25 * 25 pairs, or fewer.
        struct Counting : ProblemSink
        {
            int drawn = 0;
            void add(int, int) override { ++drawn; }
        } counting;
        // Drawing the same range into the counting sink gives the expected number of rows for each
        // operation, such as 25 * 25 = 625 for addition and 325 for subtraction.
        rulesOf(operation).draw(-9, 15, counting);
        const int filled = counting.drawn;
        QVERIFY(filled > 0 && filled <= 25 * 25);
        // Starting a game draws a problem but leaves it in the table, so the count is still the
        // full one.
        QCOMPARE(game.state.problemCount, filled);
        // Taking out the last filled row reads the spare row behind it.
        game.state.currentProblem = static_cast<std::int16_t>(filled);
        game.drill.removeCurrentProblem();
        QCOMPARE(game.state.problems[filled], ProblemRow{});
        QCOMPARE(game.state.problems[filled + 1], ProblemRow{});
        QCOMPARE(game.state.problemCount, filled - 1);
    }
}

void tst_ProblemTable::noProblemWithFirstNumberZeroIsShown_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    for (Operation operation : AllOperations) {
        // Every range includes 0, so each table holds rows whose first number is 0 and which must
        // not be shown.
        for (auto [from, to] : {std::pair{"0", "9"}, {"0", "1"}, {"-5", "5"}, {"0", "15"}})
            QTest::addRow("%s %s to %s", qPrintable(operationName(operation)), from, to)
                << operation << QString::fromLatin1(from) << QString::fromLatin1(to);
    }
}

void tst_ProblemTable::noProblemWithFirstNumberZeroIsShown()
{
    QFETCH(Operation, operation);
    QFETCH(QString, from);
    QFETCH(QString, to);

    GameFixture game;
    QVERIFY(game.start(operation, from, to, GameLength::Practice));
    const bool division = operation == Operation::Division;
    const auto first = division ? GameDisplay::Field::DivNum1 : GameDisplay::Field::Num1;
    const auto second = division ? GameDisplay::Field::DivNum2 : GameDisplay::Field::Num2;
    const int low = from.toInt();
    const int high = to.toInt();
    // The largest range here gives 16 * 16 = 256 rows, fewer than the right answers given, so the
    // table is also refilled along the way.
    for (int draw = 0; draw < 2000; ++draw) {
        const int a = game.text(first).toInt();
        const int b = game.text(second).toInt();
        // Also protects the remainder below: a dividend is quotient times divisor, so one that is
        // not 0 has a divisor that is not 0.
        QVERIFY2(a != 0, qPrintable(game.text(first) + u' ' + game.text(second)));
        if (division) {
            // The range limits divisor and quotient, not the dividend: 0 to 15 allows 225 divided
            // by 15.
            QVERIFY(b >= low && b <= high && a % b == 0 && a / b >= low && a / b <= high);
        } else {
            QVERIFY(a >= low && a <= high && b >= low && b <= high);
            if (operation == Operation::Subtraction)
                QVERIFY(b <= a);
        }
        // Practice: both answer boxes take Enter, so a division practice can be played too.
        if (draw % 3 == 0)
            game.answerWrong();
        else
            game.answerRight();
    }
    QCOMPARE(game.text(GameDisplay::Field::Total), QStringLiteral("2000"));
    // Draws 0, 3, 6 and so on up to 1998 are answered wrong, which makes 667 and leaves 1333
    // right.
    QCOMPARE(game.text(GameDisplay::Field::Wrong), QStringLiteral("667"));
    QCOMPARE(game.text(GameDisplay::Field::Correct), QStringLiteral("1333"));
}

QTEST_GUILESS_MAIN(tst_ProblemTable)
#include "tst_problemtable.moc"
