// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/DataFile.h"
#include "testing/NamedPipe.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"
#include "testing/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    void lockIsTakenForWhatASaveReplaces_data();
    void lockIsTakenForWhatASaveReplaces();
    void lockMakesAMissingFileWhereTheFolderCannotBeListed();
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

void tst_DataFile::lockIsTakenForWhatASaveReplaces_data()
{
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("tried");
    QTest::addColumn<bool>("busy");
    // A/fame.dat and B/fame.dat link to shared/fame.dat; A/soundset.dat is A's own.
    QTest::newRow("two links to one file") << "A/fame.dat"
                                           << "B/fame.dat" << true;
    QTest::newRow("a link and the file it names") << "A/fame.dat"
                                                  << "shared/fame.dat" << true;
    QTest::newRow("the link's own folder") << "A/fame.dat"
                                           << "A/soundset.dat" << false;
    QTest::newRow("one folder") << "A/soundset.dat"
                                << "A/other.dat" << true;
    // The folder "hidden" may be written but not listed: each file is locked by itself.
    QTest::newRow("a file where the folder cannot be listed") << "hidden/fame.dat"
                                                              << "hidden/fame.dat" << true;
    QTest::newRow("another file where the folder cannot be listed")
        << "hidden/fame.dat"
        << "hidden/soundset.dat" << false;
    QTest::newRow("a link to a file where the folder cannot be listed")
        << "C/fame.dat"
        << "hidden/fame.dat" << true;
}

// The lock guards the file that a save replaces, and nothing else: it leaves links, the files
// they name and other files as they were.
void tst_DataFile::lockIsTakenForWhatASaveReplaces()
{
    using namespace std::chrono_literals;
    QFETCH(QString, held);
    QFETCH(QString, tried);
    QFETCH(bool, busy);
    QTemporaryDir top;
    const QDir folder(top.path());
    for (const char* name : {"shared", "A", "B", "C", "hidden"})
        QVERIFY(folder.mkdir(name));
    QVERIFY(writeBytes(folder.filePath("shared/fame.dat"), "shared"));
    QVERIFY(writeBytes(folder.filePath("A/soundset.dat"), "A's own"));
    QVERIFY(writeBytes(folder.filePath("hidden/fame.dat"), "hidden"));
    QVERIFY(writeBytes(folder.filePath("hidden/soundset.dat"), "hidden sounds"));
    QVERIFY(QFile::link(folder.filePath("shared/fame.dat"), folder.filePath("A/fame.dat")));
    QVERIFY(QFile::link(folder.filePath("shared/fame.dat"), folder.filePath("B/fame.dat")));
    QVERIFY(QFile::link(folder.filePath("hidden/fame.dat"), folder.filePath("C/fame.dat")));
    const auto everything = [&] {
        QStringList found;
        for (const char* name : {"shared", "A", "B", "C", "hidden"}) {
            for (const QFileInfo& file : QDir(folder.filePath(name))
                                             .entryInfoList(QDir::Files | QDir::System |
                                                            QDir::Hidden | QDir::NoDotAndDotDot))
                found << file.filePath() + u'=' + file.symLinkTarget() + u'=' +
                             QString::fromLatin1(readBytes(file.filePath()));
        }
        return found;
    };
    const QStringList before = everything();
    {
        TakenPermissions unlistable(folder.filePath("hidden"), QFileDevice::ReadOwner);
        QVERIFY(unlistable.taken());
        QVERIFY2(unlistable.holds(), "This user lists folders without read permission");
        const DataFile::SaveLock first(folder.filePath(held), {}, 0ms);
        QVERIFY2(first.held(), qPrintable(first.error()));
        const DataFile::SaveLock second(folder.filePath(tried), {}, 0ms);
        QCOMPARE(second.held(), !busy);
    }
    QCOMPARE(everything(), before);
}

// Where the folder cannot be listed and the file is missing, the lock makes it, empty: a game
// reads an empty data file as a missing one.
void tst_DataFile::lockMakesAMissingFileWhereTheFolderCannotBeListed()
{
    using namespace std::chrono_literals;
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    {
        TakenPermissions unlistable(folder.path(), QFileDevice::ReadOwner);
        QVERIFY(unlistable.holds());
        const DataFile::SaveLock lock(path, {}, 0ms);
        QVERIFY2(lock.held(), qPrintable(lock.error()));
        const DataFile::SaveLock again(path, {}, 0ms);
        QVERIFY(!again.held());
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"fame.dat"});
    QCOMPARE(QFileInfo(path).size(), 0);
    // Nor at the end of a link to nothing, which a save replaces by the file.
    QVERIFY(QFile::remove(path));
    QTemporaryDir elsewhere;
    QVERIFY(QFile::link(elsewhere.filePath("fame.dat"), path));
    {
        TakenPermissions unlistable(folder.path(), QFileDevice::ReadOwner);
        QVERIFY(unlistable.holds());
        QVERIFY(!DataFile::SaveLock(path, {}, 0ms).held());
    }
    QVERIFY(QFileInfo(path).isSymLink());
    QVERIFY(QDir(elsewhere.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
    // In a folder that can be listed nothing is made.
    QVERIFY(QFile::remove(path));
    QVERIFY(DataFile::SaveLock(path, {}, 0ms).held());
    QVERIFY(QDir(folder.path()).isEmpty(QDir::Files | QDir::Hidden | QDir::System));
}

QTEST_GUILESS_MAIN(tst_DataFile)
#include "tst_datafile.moc"
