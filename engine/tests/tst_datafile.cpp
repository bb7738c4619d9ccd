// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/DataFile.h"
#include "engine/fakes/FakePlatform.h"
#include "testing/GameLockFile.h"
#include "testing/NamedPipe.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"
#include "testing/TestProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The size fstat gives of regular files while it is not negative: the size a file had when it was
// taken, before the file grew.
std::atomic<off_t> sizeTaken{-1};
} // namespace

// This program's own definition takes the place of the C library's.
extern "C" int fstat(int file, struct stat* status)
{
    const int result = fstatat(file, "", status, AT_EMPTY_PATH);
    if (result == 0 && sizeTaken >= 0 && S_ISREG(status->st_mode))
        status->st_size = sizeTaken;
    return result;
}

// What stands at the name of a file's lock file.
enum class AtTheLock
{
    EndedGame,
    RunningGame,
    OtherComputerLongAgo,
    OtherComputerJustNow,
    CutOffLongAgo,
    CutOffJustNow,
    Link,
    Folder,
};
Q_DECLARE_METATYPE(AtTheLock)

// Reading a data file, whatever stands in its place, and the lock that keeps two games from
// saving one file at once.
class tst_DataFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void lockOfAKilledGameIsLetGo();
    void lockIsTakenForWhatASaveReplaces_data();
    void lockIsTakenForWhatASaveReplaces();
    void whatStandsAtTheLockFile_data();
    void whatStandsAtTheLockFile();
    void lookAlikesOfTheLockFileAreLeftAlone();
    void folderWhereNoNewFileCanBeMade_data();
    void folderWhereNoNewFileCanBeMade();
    void linkToAMissingFile();
};

namespace {

const QString LockName = QStringLiteral(".data.dat.zorbel2-lock");

bool age(const QString& path, time_t seconds)
{
    const timespec then[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), then, AT_SYMLINK_NOFOLLOW) == 0;
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

void tst_DataFile::read_data()
{
    QTest::addColumn<QString>("inItsPlace");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qint64>("taken");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("readable");
    QTest::newRow("nothing") << "" << qsizetype(0) << qint64(-1) << false << true;
    QTest::newRow("a small file") << "file" << qsizetype(660) << qint64(-1) << true << true;
    QTest::newRow("an empty file") << "file" << qsizetype(0) << qint64(-1) << true << true;
    // The bound, 4 MiB: a file of that size is read whole, a larger one not at all, so that no
    // save replaces it with the part that was read.
    QTest::newRow("a file of 4 MiB") << "file" << qsizetype(4194304) << qint64(-1) << true << true;
    QTest::newRow("a file of 4 MiB and a byte")
        << "file" << qsizetype(4194305) << qint64(-1) << true << false;
    QTest::newRow("a file of 5 MB") << "file" << qsizetype(5000000) << qint64(-1) << true << false;
    // A file that grew after its size was taken is read to its end, as far as the bound.
    QTest::newRow("a file that grew from 100 bytes to 4 MiB")
        << "file" << qsizetype(4194304) << qint64(100) << true << true;
    QTest::newRow("a file that grew from nothing past 4 MiB")
        << "file" << qsizetype(4194305) << qint64(0) << true << false;
    QTest::newRow("a file that grew from 4 MiB past it")
        << "file" << qsizetype(4194400) << qint64(4194304) << true << false;
    QTest::newRow("a folder") << "folder" << qsizetype(0) << qint64(-1) << true << false;
    QTest::newRow("a named pipe") << "pipe" << qsizetype(0) << qint64(-1) << true << false;
    QTest::newRow("a link to /dev/zero") << "zero" << qsizetype(0) << qint64(-1) << true << false;
    QTest::newRow("a link to nothing") << "dangling" << qsizetype(0) << qint64(-1) << false << true;
}

// Only a regular file is read, and only when it is within the bound; anything else is not read,
// and says so.
void tst_DataFile::read()
{
    QFETCH(QString, inItsPlace);
    QFETCH(qsizetype, size);
    QFETCH(qint64, taken);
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

    sizeTaken = taken;
    const DataFile::Contents contents = DataFile::read(path);
    sizeTaken = -1;

    QCOMPARE(contents.exists, exists);
    QVERIFY2(contents.error.isEmpty() == readable, qPrintable(contents.error));
    QVERIFY(contents.bytes == (readable ? bytes : QByteArray()));
}

// The lock of a game that is killed while it holds it is let go at once: the next game finds
// that the game which made the lock file has ended.
void tst_DataFile::lockOfAKilledGameIsLetGo()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    QVERIFY(writeBytes(path, "old"));
    int held[2];
    QCOMPARE(pipe(held), 0);
    ForkedProcess game;
    QVERIFY(game.started());
    if (game.isChild()) {
        DataFile::Lock lock(path);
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
        DataFile::Lock busy(path);
        QVERIFY(!busy.held());
        QCOMPARE(busy.error(), QStringLiteral("it stayed locked by another game or program"));
        QVERIFY(!busy.save("new"));
    }
    QCOMPARE(readBytes(path), QByteArray("old"));
    const int status = game.end();
    QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    {
        DataFile::Lock free(path);
        QVERIFY2(free.held(), qPrintable(free.error()));
        QVERIFY(free.save("new"));
    }
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(entriesOf(folder.path()), QStringList{"data.dat"});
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
    QTest::newRow("another file of the folder") << "A/soundset.dat"
                                                << "A/other.dat" << false;
    // The folder "hidden" may be written but not listed.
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
    QVERIFY(QFile::link("../shared/fame.dat", folder.filePath("B/fame.dat")));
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
        const DataFile::Lock first(folder.filePath(held));
        QVERIFY2(first.held(), qPrintable(first.error()));
        const DataFile::Lock second(folder.filePath(tried));
        QCOMPARE(second.held(), !busy);
        QVERIFY(first.unprotectedFolder().isEmpty());
    }
    QCOMPARE(everything(), before);
}

