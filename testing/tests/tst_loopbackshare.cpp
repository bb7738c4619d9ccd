// SPDX-License-Identifier: GPL-3.0-or-later

#include "testing/LoopbackShare.h"
#include "testing/TestProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// The share that stands for two machines seeing one folder on a file server: what one mount
// writes the other reads, the server makes a file for one mount only when it is not there yet
// (the game's lock file rests on that), a lock taken with flock() does not reach the other mount
// (why the game cannot rest on it), and the mounts go when the share goes or the test is killed.
class tst_LoopbackShare : public QObject
{
    Q_OBJECT

private slots:
    void otherMountReads_data();
    void otherMountReads();
    void exclusiveCreateReachesServer_data();
    void exclusiveCreateReachesServer();
    void flockStaysInOneMount();
    void nothingLeftMounted();
    void nothingLeftMountedWhenKilled();
};

// Skips where the machine gives no FUSE mounts; fails on any other reason the share is not up.
#define REQUIRE_SHARE(share)                                                                       \
    do {                                                                                           \
        if ((share).unsupported())                                                                 \
            QSKIP(qPrintable((share).whyNot()));                                                   \
        QVERIFY2((share).ready(), qPrintable((share).whyNot()));                                   \
    } while (false)

static int createExclusive(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

static QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot open>");
}

void tst_LoopbackShare::otherMountReads_data()
{
    QTest::addColumn<int>("writer");
    QTest::newRow("mount 0 writes") << 0;
    QTest::newRow("mount 1 writes") << 1;
}

void tst_LoopbackShare::otherMountReads()
{
    QFETCH(int, writer);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LoopbackShare share(folder.path());
    REQUIRE_SHARE(share);

    const QByteArray written = "first line\nsecond line\n";
    QFile file(QDir(share.mount(writer)).filePath(QStringLiteral("fame.dat")));
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(written), written.size());
    file.close();

    QCOMPARE(contents(QDir(share.mount(1 - writer)).filePath(QStringLiteral("fame.dat"))), written);
    QCOMPARE(contents(folder.filePath(QStringLiteral("fame.dat"))), written);
}

void tst_LoopbackShare::exclusiveCreateReachesServer_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<bool>("secondLooked");
    QTest::newRow("mount 0 first") << 0 << false;
    QTest::newRow("mount 1 first") << 1 << false;
    // The second mount saw the name missing just before: what it remembers must not let it in.
    QTest::newRow("second looked before") << 0 << true;
}

void tst_LoopbackShare::exclusiveCreateReachesServer()
{
    QFETCH(int, first);
    QFETCH(bool, secondLooked);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LoopbackShare share(folder.path());
    REQUIRE_SHARE(share);

    const QString name = QStringLiteral("fame.lock");
    const QString second = QDir(share.mount(1 - first)).filePath(name);
    if (secondLooked)
        QVERIFY(!QFile::exists(second));
    const int made = createExclusive(QDir(share.mount(first)).filePath(name));
    QVERIFY2(made >= 0, strerror(errno));
    ::close(made);
    const int again = createExclusive(second);
    const int error = errno;
    if (again >= 0)
        ::close(again);
    QVERIFY2(again < 0, "Both mounts made the one file");
    QCOMPARE(error, EEXIST);
}

void tst_LoopbackShare::flockStaysInOneMount()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    LoopbackShare share(folder.path());
    REQUIRE_SHARE(share);

    QFile file(folder.filePath(QStringLiteral("fame.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QFile through0(QDir(share.mount(0)).filePath(QStringLiteral("fame.dat")));
    QFile through1(QDir(share.mount(1)).filePath(QStringLiteral("fame.dat")));
    QVERIFY2(through0.open(QIODevice::ReadWrite), qPrintable(through0.errorString()));
    QVERIFY2(through1.open(QIODevice::ReadWrite), qPrintable(through1.errorString()));
    // sshfs keeps such locks in each mount's own kernel: the server never hears of them, so the
    // other machine is granted the same lock.
    QVERIFY2(flock(through0.handle(), LOCK_EX | LOCK_NB) == 0, strerror(errno));
    QVERIFY2(flock(through1.handle(), LOCK_EX | LOCK_NB) == 0, strerror(errno));
}

void tst_LoopbackShare::nothingLeftMounted()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile kept(folder.filePath(QStringLiteral("fame.dat")));
    QVERIFY(kept.open(QIODevice::WriteOnly));
    kept.close();
    QStringList points;
    {
        QFile busy;
        LoopbackShare share(folder.path());
        REQUIRE_SHARE(share);
        points = {share.mount(0), share.mount(1)};
        QVERIFY(LoopbackShare::mounted(points[0]));
        QVERIFY(LoopbackShare::mounted(points[1]));
        // A mount in use goes too.
        busy.setFileName(QDir(points[0]).filePath(QStringLiteral("fame.dat")));
        QVERIFY(busy.open(QIODevice::ReadOnly));
    }
    for (const QString& point : points) {
        QVERIFY2(!LoopbackShare::mounted(point), qPrintable(point));
        // Its folder went with it, and nothing of the share went through it.
        QVERIFY2(!QFileInfo::exists(point), qPrintable(point));
    }
    QVERIFY(kept.exists());
}

void tst_LoopbackShare::nothingLeftMountedWhenKilled()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    {
        // Only to skip where no mount can be made at all.
        LoopbackShare share(folder.path());
        REQUIRE_SHARE(share);
    }
    TestProcess test;
    test.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--killed-share"), folder.path()});
    QVERIFY2(test.waitForStarted(), qPrintable(test.errorString()));
    QByteArray said;
    while (said.count('\n') < 2 && test.waitForReadyRead(60000))
        said += test.readAllStandardOutput();
    const QStringList points =
        QString::fromLocal8Bit(said).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(points.size() == 2, test.readAllStandardError().constData());
    QVERIFY(LoopbackShare::mounted(points[0]));
    QVERIFY(LoopbackShare::mounted(points[1]));

    // As CTest kills a test that takes too long: no destructor runs.
    QCOMPARE(::kill(pid_t(test.processId()), SIGKILL), 0);
    QVERIFY(test.waitForFinished());
    const QDeadlineTimer deadline(60000);
    while ((LoopbackShare::mounted(points[0]) || LoopbackShare::mounted(points[1])) &&
           !deadline.hasExpired())
        QThread::msleep(5);
    QVERIFY2(!LoopbackShare::mounted(points[0]), qPrintable(points[0]));
    QVERIFY2(!LoopbackShare::mounted(points[1]), qPrintable(points[1]));
    // The killed test's own temporary folder, with the mount points in it, is left to clear.
    QVERIFY(QDir(QFileInfo(points[0]).absolutePath()).removeRecursively());
}

// The killed test: makes the share, tells where it is mounted, and waits to be killed.
static int runKilledShare(const char* folder)
{
    LoopbackShare share(QString::fromLocal8Bit(folder));
    if (!share.ready()) {
        std::fprintf(stderr, "%s\n", qPrintable(share.whyNot()));
        return 1;
    }
    std::printf("%s\n%s\n", qPrintable(share.mount(0)), qPrintable(share.mount(1)));
    std::fflush(stdout);
    for (;;)
        pause();
}

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--killed-share") == 0)
        return runKilledShare(argv[2]);
    tst_LoopbackShare test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_loopbackshare.moc"
