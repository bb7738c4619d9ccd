// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/DataFile.h"
#include "testing/FileLines.h"
#include "testing/FullDisk.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// What stands at a name of a leftover's form.
enum class Leftover
{
    OldFile,
    YoungFile,
    OtherUsersFile,
    Link,
    Folder,
};
Q_DECLARE_METATYPE(Leftover)

// The user that a file of another user belongs to: nobody.
constexpr uid_t Nobody = 65534;

class tst_DataFileSave : public QObject
{
    Q_OBJECT

private slots:
    void save_data();
    void save();
    void noMoreThanIsReadBack_data();
    void noMoreThanIsReadBack();
    void leftoversOfEarlierSaves_data();
    void leftoversOfEarlierSaves();
    void byteOrderMarkIsKept();
    void rewrittenInPlace_data();
    void rewrittenInPlace();
};

void tst_DataFileSave::save_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("saved");
    const QByteArray old("old lines\r\n");
    QTest::newRow("new file") << QByteArray() << false << true;
    QTest::newRow("replaces the old file") << old << false << true;
    QTest::newRow("disk fills on the last write") << old << true << false;
    QTest::newRow("disk full, no file yet") << QByteArray() << true << false;
}

void tst_DataFileSave::save()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, fullDisk);
    QFETCH(bool, saved);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.dat"));
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    // A free Hall of Fame: more than the full disk has room for, in more than one buffer's worth.
    const QByteArray bytes = fameFileOf();
    QVERIFY2(bytes.size() > qsizetype(FullDisk::Room), "the bytes fit the full disk");

    QString error;
    bool result = false;
    {
        std::optional<FullDisk> full;
        if (fullDisk)
            full.emplace();
        result = DataFile::save(path, bytes, &error);
    }

    QCOMPARE(result, saved);
    QCOMPARE(error.isEmpty(), saved);
    QFile file(path);
    if (saved || !before.isEmpty()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved ? bytes : before);
    } else {
        QVERIFY(!file.exists());
    }
    // Nothing half-written is left beside it.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, (saved || !before.isEmpty()) ? QStringList{"table.dat"} : QStringList{});
}

void tst_DataFileSave::noMoreThanIsReadBack_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<bool>("saved");
    // 4 MiB, as the game reads a file whole.
    QTest::newRow("4 MiB") << qsizetype(4194304) << true;
    QTest::newRow("4 MiB and a byte") << qsizetype(4194305) << false;
    QTest::newRow("5 MB") << qsizetype(5000000) << false;
}