void tst_DataFile::whatStandsAtTheLockFile_data()
{
    QTest::addColumn<AtTheLock>("standing");
    QTest::addColumn<int>("wait");
    QTest::addColumn<bool>("held");
    QTest::newRow("the lock file of a game that has ended") << AtTheLock::EndedGame << 0 << true;
    QTest::newRow("the lock file of a game that runs") << AtTheLock::RunningGame << 1500 << false;
    // The holder cannot be asked, but on a disk of this computer no flock on its lock file says
    // that no game holds it, once a holder would have taken it.
    QTest::newRow("the lock file of another computer's game, for two seconds")
        << AtTheLock::OtherComputerLongAgo << 2000 << true;
    QTest::newRow("the lock file of another computer's game, for a moment")
        << AtTheLock::OtherComputerJustNow << 500 << false;
    // A game killed between making its lock file and saying who holds it.
    QTest::newRow("an empty lock file, for two seconds")
        << AtTheLock::CutOffLongAgo << 2000 << true;
    QTest::newRow("an empty lock file, at once") << AtTheLock::CutOffJustNow << 0 << false;
    QTest::newRow("a link") << AtTheLock::Link << 0 << false;
    QTest::newRow("a folder") << AtTheLock::Folder << 0 << false;
}

// A lock file that a game left behind when it ended is taken over, at once when the game ran on
// this computer, after a moment when it cannot be asked; one of a game that still saves is
// waited for; what is not a lock file is left as it is, and the save is refused.
void tst_DataFile::whatStandsAtTheLockFile()
{
    QFETCH(AtTheLock, standing);
    QFETCH(int, wait);
    QFETCH(bool, held);
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    const QString lockFile = folder.filePath(LockName);
    const QString players = folder.filePath("mine.txt");
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(writeBytes(players, "a player's own"));
    switch (standing) {
    case AtTheLock::EndedGame:
        QVERIFY(writeBytes(lockFile, lockFileOf(endedProcess(), bootId())));
        break;
    case AtTheLock::RunningGame:
        QVERIFY(writeBytes(lockFile, lockFileOf(getpid(), bootId())));
        break;
    case AtTheLock::OtherComputerLongAgo:
    case AtTheLock::OtherComputerJustNow:
        QVERIFY(writeBytes(lockFile, lockFileOf(getpid(), "another computer")));
        break;
    case AtTheLock::CutOffLongAgo:
    case AtTheLock::CutOffJustNow:
        QVERIFY(writeBytes(lockFile, {}));
        break;
    case AtTheLock::Link:
        QVERIFY(QFile::link(players, lockFile));
        break;
    case AtTheLock::Folder:
        QVERIFY(QDir().mkdir(lockFile));
        break;
    }
    const QStringList before = entriesOf(folder.path());

    {
        FakePlatform platform;
        DataFile::Lock lock(path, platform.waiting(std::chrono::milliseconds(wait)));
        QCOMPARE(lock.held(), held);
        QCOMPARE(lock.save("new"), held);
        if (standing == AtTheLock::Link || standing == AtTheLock::Folder)
            QCOMPARE(
                lock.error(),
                QStringLiteral("%1 stands where the game keeps the file's lock").arg(lockFile));
    }

    QCOMPARE(readBytes(path), held ? QByteArray("new") : QByteArray("old"));
    QStringList after = before;
    if (held)
        after.removeOne(LockName);
    QCOMPARE(entriesOf(folder.path()), after);
    QCOMPARE(readBytes(players), QByteArray("a player's own"));
    if (standing == AtTheLock::Link)
        QCOMPARE(QFileInfo(lockFile).symLinkTarget(), players);
    if (standing == AtTheLock::Folder)
        QVERIFY(QFileInfo(lockFile).isDir());
}

