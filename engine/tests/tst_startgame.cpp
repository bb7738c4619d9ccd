// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"

#include <QTest>

using Field = GameDisplay::Field;

// Checks what starting a game does to the shared state, the texts on display and the messages
// shown. The cases build their own GameFixture, so nothing carries over from one to the next, and
// start games through it or directly through its drill. Qt Test runs range and
// timedStartSetsEveryText once for each row of the _data slot of the same name. Accepted starts
// are held against the values of the new game, refused ones against what stood before.
class tst_StartGame : public QObject
{
    Q_OBJECT

private slots:
    void range_data();
    void range();
    void timedStartSetsEveryText_data();
    void timedStartSetsEveryText();
    void practiceKeepsTheLastTimedLength();
    void divisionSwitchesTheLayout();
    void refusedRangeLeavesTheRunningGame();
    void newTimedGameReplacesARunningOne();
    void settingsWindowClosesBeforeTheFirstProblem();
};

// An accepted range of n whole numbers is expected to give n * n problems: 0 to 9 is 10 numbers,
// so 100. The refused rows carry 0 as a filler that range() does not compare.
void tst_StartGame::range_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("problems");
    QTest::newRow("defaults") << "0"
                              << "9" << true << 100;
    // As text "10" sorts before "2" and the range would be refused; as numbers it is 2 to 10, so 9
    // * 9 = 81 problems.
    QTest::newRow("compared as numbers") << "2"
                                         << "10" << true << 81;
    QTest::newRow("start beyond end") << "10"
                                      << "9" << false << 0;
    QTest::newRow("end 15") << "0"
                            << "15" << true << 256;
    // Together with the row above this pins the limit of the end: 15 is accepted, 16 is not.
    QTest::newRow("end 16") << "0"
                            << "16" << false << 0;
    QTest::newRow("single number") << "5"
                                   << "5" << true << 1;
    // Zero counts as one of the numbers: -5 to 5 is 11 of them, and 11 * 11 = 121.
    QTest::newRow("negative start") << "-5"
                                    << "5" << true << 121;
    QTest::newRow("widest") << "-9"
                            << "15" << true << 625;
    QTest::newRow("blanks around") << " 3"
                                   << "7 " << true << 25;
    // Equal ends are accepted for 5 but not for 0, as a range needs a number besides zero.
    QTest::newRow("only zero") << "0"
                               << "0" << false << 0;
    // .5 has to round down to 0 here. Rounded up to 1 it would make the range 0 to 1, which is
    // more than zero alone.
    QTest::newRow("rounds to only zero") << ".4"
                                         << ".5" << false << 0;
    QTest::newRow("empty start") << ""
                                 << "9" << false << 0;
    QTest::newRow("empty end") << "0"
                               << "" << false << 0;
    QTest::newRow("letter") << "a"
                            << "9" << false << 0;
    QTest::newRow("minus alone") << "-"
                                 << "5" << false << 0;
    QTest::newRow("point alone") << "0"
                                 << "." << false << 0;
}

void tst_StartGame::range()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, accepted);
    QFETCH(int, problems);

    GameFixture game;
    QCOMPARE(game.start(Operation::Addition, from, to), accepted);
    if (accepted) {
        QVERIFY(game.platform.messages.isEmpty());
        QCOMPARE(game.state.problemCount, problems);
        // The range is shown as it was typed, not as it was understood: " 3" and "7 " keep their
        // blanks in the text.
        QCOMPARE(game.text(Field::SettingsRange), "Numbers " + from + " - " + to);
        QVERIFY(game.display.countdownRunning());
    } else {
        QCOMPARE(game.platform.messages, QStringList{"Incorrect Range Usage"});
        // Nothing but the answer boxes changed: the start-up texts still stand.
        const GameDisplay fresh;
        for (int field = 0; field < GameDisplay::TextFields; ++field)
            QCOMPARE(game.text(Field(field)), fresh.text(Field(field)));
        // Zero is what both values hold before the first game, so a refused start must not have
        // stored a length or made problems.
        QCOMPARE(game.state.problemCount, 0);
        QCOMPARE(game.state.timedLength, 0);
        QVERIFY(!game.display.countdownRunning());
    }
}

void tst_StartGame::timedStartSetsEveryText_data()
{
    QTest::addColumn<GameLength>("length");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("name");
    QTest::newRow("60 addition") << GameLength::Seconds60 << Operation::Addition << "60"
                                 << "+"
                                 << "Addition";
    QTest::newRow("120 subtraction") << GameLength::Seconds120 << Operation::Subtraction << "120"
                                     << "-"
                                     << "Subtraction";
    QTest::newRow("300 multiplication")
        << GameLength::Seconds300 << Operation::Multiplication << "300"
        << "X"
        << "Multiplication";
}

void tst_StartGame::timedStartSetsEveryText()
{
    QFETCH(GameLength, length);
    QFETCH(Operation, operation);
    QFETCH(QString, counter);
    QFETCH(QString, symbol);
    QFETCH(QString, name);

    GameFixture game;
    // Leftovers of an earlier game are planted first; on a fresh fixture the checks for an empty
    // answer and for zero counts could pass without any reset.
    game.display.setAnswerText(Field::Answer, QStringLiteral("17"));
    game.state.game.correct = 4;
    game.state.game.wrong = 4;
    QVERIFY(game.start(operation, "0", "9", length));

    QCOMPARE(game.text(Field::Answer), QString());
    QCOMPARE(game.text(Field::Counter), counter);
    QCOMPARE(game.text(Field::LengthLabel), QStringLiteral("SECONDS"));
    // The text of the counter doubles as the expected number of seconds, so "120" stands for a
    // timedLength of 120.
    QCOMPARE(game.state.timedLength, counter.toInt());
    QCOMPARE(game.text(Field::OperationSymbol), symbol);
    QCOMPARE(game.text(Field::SettingsOperation), name);
    QCOMPARE(game.text(Field::SettingsRange), QStringLiteral("Numbers 0 - 9"));
    for (Field field : {Field::Correct, Field::Wrong, Field::Total, Field::Percent, Field::Score})
        QCOMPARE(game.text(field), QStringLiteral("0"));
    QVERIFY(!game.display.divisionLayout());
    QVERIFY(game.display.countdownRunning());
    // This field holds "0" until a problem is put there, so another number shows that the first
    // problem is on display.
    QVERIFY(game.text(Field::Num1).toInt() != 0);
}

