// SPDX-License-Identifier: GPL-3.0-or-later

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <signal.h>

// SDL's audio, once started, must leave SIGINT and SIGTERM as the system has them: a game that
// caught them as quit events it never reads went on to its name prompt, and a desktop's logout
// waited on it.
class tst_SoundSignals : public QObject
{
    Q_OBJECT

private slots:
    void aSignalEndsTheProgramAfterASound_data();
    void aSignalEndsTheProgramAfterASound();
};

namespace {

// Ends the process when the test leaves, however it leaves.
struct Ended
{
    QProcess& process;
    ~Ended()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }
};

} // namespace

void tst_SoundSignals::aSignalEndsTheProgramAfterASound_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void tst_SoundSignals::aSignalEndsTheProgramAfterASound()
{
    QFETCH(int, signal);
    QProcess player;
    Ended ended{player};
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // This would ask SDL for what the player must ask of it itself.
    environment.remove(QStringLiteral("SDL_NO_SIGNAL_HANDLERS"));
    player.setProcessEnvironment(environment);
    player.start(QStringLiteral(WAITING_PLAYER), {QStringLiteral(GAME_SOUNDS "/correct.wav")});
    QVERIFY2(player.waitForStarted(), qPrintable(player.errorString()));
    const QDeadlineTimer started(30000);
    while (!player.canReadLine() && player.state() == QProcess::Running && !started.hasExpired())
        player.waitForReadyRead(1000);
    QVERIFY2(player.readLine() == "playing\n", player.readAllStandardError().constData());

    QVERIFY(::kill(pid_t(player.processId()), signal) == 0);
    QVERIFY2(player.waitForFinished(30000), "the player went on after the signal");
    QCOMPARE(player.exitStatus(), QProcess::CrashExit);
    // For a process ended by a signal, QProcess gives the signal's number as the exit code.
    QCOMPARE(player.exitCode(), signal);
}

QTEST_GUILESS_MAIN(tst_SoundSignals)
#include "tst_signals.moc"
