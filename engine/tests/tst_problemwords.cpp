// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"
#include "engine/ProblemInWords.h"

#include <QTest>

using Field = GameDisplay::Field;

// The problem on display in words: each operation, each layout reading its own numbers and not
// the other layout's, and the problems that games actually draw; and the counters as F2 says them.
class tst_ProblemWords : public QObject
{
    Q_OBJECT

private slots:
    void shown_data();
    void shown();
    void startUp();
    void drawn_data();
    void drawn();
    void countersAfterAnswers_data();
    void countersAfterAnswers();
};

void tst_ProblemWords::shown_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("division");
    QTest::addColumn<QString>("words");
    // The standard layout shows 7 and 5, the division layout 12 and 4.
    QTest::newRow("addition") << "+" << false << "7 plus 5";
    QTest::newRow("subtraction") << "-" << false << "7 minus 5";
    QTest::newRow("multiplication") << "X" << false << "7 times 5";
    QTest::newRow("division") << "/" << true << "12 divided by 4";
}

void tst_ProblemWords::shown()
{
    QFETCH(QString, symbol);
    QFETCH(bool, division);
    QFETCH(QString, words);
    Game game;
    game.phase = GamePhase::Practice;
    game.operation = operationShownAs(symbol).value();
    game.standardProblem = {7, 5};
    game.divisionProblem = {12, 4};
    QCOMPARE(game.divisionLayout(), division);
    QCOMPARE(problemInWords(game), words);
}

void tst_ProblemWords::startUp()
{
    QCOMPARE(problemInWords(Game{}), QStringLiteral("0 plus 0"));
}

void tst_ProblemWords::drawn_data()
{
    QTest::addColumn<Operation>("before");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("words");
    // A range of one number draws one problem; the game before leaves its numbers on display.
    QTest::newRow("addition") << Operation::Division << Operation::Addition << "7"
                              << "7 plus 7";
    QTest::newRow("subtraction") << Operation::Division << Operation::Subtraction << "9"
                                 << "9 minus 9";
    QTest::newRow("multiplication") << Operation::Division << Operation::Multiplication << "12"
                                    << "12 times 12";
    QTest::newRow("division") << Operation::Multiplication << Operation::Division << "4"
                              << "16 divided by 4";
}

void tst_ProblemWords::drawn()
{
    QFETCH(Operation, before);
    QFETCH(Operation, operation);
    QFETCH(QString, number);
    QFETCH(QString, words);
    GameFixture game;
    QVERIFY(game.start(before, QStringLiteral("3"), QStringLiteral("3")));
    QVERIFY(game.start(operation, number, number));
    QCOMPARE(problemInWords(game.drill.game()), words);
}

void tst_ProblemWords::countersAfterAnswers_data()
{
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("words");
    // R a right answer, W a wrong one. Right and wrong differ in most rows, so that each count
    // said under the other's heading shows.
    QTest::newRow("no answer yet") << ""
                                   << "correct 0, wrong 0, total 0, percent 0, score 0.";
    QTest::newRow("one right, one wrong") << "RW"
                                          << "correct 1, wrong 1, total 2, percent 50, score 50.";
    QTest::newRow("two right, one wrong") << "RWR"
                                          << "correct 2, wrong 1, total 3, percent 66, score 132.";
    QTest::newRow("one right, two wrong") << "WRW"
                                          << "correct 1, wrong 2, total 3, percent 33, score 33.";
    QTest::newRow("three right") << "RRR"
                                 << "correct 3, wrong 0, total 3, percent 100, score 300.";
}

void tst_ProblemWords::countersAfterAnswers()
{
    QFETCH(QString, answers);
    QFETCH(QString, words);
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, QStringLiteral("1"), QStringLiteral("9")));
    for (QChar answer : answers) {
        if (answer == u'R')
            game.answerRight();
        else
            game.answerWrong();
    }
    QCOMPARE(countersInWords(game.drill.game()), words);
}

QTEST_GUILESS_MAIN(tst_ProblemWords)
#include "tst_problemwords.moc"