void tst_StartGame::practiceKeepsTheLastTimedLength()
{
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, "0", "9", GameLength::Seconds120));
    QVERIFY(game.start(Operation::Addition, "0", "9", GameLength::Practice));
    QCOMPARE(game.text(Field::Counter), QStringLiteral("--"));
    QCOMPARE(game.text(Field::LengthLabel), QStringLiteral("PRACTICE"));
    QVERIFY(!game.display.countdownRunning());
    // Practice has no length of its own: the 120 seconds of the game before it stay in the state,
    // although the counter shows "--".
    QCOMPARE(game.state.timedLength, 120);

    QVERIFY(game.start(Operation::Addition, "0", "9", GameLength::Seconds60));
    QCOMPARE(game.text(Field::LengthLabel), QStringLiteral("SECONDS"));
    QCOMPARE(game.state.timedLength, 60);
}

void tst_StartGame::divisionSwitchesTheLayout()
{
    GameFixture game;
    // The range leaves out zero, so that the check for a nonzero DivNum1 below cannot fail on an
    // operand drawn as zero.
    QVERIFY(game.start(Operation::Division, "1", "3"));
    QVERIFY(game.display.divisionLayout());
    QCOMPARE(game.text(Field::OperationSymbol), QStringLiteral("/"));
    QCOMPARE(game.text(Field::SettingsOperation), QStringLiteral("Division"));
    QVERIFY(game.text(Field::DivNum1).toInt() != 0);
    // The standard pair keeps what it held.
    QCOMPARE(game.text(Field::Num1), QStringLiteral("0"));
    QCOMPARE(game.text(Field::Num2), QStringLiteral("0"));

    // A start with another operation has to switch the layout back, not just leave it as the
    // division game set it.
    QVERIFY(game.start(Operation::Multiplication, "1", "3"));
    QVERIFY(!game.display.divisionLayout());
}

void tst_StartGame::refusedRangeLeavesTheRunningGame()
{
    GameFixture game;
    QVERIFY(game.start(Operation::Subtraction, "0", "9"));
    // One right answer makes the count 1, which tells a kept game from a restarted one, whose
    // count would be 0.
    game.answerRight();
    game.display.setAnswerText(Field::Answer, QStringLiteral("4"));
    // Both operands are joined into one text to compare the problem as a whole. It is taken after
    // the right answer, so that it is the problem on display when the refused start comes.
    const QString problem = game.text(Field::Num1) + game.text(Field::Num2);

    // Operation and length differ from the running game's too, so anything taken over before the
    // range is refused would show in the symbol, the counter or the layout.
    QVERIFY(!game.start(Operation::Division, "9", "1", GameLength::Practice));

    // The typed answer is the one thing that a refused start clears.
    QCOMPARE(game.text(Field::Answer), QString());
    QCOMPARE(game.text(Field::Num1) + game.text(Field::Num2), problem);
    QCOMPARE(game.text(Field::OperationSymbol), QStringLiteral("-"));
    QCOMPARE(game.text(Field::Counter), QStringLiteral("60"));
    QCOMPARE(game.text(Field::Correct), QStringLiteral("1"));
    QVERIFY(game.display.countdownRunning());
    QVERIFY(!game.display.divisionLayout());
}

void tst_StartGame::newTimedGameReplacesARunningOne()
{
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, "0", "9", GameLength::Seconds60));
    // Each tick takes a tenth of a second: 55 ticks are 5.5 seconds, and 60 - 5.5 = 54.5. The
    // fraction shows that the count really was under way before the second start.
    for (int tick = 0; tick < 55; ++tick)
        game.drill.countdownTick();
    QCOMPARE(game.text(Field::Counter), QStringLiteral("54.5"));
    QVERIFY(game.start(Operation::Addition, "0", "9", GameLength::Seconds120));
    QCOMPARE(game.text(Field::Counter), QStringLiteral("120"));
    QVERIFY(game.display.countdownRunning());
}

void tst_StartGame::settingsWindowClosesBeforeTheFirstProblem()
{
    GameFixture game;
    int closed = 0;
    // Empty braces start a game with the default settings, whose range ends at 9. The callback
    // must find that range stored already, but no problems made yet.
    QVERIFY(game.drill.startGame({}, [&] {
        // Counted before the comparisons, because a failing QCOMPARE returns from the lambda at
        // once, and from the lambda alone.
        ++closed;
        QCOMPARE(game.state.problemCount, 0);
        QCOMPARE(game.state.rangeEnd, 9);
    }));
    QCOMPARE(closed, 1);
    // 5 to 4 is refused, so the callback must not run and the count stays at 1.
    QVERIFY(!game.drill.startGame({GameLength::Seconds60, Operation::Addition, "5", "4"},
                                  [&] { ++closed; }));
    QCOMPARE(closed, 1);
}

// The guiless main creates a QCoreApplication, so the test runs without a display. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(tst_StartGame)
#include "tst_startgame.moc"