// The game never writes a file that it would not read back whole: such a save fails, says why,
// and leaves the old file.
void tst_DataFileSave::noMoreThanIsReadBack()
{
    QFETCH(qsizetype, size);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fame.dat"));
    const QByteArray before("\"Ann\",\"Addition\",\"800\"\r\n");
    QVERIFY(writeBytes(path, before));
    const QByteArray bytes(size, 'x');

    QString error;
    QCOMPARE(DataFile::save(path, bytes, &error), saved);

    QCOMPARE(error.isEmpty(), saved);
    if (!saved)
        qInfo("Not saved: %s", qPrintable(error));
    QVERIFY(readBytes(path) == (saved ? bytes : before));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

void tst_DataFileSave::leftoversOfEarlierSaves_data()
{
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("name");
    QTest::addColumn<Leftover>("kind");
    QTest::addColumn<bool>("removed");
    const QString fame = QStringLiteral("fame.dat");
    const QString own = QStringLiteral(".fame.dat.zorbel2-save-Q7fK2a");
    // The game's own leftovers, of any six letters and digits.
    QTest::newRow("the game's own") << fame << own << Leftover::OldFile << true;
    QTest::newRow("the game's own, small letters")
        << fame << ".fame.dat.zorbel2-save-abcdef" << Leftover::OldFile << true;
    QTest::newRow("the game's own, digits")
        << fame << ".fame.dat.zorbel2-save-012345" << Leftover::OldFile << true;
    QTest::newRow("the game's own of soundset.dat")
        << "soundset.dat"
        << ".soundset.dat.zorbel2-save-Q7fK2a" << Leftover::OldFile << true;
    // Names that people give their own copies.
    for (const char* name :
         {"fame.dat.Copy01", "fame.dat.OldOne", "fame.dat.Save02", "fame.dat.Week12",
          "fame.dat.2024Ab", "fame.dat.v2Best", "fame.dat.ABCDEF", "fame.dat.bACKUP",
          "fame.dat.backup", "fame.dat.Before", "fame.dat.202401"})
        QTest::newRow(name) << fame << name << Leftover::OldFile << false;
    QTest::newRow("soundset.dat.OldOne") << "soundset.dat"
                                         << "soundset.dat.OldOne" << Leftover::OldFile << false;
    // Leftovers of older versions of the game: a few bytes that are not worth a player's backup.
    QTest::newRow("an older version's leftover")
        << fame << "fame.dat.aB3xYz" << Leftover::OldFile << false;
    QTest::newRow("an older version's leftover, letters only")
        << fame << "fame.dat.QwErTy" << Leftover::OldFile << false;
    // Names near the game's own.
    QTest::newRow("five letters") << fame << ".fame.dat.zorbel2-save-Q7fK2" << Leftover::OldFile
                                  << false;
    QTest::newRow("seven letters")
        << fame << ".fame.dat.zorbel2-save-Q7fK2ab" << Leftover::OldFile << false;
    QTest::newRow("not a letter") << fame << ".fame.dat.zorbel2-save-Q7fK2_" << Leftover::OldFile
                                  << false;
    QTest::newRow("another mark") << fame << ".fame.dat.zorbel1-save-Q7fK2a" << Leftover::OldFile
                                  << false;
    QTest::newRow("another file's")
        << fame << ".other.dat.zorbel2-save-Q7fK2a" << Leftover::OldFile << false;
    QTest::newRow("the game's own lock text")
        << fame << ".fame.dat.zorbel2-lock-Q7fK2a" << Leftover::OldFile << true;
    QTest::newRow("the lock text of another file")
        << fame << ".other.dat.zorbel2-lock-Q7fK2a" << Leftover::OldFile << false;
    QTest::newRow("soundset.dat's, on saving fame.dat")
        << fame << ".soundset.dat.zorbel2-save-Q7fK2a" << Leftover::OldFile << false;
    QTest::newRow("no leading full stop")
        << fame << "fame.dat.zorbel2-save-Q7fK2a" << Leftover::OldFile << false;
    QTest::newRow("a letter after it")
        << fame << ".fame.dat.zorbel2-save-Q7fK2a~" << Leftover::OldFile << false;
    // The game's own names on what is not the game's own leftover.
    QTest::newRow("a link to a player's file") << fame << own << Leftover::Link << false;
    QTest::newRow("a folder") << fame << own << Leftover::Folder << false;
    QTest::newRow("another user's file") << fame << own << Leftover::OtherUsersFile << false;
    QTest::newRow("a save under way") << fame << own << Leftover::YoungFile << false;
}

// A kill between the two steps of a save leaves the temporary file behind; the next save clears
// such files of the game's own, two hours old, and leaves every other file as it was.
void tst_DataFileSave::leftoversOfEarlierSaves()
{
    QFETCH(QString, saved);
    QFETCH(QString, name);
    QFETCH(Leftover, kind);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    const QString path = dir.filePath(saved);
    const QString leftover = dir.filePath(name);
    // A player's own file, which the link names.
    const QString players = dir.filePath(QStringLiteral("my-scores.dat"));
    const QByteArray bytes = "what " + name.toUtf8() + " holds\r\n";
    switch (kind) {
    case Leftover::OldFile:
    case Leftover::YoungFile:
    case Leftover::OtherUsersFile:
        QVERIFY(writeBytes(leftover, bytes));
        break;
    case Leftover::Link:
        QVERIFY(writeBytes(players, bytes));
        QVERIFY(QFile::link(players, leftover));
        break;
    case Leftover::Folder:
        QVERIFY(QDir().mkpath(leftover + QStringLiteral("/inside")));
        break;
    }
    if (kind == Leftover::OtherUsersFile) {
        if (geteuid() != 0)
            QSKIP("Only root can make a file of another user");
        QCOMPARE(lchown(QFile::encodeName(leftover).constData(), Nobody, Nobody), 0);
    }
    QStringList made{leftover};
    if (kind == Leftover::Link)
        made << players;
    if (kind != Leftover::YoungFile) {
        const timespec twoHoursAgo[2] = {{time(nullptr) - 7200, 0}, {time(nullptr) - 7200, 0}};
        for (const QString& file : made)
            QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(file).constData(), twoHoursAgo,
                               AT_SYMLINK_NOFOLLOW),
                     0);
    }
    const QStringList before =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QString error;
    QVERIFY2(DataFile::save(path, "new lines\r\n", &error), qPrintable(error));

    QCOMPARE(readBytes(path), QByteArray("new lines\r\n"));
    QStringList expected = before;
    if (removed)
        expected.removeOne(name);
    expected << saved;
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);
    if (removed)
        return;
    const QFileInfo left(leftover);
    switch (kind) {
    case Leftover::OldFile:
    case Leftover::YoungFile:
    case Leftover::OtherUsersFile:
        QVERIFY(left.isFile() && !left.isSymLink());
        QCOMPARE(readBytes(leftover), bytes);
        break;
    case Leftover::Link:
        QCOMPARE(left.symLinkTarget(), players);
        QCOMPARE(readBytes(players), bytes);
        break;
    case Leftover::Folder:
        QVERIFY(left.isDir() && QFileInfo(leftover + QStringLiteral("/inside")).isDir());
        break;
    }
    if (kind == Leftover::OtherUsersFile)
        QCOMPARE(left.ownerId(), uint(Nobody));
}

