// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/DataFile.h"
#include "testing/NamedPipe.h"
#include "testing/TestFiles.h"
#include "testing/TestProcess.h"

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
    QTest::newRow("a file at the bound") << "file" << DataFile::ReadLimit << true << true;
    QTest::newRow("a file past the bound") << "file" << DataFile::ReadLimit + 4097 << true << true;
    QTest::newRow("a folder") << "folder" << qsizetype(0) << true << false;
    QTest::newRow("a named pipe") << "pipe" << qsizetype(0) << true << false;
    QTest::newRow("a link to /dev/zero") << "zero" << qsizetype(0) << true << false;
    QTest::newRow("a link to nothing") << "dangling" << qsizetype(0) << false << true;
}

// Only a regular file is read, and no more of it than the bound; anything else is not read, and
// says so.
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
    QCOMPARE(contents.bytes, bytes.left(DataFile::ReadLimit));
}

// The lock of a game that is killed while it holds it is let go at once.
void tst_DataFile::lockOfACrashedGameIsLetGo()
{
    using namespace std::chrono_literals;
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    int held[2];
    QCOMPARE(pipe(held), 0);
    ForkedProcess game;
    QVERIFY(game.started());
    if (game.isChild()) {
        const DataFile::SaveLock lock(path);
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
        const DataFile::SaveLock busy(path, {}, 0ms);
        QVERIFY(!busy.held());
        QCOMPARE(busy.error(), QStringLiteral("the folder it is saved in stayed locked by another "
                                              "program or game for 0 seconds"));
    }
    const int status = game.end();
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const DataFile::SaveLock free(path, {}, 0ms);
    QVERIFY2(free.held(), qPrintable(free.error()));
}

QTEST_GUILESS_MAIN(tst_DataFile)
#include "tst_datafile.moc"
