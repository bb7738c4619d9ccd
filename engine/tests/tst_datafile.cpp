// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/DataFile.h"
#include "testing/NamedPipe.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Reading a data file, whatever stands in its place, and the lock that keeps two games from
// saving into one folder at once.
class tst_DataFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void lockOfACrashedGameIsLetGo();
};

void tst_DataFile::read_data()
{
    QTest::addColumn<QString>("inItsPlace");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("readable");
    QTest::newRow("nothing") << "" << qsizetype(0) << false << true;
    QTest::newRow("a small file") << "file" << qsizetype(660) << true << true;
    QTest::newRow("an empty file") << "file" << qsizetype(0) << true << true;
    // The bound, 4 MiB: a file of that size is read whole, a larger one not at all, so that no
    // save replaces it with the part that was read.
    QTest::newRow("a file of 4 MiB") << "file" << qsizetype(4194304) << true << true;
    QTest::newRow("a file of 4 MiB and a byte") << "file" << qsizetype(4194305) << true << false;
    QTest::newRow("a file of 5 MB") << "file" << qsizetype(5000000) << true << false;
    QTest::newRow("a folder") << "folder" << qsizetype(0) << true << false;
    QTest::newRow("a named pipe") << "pipe" << qsizetype(0) << true << false;
    QTest::newRow("a link to /dev/zero") << "zero" << qsizetype(0) << true << false;
    QTest::newRow("a link to nothing") << "dangling" << qsizetype(0) << false << true;
}

// Only a regular file is read, and only when it is within the bound; anything else is not read,
// and says so.
void tst_DataFile::read()
{
    QFETCH(QString, inItsPlace);
    QFETCH(qsizetype, size);
    QFETCH(bool, exists);
    QFETCH(bool, readable);
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    std::optional<NamedPipe> pipe;
    QByteArray bytes;
    if (inItsPlace == "file") {
        for (qsizetype i = 0; i < size; ++i)
            bytes += char('a' + i % 26);
        QVERIFY(writeBytes(path, bytes));
    } else if (inItsPlace == "folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (inItsPlace == "pipe") {
        pipe.emplace(path);
        QVERIFY(pipe->made());
    } else if (inItsPlace == "zero") {
        QVERIFY(QFile::link("/dev/zero", path));
    } else if (inItsPlace == "dangling") {
        QVERIFY(QFile::link(folder.filePath("gone"), path));
    }

    const DataFile::Contents contents = DataFile::contentsOf(path);

    QCOMPARE(contents.exists, exists);
    QVERIFY2(contents.error.isEmpty() == readable, qPrintable(contents.error));
    QVERIFY(contents.bytes == (readable ? bytes : QByteArray()));
}

// The lock of a game that is killed while it holds it is let go at once.
void tst_DataFile::lockOfACrashedGameIsLetGo()
{
    using namespace std::chrono_literals;
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    int held[2];
    QCOMPARE(pipe(held), 0);
    const pid_t game = fork();
    QVERIFY(game >= 0);
    if (game == 0) {
        const DataFile::FolderLock lock(path);
        const char sign = lock.held() ? 'y' : 'n';
        if (write(held[1], &sign, 1) != 1)
            _exit(1);
        for (;;)
            pause();
    }
    close(held[1]);
    char sign = 0;
    QCOMPARE(::read(held[0], &sign, 1), ssize_t(1));
    close(held[0]);
    QCOMPARE(sign, 'y');
    {
        const DataFile::FolderLock busy(path, 0ms);
        QVERIFY(!busy.held());
        QCOMPARE(busy.error(), QStringLiteral("another game kept the folder busy"));
    }
    QCOMPARE(kill(game, SIGKILL), 0);
    int status = 0;
    QCOMPARE(waitpid(game, &status, 0), game);
    const DataFile::FolderLock free(path, 0ms);
    QVERIFY2(free.held(), qPrintable(free.error()));
}

QTEST_GUILESS_MAIN(tst_DataFile)
#include "tst_datafile.moc"
