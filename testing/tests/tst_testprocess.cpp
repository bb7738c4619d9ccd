// SPDX-License-Identifier: GPL-3.0-or-later

#include "testing/TestProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <cstring>

// A test killed while it runs, as CTest kills one that takes too long, takes the processes it
// started with it. Here the test starts a copy of itself that starts a long sleep its way (a
// QProcess or fork), and kills that copy: the sleep must end with it.
class tst_TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void childEndsWithKilledTest_data();
    void childEndsWithKilledTest();
    void childOfAGoneParentEndsByTheSignal();
};

void tst_TestProcess::initTestCase()
{
    // The sleep, orphaned, becomes this process's child, which can wait for it.
    QCOMPARE(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
}

void tst_TestProcess::childEndsWithKilledTest_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("started") << "started";
    QTest::newRow("forked") << "forked";
}

void tst_TestProcess::childEndsWithKilledTest()
{
    QFETCH(QString, how);
    TestProcess test;
    test.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--killed-test"), how});
    QVERIFY2(test.waitForStarted(), qPrintable(test.errorString()));
    QByteArray line;
    while (!line.contains('\n') && test.waitForReadyRead(60000))
        line += test.readAllStandardOutput();
    const pid_t sleep = pid_t(line.trimmed().toInt());
    QVERIFY2(sleep > 0, test.readAllStandardError().constData());

    QCOMPARE(::kill(pid_t(test.processId()), SIGKILL), 0);
    QVERIFY(test.waitForFinished());
    QDeadlineTimer deadline(60000);
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(sleep, &status, WNOHANG)) == 0 && !deadline.hasExpired())
        QThread::msleep(5);
    if (ended == 0) {
        ::kill(sleep, SIGKILL);
        waitpid(sleep, &status, 0);
        QFAIL("The sleep outlived the test that started it");
    }
    QCOMPARE(ended, sleep);
    QVERIFY(WIFSIGNALED(status));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

// A child that finds its parent gone when it asks for the death signal, as a copy does whose test
// is killed before the copy first runs, ends by that signal all the same, not by an exit status.
void tst_TestProcess::childOfAGoneParentEndsByTheSignal()
{
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Named as the parent: a process that cannot be this one's, its own number.
        dieWithParent(getpid());
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    QVERIFY2(WIFSIGNALED(status),
             qPrintable(QStringLiteral("exit status %1").arg(WEXITSTATUS(status))));
    QCOMPARE(WTERMSIG(status), SIGKILL);
}

// The killed test: starts the sleep, tells its number, and waits to be killed.
static int runKilledTest(const char* how)
{
    if (std::strcmp(how, "forked") == 0) {
        ForkedProcess sleep;
        if (sleep.isChild()) {
            for (;;)
                pause();
        }
        std::printf("%d\n", int(sleep.pid()));
        std::fflush(stdout);
        for (;;)
            pause();
    }
    TestProcess sleep;
    sleep.start(QStringLiteral("sleep"), {QStringLiteral("600")});
    if (!sleep.waitForStarted())
        return 1;
    std::printf("%lld\n", sleep.processId());
    std::fflush(stdout);
    for (;;)
        pause();
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--killed-test") == 0)
        return runKilledTest(argv[2]);
    tst_TestProcess test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_testprocess.moc"
