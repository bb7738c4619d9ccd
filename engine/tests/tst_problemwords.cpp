// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"
#include "engine/ProblemInWords.h"

#include <QTest>

using Field = GameDisplay::Field;

// The problem on display in words: each operation, each layout reading its own numbers and not
// the other layout's, and the problems that games actually draw.
class tst_ProblemWords : public QObject
{
    Q_OBJECT

private slots:
    void shown_data();
    void shown();
    void startUp();
    void drawn_data();
    void drawn();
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
    GameDisplay display;
    display.setText(Field::OperationSymbol, symbol);
    display.setText(Field::Num1, QStringLiteral("7"));
    display.setText(Field::Num2, QStringLiteral("5"));
    display.setText(Field::DivNum1, QStringLiteral("12"));
    display.setText(Field::DivNum2, QStringLiteral("4"));
    display.setDivisionLayout(division);
    QCOMPARE(problemInWords(display), words);
}

void tst_ProblemWords::startUp()
{
    const GameDisplay display;
    QCOMPARE(problemInWords(display), QStringLiteral("0 plus 0"));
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
    QCOMPARE(problemInWords(game.display), words);
}

QTEST_GUILESS_MAIN(tst_ProblemWords)
#include "tst_problemwords.moc"
