// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameFixture.h"
#include "engine/fakes/SoundsOn.h"

#include <QTest>

using Field = GameDisplay::Field;

// Drives a game's countdown by calling countdownTick() by hand, so no test waits for real time to
// pass. Each call is worth a tenth of a second, and the tests then compare the counter's text,
// whether the countdown still runs, and the platform's log, where the end of a game appears as
// "timedGameEnded". While ticks are held, by holdTicks() or by an open message, they are kept back
// and count on release. Each test builds its own GameFixture, so no state passes between them, and
// Qt Test calls each _data slot first to fill the rows of its namesake.
class tst_Countdown : public QObject
{
    Q_OBJECT

private slots:
    void passesExactlyThroughTheTenths_data();
    void passesExactlyThroughTheTenths();
    void singleTicks_data();
    void singleTicks();
    void endStopsTheCountdownBeforeTheHallOfFame();
    void ticksDuringAMessageBoxWaitForTheAnswer();
    void heldTicksRunWhenTheLastHoldEnds_data();
    void heldTicksRunWhenTheLastHoldEnds();
    void aGameStartedWhileTicksAreHeldKeepsItsLength();
};

void tst_Countdown::passesExactlyThroughTheTenths_data()
{
    QTest::addColumn<GameLength>("length");
    for (GameLength length : TimedLengths)
        QTest::addRow("%d", rulesOf(length).seconds) << length;
}

void tst_Countdown::passesExactlyThroughTheTenths()
{
    QFETCH(GameLength, length);
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, "0", "9", length));
    // The enum's value is the length in seconds, so 60 seconds make 600 ticks.
    const int ticks = static_cast<int>(length) * 10;
    QCOMPARE(game.text(Field::Counter), QString::number(ticks / 10));

    // left is what must remain after the tick: from 600 ticks it runs from 599, shown as "59.9",
    // down to 0, shown as "0.0".
    for (int left = ticks - 1; left >= 0; --left) {
        // Checked before each tick, the last included, so an end reported even one tick early
        // fails here.
        QVERIFY(game.platform.log.filter(QStringLiteral("timedGameEnded")).isEmpty());
        game.drill.countdownTick();
        QCOMPARE(game.text(Field::Counter), QStringLiteral("%1.%2").arg(left / 10).arg(left % 10));
    }
    QCOMPARE(game.platform.log, QStringList{"timedGameEnded"});
    QVERIFY(!game.display.countdownRunning());
}

void tst_Countdown::singleTicks_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("ends");
    QTest::newRow("to a whole second") << "1.1"
                                       << "1.0" << false;
    QTest::newRow("from a whole second") << "59.0"
                                         << "58.9" << false;
    // Before its first tick a game shows whole seconds without a decimal, hence "60" and not
    // "60.0".
    QTest::newRow("start of a minute") << "60"
                                       << "59.9" << false;
    QTest::newRow("last tenth") << "0.1"
                                << "0.0" << true;
}

void tst_Countdown::singleTicks()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, ends);
    GameFixture game;
    QVERIFY(game.countedDownTo(before));
    game.drill.countdownTick();
    QCOMPARE(game.text(Field::Counter), after);
    QCOMPARE(game.display.countdownRunning(), !ends);
    QCOMPARE(game.platform.log.size(), ends ? 1 : 0);
}

void tst_Countdown::endStopsTheCountdownBeforeTheHallOfFame()
{
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, "0", "9"));
    game.answerRight();
    // A failed QCOMPARE inside the lambda returns from the lambda only. The flag shows that the
    // handler was called and got through its checks.
    bool checked = false;
    game.platform.onTimedGameEnded = [&] {
        QCOMPARE(game.text(Field::Counter), QStringLiteral("0.0"));
        QVERIFY(!game.display.countdownRunning());
        QCOMPARE(game.text(Field::Score), QStringLiteral("100"));
        checked = true;
    };
    // The default length is 60 seconds, so the 600th tick ends the game.
    for (int tick = 0; tick < 600; ++tick)
        game.drill.countdownTick();
    QVERIFY(checked);
    QCOMPARE(game.platform.log, QStringList{"timedGameEnded"});
}