// A file that starts with UTF-8's byte order mark keeps it; the game reads its lines without it.
void tst_DataFileSave::byteOrderMarkIsKept()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fame.dat"));
    QVERIFY(writeBytes(path, "\xef\xbb\xbfold lines\r\n"));
    QCOMPARE(DataFile::read(path).bytes, QByteArray("old lines\r\n"));
    QString error;
    QVERIFY2(DataFile::save(path, "new lines\r\n", &error), qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("\xef\xbb\xbfnew lines\r\n"));
    // A file without the mark gets none.
    QVERIFY(writeBytes(path, "old lines\r\n"));
    QVERIFY2(DataFile::save(path, "new lines\r\n", &error), qPrintable(error));
    QCOMPARE(readBytes(path), QByteArray("new lines\r\n"));
}

void tst_DataFileSave::rewrittenInPlace_data()
{
    QTest::addColumn<qsizetype>("oldSize");
    QTest::addColumn<qsizetype>("newSize");
    QTest::addColumn<bool>("saved");
    QTest::newRow("longer, within a page") << qsizetype(660) << qsizetype(1700) << true;
    QTest::newRow("shorter") << qsizetype(1700) << qsizetype(660) << true;
    QTest::newRow("a page") << qsizetype(660) << qsizetype(4096) << true;
    // One write of more than a page may be cut short by a kill.
    QTest::newRow("new bytes of more than a page") << qsizetype(660) << qsizetype(4097) << false;
    QTest::newRow("an old file of more than a page") << qsizetype(5000) << qsizetype(660) << false;
}

// In a folder where no new file can be made, the file itself is rewritten, where one write does
// it: the same file, its new bytes, and nothing beside it; otherwise the save is refused, says why
// and leaves the file as it was.
void tst_DataFileSave::rewrittenInPlace()
{
    QFETCH(qsizetype, oldSize);
    QFETCH(qsizetype, newSize);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("fame.dat"));
    const QByteArray old(oldSize, 'o');
    const QByteArray bytes(newSize, 'n');
    QVERIFY(writeBytes(path, old));
    struct stat before
    {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &before), 0);
    QString error;
    {
        TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
        QVERIFY(readOnly.taken());
        QVERIFY2(readOnly.holds(), "This user makes files in read-only folders");
        QCOMPARE(DataFile::save(path, bytes, &error), saved);
    }
    struct stat after
    {};
    QCOMPARE(stat(QFile::encodeName(path).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QVERIFY(readBytes(path) == (saved ? bytes : old));
    QCOMPARE(error.isEmpty(), saved);
    if (!saved)
        QCOMPARE(error, QStringLiteral("no new file can be made in the folder %1, and a file of "
                                       "more than 4096 bytes cannot be rewritten there in one step")
                            .arg(folder.path()));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

QTEST_GUILESS_MAIN(tst_DataFileSave)
#include "tst_datafilesave.moc"
