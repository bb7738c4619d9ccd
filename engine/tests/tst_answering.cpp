// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"
#include "engine/fakes/SoundsOn.h"

#include <QTest>

using Field = GameDisplay::Field;

// Plays games through GameFixture and checks what entering an answer does to the display, the
// table of problems and the platform. Each test builds its own fixture, types answers with answer,
// answerRight or answerWrong, and then reads the display fields, the state or the calls that
// FakePlatform recorded. Random numbers queued before start decide which problem is drawn. Time
// moves only where a test calls countdownTick, so a timed game stays open however many answers are
// typed. A slot ending in _data supplies the rows for which Qt Test runs the slot of the same
// name.
class tst_Answering : public QObject
{
    Q_OBJECT

private slots:
    void countersPercentAndScore_data();
    void countersPercentAndScore();
    void onlyThePlainResultIsRight_data();
    void onlyThePlainResultIsRight();
    void divisionTakesTheQuotient();
    void enterIsTakenOnlyWhileAGameRuns();
    void emptyBoxIsWrongAndMovesOn();
    void soundRequests_data();
    void soundRequests();
    void errorAfterEveryFailedSoundAndTheGameGoesOn();
};

// The percentage is cut to a whole number, not rounded, and the score is that whole percentage
// times the right answers: 2 of 3 gives 66, and 66 * 2 = 132. In doubles 29.0 / 100 * 100 comes
// out just under 29, so cutting it as it stands would give 28; the row with 29 of 100 catches
// that.
void tst_Answering::countersPercentAndScore_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("score");
    QTest::newRow("first right") << 1 << 0 << " 100%"
                                 << "100";
    QTest::newRow("first wrong") << 0 << 1 << " 0%"
                                 << "0";
    QTest::newRow("1 of 3") << 1 << 2 << " 33%"
                            << "33";
    QTest::newRow("2 of 3") << 2 << 1 << " 66%"
                            << "132";
    QTest::newRow("20 and 5") << 20 << 5 << " 80%"
                              << "1600";
    QTest::newRow("29 of 100") << 29 << 71 << " 29%"
                               << "841";
    QTest::newRow("all of 150") << 150 << 0 << " 100%"
                                << "15000";
}

void tst_Answering::countersPercentAndScore()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, percent);
    QFETCH(QString, score);

    GameFixture game;
    // Factors 0 to 12 make 13 * 13 = 169 problems. A right answer takes its problem out of the
    // table, so the range has to outlast the 150 right answers of the longest row.
    QVERIFY(game.start(Operation::Multiplication, "0", "12", GameLength::Seconds300));
    // Wrong answers first, so the percentage passes through other values on its way.
    for (int i = 0; i < wrong; ++i)
        game.answerWrong();
    for (int i = 0; i < right; ++i)
        game.answerRight();

    QCOMPARE(game.text(Field::Correct), QString::number(right));
    QCOMPARE(game.text(Field::Wrong), QString::number(wrong));
    QCOMPARE(game.text(Field::Total), QString::number(right + wrong));
    QCOMPARE(game.text(Field::Percent), percent);
    QCOMPARE(game.text(Field::Score), score);
    QCOMPARE(game.text(Field::Answer), QString());
}

// Answers are compared as text, not as numbers: "012", "12.0" and "+12" all have the value 12 and
// still count as wrong.
void tst_Answering::onlyThePlainResultIsRight_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("right");
    QTest::newRow("plain") << "12" << true;
    QTest::newRow("leading zero") << "012" << false;
    QTest::newRow("decimal point") << "12.0" << false;
    QTest::newRow("blank before") << " 12" << false;
    QTest::newRow("blank after") << "12 " << false;
    QTest::newRow("plus sign") << "+12" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("other number") << "13" << false;
}