// Names near the lock file's, and the lock files of other files, left long ago by games that have
// ended: a save leaves every one as it was.
void tst_DataFile::lookAlikesOfTheLockFileAreLeftAlone()
{
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    QVERIFY(writeBytes(path, "old"));
    const QByteArray ended = lockFileOf(endedProcess(), bootId());
    const QStringList alike{
        "data.dat.lock",         ".data.dat.zorbel2-lock~", ".data.dat.zorbel2-lock.bak",
        "data.dat.zorbel2-lock", ".other.dat.zorbel2-lock", ".data.dat.zorbel2-lock.break.old"};
    for (const QString& name : alike) {
        QVERIFY(writeBytes(folder.filePath(name), ended));
        QVERIFY(age(folder.filePath(name), 3600));
    }
    QString error;
    QVERIFY2(DataFile::save(path, "new", &error), qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("new"));
    QStringList expected = alike;
    expected << "data.dat";
    expected.sort();
    QCOMPARE(entriesOf(folder.path()), expected);
    for (const QString& name : alike)
        QCOMPARE(readBytes(folder.filePath(name)), ended);
}

void tst_DataFile::folderWhereNoNewFileCanBeMade_data()
{
    QTest::addColumn<QString>("lockFile");
    QTest::addColumn<bool>("held");
    QTest::newRow("no lock file") << "" << true;
    QTest::newRow("the lock file of a game that runs") << "running" << false;
    // It cannot be removed there, and keeps no one out.
    QTest::newRow("the lock file of a game that has ended") << "ended" << true;
}

// Where no new file can be made, the file itself is locked, by every game that may write it; a
// lock file that a game of another account made there is still heeded.
void tst_DataFile::folderWhereNoNewFileCanBeMade()
{
    QFETCH(QString, lockFile);
    QFETCH(bool, held);
    QTemporaryDir folder;
    const QString path = folder.filePath("data.dat");
    QVERIFY(writeBytes(path, "old lines\r\n"));
    if (!lockFile.isEmpty())
        QVERIFY(
            writeBytes(folder.filePath(LockName),
                       lockFileOf(lockFile == "running" ? getpid() : endedProcess(), bootId())));
    const QStringList before = entriesOf(folder.path());
    struct stat old
    {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &old), 0);
    {
        TakenPermissions readOnly(folder.path(), QFileDevice::WriteOwner);
        QVERIFY(readOnly.taken());
        QVERIFY2(readOnly.holds(), "This user makes files in read-only folders");
        DataFile::Lock lock(path);
        QCOMPARE(lock.held(), held);
        if (held) {
            // Another game, or a second look of this one, waits for the file.
            QVERIFY(!DataFile::Lock(path).held());
            QVERIFY(!DataFile::read(path).error.isEmpty());
            QString error;
            QVERIFY2(lock.save("new lines\r\n", &error), qPrintable(error));
            QCOMPARE(lock.read().bytes, QByteArray("new lines\r\n"));
        }
    }
    QCOMPARE(readBytes(path), held ? QByteArray("new lines\r\n") : QByteArray("old lines\r\n"));
    struct stat now
    {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &now), 0);
    QCOMPARE(now.st_ino, old.st_ino);
    QCOMPARE(entriesOf(folder.path()), before);
}

// A link to a file that is missing (on a share not mounted yet, say) is saved through: the file
// is made where the link names it, locked there, and the link stays.
void tst_DataFile::linkToAMissingFile()
{
    QTemporaryDir top;
    const QDir folder(top.path());
    QVERIFY(folder.mkdir("game") && folder.mkdir("share"));
    const QString link = folder.filePath("game/data.dat");
    QVERIFY(QFile::link("../share/data.dat", link));
    QCOMPARE(DataFile::read(link).exists, false);
    {
        DataFile::Lock lock(link);
        QVERIFY2(lock.held(), qPrintable(lock.error()));
        QVERIFY(!lock.read().exists);
        QVERIFY(QFileInfo::exists(folder.filePath("share/" + LockName)));
        QVERIFY(lock.save("new"));
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QFileInfo(link).symLinkTarget(), folder.filePath("share/data.dat"));
    QCOMPARE(readBytes(folder.filePath("share/data.dat")), QByteArray("new"));
    QCOMPARE(entriesOf(folder.filePath("game")), QStringList{"data.dat"});
    QCOMPARE(entriesOf(folder.filePath("share")), QStringList{"data.dat"});
}

QTEST_GUILESS_MAIN(tst_DataFile)
#include "tst_datafile.moc"