void tst_Countdown::ticksDuringAMessageBoxWaitForTheAnswer()
{
    GameFixture game;
    turnEverySoundOn(game.state.sounds);
    // The sounds are on but cannot start, which makes the right answer below bring up a message.
    game.platform.soundsStart = false;
    QVERIFY(game.start(Operation::Addition, "0", "9"));
    for (int tick = 0; tick < 597; ++tick)
        game.drill.countdownTick();
    QCOMPARE(game.text(Field::Counter), QStringLiteral("0.3"));

    // The timer keeps firing while "Error!" waits on the player: five ticks, more than are left.
    game.platform.onShowMessage = [&] {
        game.platform.onShowMessage = nullptr;
        for (int tick = 0; tick < 5; ++tick)
            game.drill.countdownTick();
        QCOMPARE(game.text(Field::Counter), QStringLiteral("0.3"));
    };
    QString scoreAtTheEnd;
    // The score is taken at the moment the game ends: the answer's 100 points must be in before
    // the held ticks run out the clock.
    game.platform.onTimedGameEnded = [&] { scoreAtTheEnd = game.text(Field::Score); };
    game.answerRight();

    QCOMPARE(scoreAtTheEnd, QStringLiteral("100"));
    QCOMPARE(game.text(Field::Counter), QStringLiteral("0.0"));
    QCOMPARE(game.platform.log.filter(QStringLiteral("timedGameEnded")).size(), 1);
    QVERIFY(!game.display.countdownRunning());
}

void tst_Countdown::heldTicksRunWhenTheLastHoldEnds_data()
{
    QTest::addColumn<int>("holds");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("after");
    QTest::newRow("one hold") << 1 << "10.0" << 3 << "9.7";
    QTest::newRow("nested holds") << 3 << "10.0" << 3 << "9.7";
    // Three of the seven ticks use up the 0.3 seconds; the other four have nothing left to count
    // down.
    QTest::newRow("held past the end") << 1 << "0.3" << 7 << "0.0";
    QTest::newRow("nested, past the end") << 2 << "0.2" << 30 << "0.0";
}

// However many ticks come while a handler holds them, the counter stands still until the last
// hold ends; then they all count, and those past the end of the game are dropped.
void tst_Countdown::heldTicksRunWhenTheLastHoldEnds()
{
    QFETCH(int, holds);
    QFETCH(QString, before);
    QFETCH(int, ticks);
    QFETCH(QString, after);
    GameFixture game;
    QVERIFY(game.countedDownTo(before));
    for (int hold = 0; hold < holds; ++hold)
        game.drill.holdTicks();
    for (int tick = 0; tick < ticks; ++tick)
        game.drill.countdownTick();
    // Holds nest, so each needs its own release. The checks come before each release: with three
    // holds, the counter must still show "10.0" after the second.
    for (int hold = 0; hold < holds; ++hold) {
        QCOMPARE(game.text(Field::Counter), before);
        QVERIFY(game.platform.log.isEmpty());
        game.drill.releaseTicks();
    }
    QCOMPARE(game.text(Field::Counter), after);
    const bool ended = after == QStringLiteral("0.0");
    QCOMPARE(game.platform.log, ended ? QStringList({"timedGameEnded"}) : QStringList());
    QCOMPARE(game.display.countdownRunning(), !ended);

    // Nothing is left held: the next hold starts from nothing.
    game.drill.holdTicks();
    // Ticks left over from the first hold would run here and move the counter on from "9.7".
    game.drill.releaseTicks();
    QCOMPARE(game.text(Field::Counter), after);
}

void tst_Countdown::aGameStartedWhileTicksAreHeldKeepsItsLength()
{
    GameFixture game;
    QVERIFY(game.start(Operation::Addition, "0", "9"));
    game.drill.holdTicks();
    for (int tick = 0; tick < 5; ++tick)
        game.drill.countdownTick();
    // The new game drops the five ticks held for the old one, though the hold itself lasts until
    // releaseTicks(). Had they counted, the counter would show "119.5".
    QVERIFY(game.start(Operation::Addition, "0", "9", GameLength::Seconds120));
    game.drill.releaseTicks();
    QCOMPARE(game.text(Field::Counter), QStringLiteral("120"));
    // A refused range leaves the game that runs, and the ticks held for it, as they were.
    game.drill.holdTicks();
    for (int tick = 0; tick < 5; ++tick)
        game.drill.countdownTick();
    QVERIFY(!game.start(Operation::Addition, "0", "16"));
    game.drill.releaseTicks();
    // The refused start drops nothing: five held ticks take half a second off 120.
    QCOMPARE(game.text(Field::Counter), QStringLiteral("119.5"));
}

QTEST_GUILESS_MAIN(tst_Countdown)
#include "tst_countdown.moc"