void tst_Answering::onlyThePlainResultIsRight()
{
    QFETCH(QString, typed);
    QFETCH(bool, right);

    GameFixture game;
    // Row 35 of multiplication 0-9 is 3 X 4.
    game.platform.randoms = {0.345};
    // The draw of 0.345 over 100 problems gives 34.5, which falls in row 35. Each first factor has
    // ten rows, so 3 X 4 is row 3 * 10 + 4 + 1.
    QVERIFY(game.start(Operation::Multiplication, "0", "9"));
    QCOMPARE(game.text(Field::Num1) + game.text(Field::OperationSymbol) + game.text(Field::Num2),
             QStringLiteral("3X4"));

    game.answer(typed);
    QCOMPARE(game.text(Field::Correct), right ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(game.text(Field::Wrong), right ? QStringLiteral("0") : QStringLiteral("1"));
    // A right answer removes its problem from the 100 in the table; a wrong one leaves it there to
    // be drawn again.
    QCOMPARE(game.state.problemCount, right ? 99 : 100);
}

void tst_Answering::divisionTakesTheQuotient()
{
    GameFixture game;
    // Row 22 of division 1-9 is 12 / 4.
    game.platform.randoms = {21.5 / 81, 21.5 / 80};
    // Over 81 problems the first draw gives 21.5 and so row 22, which is 2 * 9 + 4: quotient 3,
    // divisor 4.
    QVERIFY(game.start(Operation::Division, "1", "9"));
    QCOMPARE(game.text(Field::DivNum1) + u'/' + game.text(Field::DivNum2), QStringLiteral("12/4"));

    game.answer(QStringLiteral("3.0"));
    QCOMPARE(game.text(Field::Wrong), QStringLiteral("1"));
    QCOMPARE(game.text(Field::DivAnswer), QString());
    // The problem stayed in the table after the wrong answer, and the second draw finds it again:
    // 21.5 / 80 falls in row 22 whether it is spread over 80 rows (21.5) or 81 (about 21.8).
    QCOMPARE(game.text(Field::DivNum1) + u'/' + game.text(Field::DivNum2), QStringLiteral("12/4"));

    game.answer(QStringLiteral("3"));
    QCOMPARE(game.text(Field::Correct), QStringLiteral("1"));
    QCOMPARE(game.text(Field::Percent), QStringLiteral(" 50%"));
    QCOMPARE(game.text(Field::Score), QStringLiteral("50"));
}

void tst_Answering::enterIsTakenOnlyWhileAGameRuns()
{
    GameFixture game;
    game.answer(QStringLiteral("0"));
    QCOMPARE(game.text(Field::Total), QStringLiteral("0"));
    // An answer that is not taken also stays in the box, whereas one that is taken empties it.
    QCOMPARE(game.text(Field::Answer), QStringLiteral("0"));

    QVERIFY(game.start(Operation::Addition, "0", "9"));
    game.answerRight();
    QCOMPARE(game.text(Field::Total), QStringLiteral("1"));
    // A game started without a length lasts 60 seconds, and a tick is a tenth of a second, so 600
    // ticks run it out.
    for (int tick = 0; tick < 600; ++tick)
        game.drill.countdownTick();
    QVERIFY(!game.display.countdownRunning());

    const QString problem = game.text(Field::Num1) + game.text(Field::Num2);
    // The last problem is still on display, so this is its right answer, and only the end of the
    // game can keep it from counting.
    game.answerRight();
    QCOMPARE(game.text(Field::Total), QStringLiteral("1"));
    QCOMPARE(game.text(Field::Num1) + game.text(Field::Num2), problem);
    QCOMPARE(game.text(Field::Counter), QStringLiteral("0.0"));

    // Practice takes answers in both layouts.
    QVERIFY(game.start(Operation::Division, "1", "9", GameLength::Practice));
    game.answerRight();
    QCOMPARE(game.text(Field::Correct), QStringLiteral("1"));
    QVERIFY(game.start(Operation::Addition, "1", "9", GameLength::Practice));
    game.answerRight();
    QCOMPARE(game.text(Field::Correct), QStringLiteral("1"));
}

void tst_Answering::emptyBoxIsWrongAndMovesOn()
{
    GameFixture game;
    // Over the 16 problems of 1 to 4, draws of 0.5 and 0.25 fall in different rows, so the problem
    // must change. An empty queue afterwards shows that the empty answer drew the second one.
    game.platform.randoms = {0.5, 0.25};
    QVERIFY(game.start(Operation::Addition, "1", "4", GameLength::Practice));
    const QString before = game.text(Field::Num1) + game.text(Field::Num2);
    game.answer(QString());
    QCOMPARE(game.text(Field::Wrong), QStringLiteral("1"));
    QCOMPARE(game.text(Field::Percent), QStringLiteral(" 0%"));
    QVERIFY(game.platform.randoms.isEmpty());
    QVERIFY(game.text(Field::Num1) + game.text(Field::Num2) != before);
}

// An empty onOff stands for settings that were never read. The two rows with another text than
// "On" also let sounds fail, so a sound requested by mistake would show up as a message as well as
// in played.
void tst_Answering::soundRequests_data()
{
    QTest::addColumn<QString>("onOff");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("played");
    QTest::addColumn<QStringList>("messages");
    const QStringList both{"right.wav", "wrong.wav"};
    QTest::newRow("never loaded") << "" << true << QStringList() << QStringList();
    QTest::newRow("off") << "Off" << false << QStringList() << QStringList();
    QTest::newRow("lower case on") << "on" << false << QStringList() << QStringList();
    QTest::newRow("on") << "On" << true << both << QStringList();
    QTest::newRow("on, fails") << "On" << false << both << QStringList{"Error!", "Error!"};
}

void tst_Answering::soundRequests()
{
    QFETCH(QString, onOff);
    QFETCH(bool, starts);
    QFETCH(QStringList, played);
    QFETCH(QStringList, messages);

    GameFixture game;
    turnEverySoundOn(game.state.sounds);
    // The switch as a new game's state holds it before the settings are read, or as the file's
    // line turns it: on only when the line holds exactly "On".
    game.state.sounds.soundOn =
        onOff.isEmpty() ? GameState().sounds.soundOn : onOff == QStringLiteral("On");
    game.state.sounds.correctSound = QStringLiteral("right.wav");
    game.state.sounds.wrongSound = QStringLiteral("wrong.wav");
    game.platform.soundsStart = starts;
    QVERIFY(game.start(Operation::Subtraction, "0", "9"));
    game.answerRight();
    game.answerWrong();

    QCOMPARE(game.platform.played, played);
    QCOMPARE(game.platform.messages, messages);
    // This holds in every row, also with the sound off: the path of the last answer's sound is
    // noted whether or not it is played.
    QCOMPARE(game.state.nextSound, QStringLiteral("wrong.wav"));
}

void tst_Answering::errorAfterEveryFailedSoundAndTheGameGoesOn()
{
    GameFixture game;
    turnEverySoundOn(game.state.sounds);
    game.state.sounds.correctSound = QStringLiteral("chime.wav");
    game.state.sounds.wrongSound = QStringLiteral("missing.wav");
    game.platform.failingSounds = {QStringLiteral("missing.wav")};
    QVERIFY(game.start(Operation::Addition, "0", "9"));
    game.answerWrong();
    game.answerRight();
    game.answerWrong();

    // Only wrong.wav's replacement, missing.wav, fails, so the two wrong answers give one message
    // each and the right answer between them gives none.
    QCOMPARE(game.platform.messages, QStringList({"Error!", "Error!"}));
    QCOMPARE(game.text(Field::Total), QStringLiteral("3"));
    QCOMPARE(game.text(Field::Correct), QStringLiteral("1"));
    // The message comes after the counters moved and before the percentage is worked out.
    QCOMPARE(game.platform.log.filter(QStringLiteral("playWave")).size(), 3);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output has to be
// included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_Answering)
#include "tst_answering.moc"
