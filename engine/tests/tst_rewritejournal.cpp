// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/DataFile.h"
#include "engine/SaveInOneStep.h"
#include "testing/FullDisk.h"
#include "testing/StateFolder.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// The copy of a data file's old bytes that a rewrite in place keeps in the player's state folder:
// what a read makes of a copy that a writer left (dead or still at work), what it leaves alone,
// and that a file is not rewritten in place without a copy.
class tst_RewriteJournal : public QObject
{
    Q_OBJECT

private slots:
    void copyLeftAtARead_data();
    void copyLeftAtARead();
    void lookAlikesLeftAlone_data();
    void lookAlikesLeftAlone();
    void noCopyNoRewrite_data();
    void noCopyNoRewrite();
    void failedRewritePutsTheOldBytesBack_data();
    void failedRewritePutsTheOldBytesBack();
};

namespace {

// Two contents of a data file of different sizes, and a file that a rewrite from the one to the
// other left half done: the start of the new bytes over the old ones.
const QByteArray Old = QByteArray("\"Ann\",\"Addition\",\"800\"\r\n").repeated(400);
const QByteArray New = QByteArray("\"Bo\",\"Division\",\"90\"\r\n").repeated(300);
const QByteArray Torn = New.left(4096) + Old.mid(4096);

// The name of the copy of the file at path in the state folder: its device and inode.
QString copyName(const StateFolder& state, const QString& path)
{
    struct stat status
    {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return QStringLiteral("%1/%2-%3.journal")
        .arg(state.gameFolder())
        .arg(quint64(status.st_dev))
        .arg(quint64(status.st_ino));
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A copy as a writer makes it of the file at path, rewritten from old to new bytes.
QByteArray copyOf(const QString& path, const QByteArray& old, const QByteArray& newBytes)
{
    return "Zorbel 2 rewrite journal 1\n" + QFile::encodeName(path).toPercentEncoding("/") + '\n' +
           QByteArray::number(old.size()) + ' ' + sha256(old) + '\n' +
           QByteArray::number(newBytes.size()) + ' ' + sha256(newBytes) + '\n' + old;
}

bool makeGameFolder(const StateFolder& state)
{
    return QDir().mkpath(state.gameFolder()) &&
           QFile::setPermissions(state.gameFolder(),
                                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

void tst_RewriteJournal::copyLeftAtARead_data()
{
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("writerAlive");
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("throughALink");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("fileAfter");
    QTest::addColumn<bool>("copyLeft");

    // A writer that died: the old bytes are put back into a torn file, and the copy goes.
    QTest::newRow("dead writer, file torn")
        << "whole" << Torn << false << true << false << Old << Old << false;
    QTest::newRow("dead writer, file not yet cut to its new size")
        << "whole" << New + Old.mid(New.size()) << false << true << false << Old << Old << false;
    QTest::newRow("dead writer, file torn, read through a link")
        << "whole" << Torn << false << true << true << Old << Old << false;
    QTest::newRow("dead writer, file already new")
        << "whole" << New << false << true << false << New << New << false;
    QTest::newRow("dead writer, file still old")
        << "whole" << Old << false << true << false << Old << Old << false;
    QTest::newRow("dead writer, file torn and no longer writable")
        << "whole" << Torn << false << false << false << Old << Torn << true;
    // A copy cut off while it was made: the writer had not touched the file yet.
    QTest::newRow("copy cut off in its header")
        << "cut in the header" << Torn << false << true << false << Torn << Torn << false;
    QTest::newRow("copy cut off in its old bytes")
        << "cut in the old bytes" << Torn << false << true << false << Torn << Torn << false;
    QTest::newRow("copy with a changed byte")
        << "changed byte" << Torn << false << true << false << Torn << Torn << false;
    // A writer at work: the read gets the old bytes, and nothing is touched.
    QTest::newRow("live writer, file torn")
        << "whole" << Torn << true << true << false << Old << Torn << true;
    QTest::newRow("live writer, file new")
        << "whole" << New << true << true << false << Old << New << true;
    // The copy of a file that no longer stands where it stood is not this file's.
    QTest::newRow("copy of another path")
        << "another path" << Torn << false << true << false << Torn << Torn << true;
}

void tst_RewriteJournal::copyLeftAtARead()
{
    QFETCH(QString, copy);
    QFETCH(QByteArray, file);
    QFETCH(bool, writerAlive);
    QFETCH(bool, fileWritable);
    QFETCH(bool, throughALink);
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, fileAfter);
    QFETCH(bool, copyLeft);

    const StateFolder state;
    QVERIFY(state.made() && makeGameFolder(state));
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    QVERIFY(writeBytes(path, file));
    QVERIFY(writeBytes(folder.filePath("other.dat"), file));
    const QString name = copyName(state, path);
    QByteArray journal =
        copyOf(copy == "another path" ? folder.filePath("other.dat") : path, Old, New);
    if (copy == "cut in the header")
        journal.truncate(40);
    else if (copy == "cut in the old bytes")
        journal.chop(100);
    else if (copy == "changed byte")
        journal[journal.size() - 10] = 'X';
    QVERIFY(writeBytes(name, journal));
    QString readPath = path;
    if (throughALink) {
        readPath = folder.filePath("link.dat");
        QVERIFY(QFile::link(path, readPath));
    }

    // A writer holds its lock on the copy for as long as it rewrites.
    const int held = writerAlive ? open(QFile::encodeName(name).constData(), O_RDONLY) : -1;
    QVERIFY(!writerAlive || (held >= 0 && flock(held, LOCK_EX) == 0));
    DataFile::Contents contents;
    {
        std::optional<TakenPermissions> readOnly;
        if (!fileWritable) {
            readOnly.emplace(path, QFile::WriteOwner);
            QVERIFY(readOnly->taken());
            if (!readOnly->holds())
                QSKIP("This user writes into read-only files");
        }
        contents = DataFile::contentsOf(readPath);
    }
    if (held >= 0)
        close(held);

    QVERIFY2(contents.error.isEmpty(), qPrintable(contents.error));
    QVERIFY(contents.bytes == read);
    QVERIFY(readBytes(path) == fileAfter);
    QCOMPARE(QFileInfo::exists(name), copyLeft);
    if (copyLeft)
        QVERIFY(readBytes(name) == journal);
    QCOMPARE(readBytes(folder.filePath("other.dat")), file);
}

void tst_RewriteJournal::lookAlikesLeftAlone_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("saved");
    // %1 is the file's device and inode.
    QTest::newRow("a backup of a copy") << "%1.journal.bak"
                                        << "file" << true;
    QTest::newRow("an editor's backup") << "%1.journal~"
                                        << "file" << true;
    QTest::newRow("a capital") << "%1.Journal"
                               << "file" << true;
    QTest::newRow("a letter before") << "x%1.journal"
                                     << "file" << true;
    QTest::newRow("the identity alone") << "%1"
                                        << "file" << true;
    QTest::newRow("another file's copy") << "%1999.journal"
                                         << "copy" << true;
    QTest::newRow("another device's copy") << "9%1.journal"
                                           << "copy" << true;
    QTest::newRow("a bare journal") << "journal"
                                    << "file" << true;
    QTest::newRow("a folder of that name") << "%1.journal.d"
                                           << "folder" << true;
    // What stands at the very name of the copy, and is no copy of the game's, stops the rewrite.
    QTest::newRow("a link at the copy's name") << "%1.journal"
                                               << "link" << false;
    QTest::newRow("a folder at the copy's name") << "%1.journal"
                                                 << "folder" << false;
    QTest::newRow("another user's file at the copy's name") << "%1.journal"
                                                            << "another user's" << false;
    QTest::newRow("a link at the name of the copy being made") << "%1.journal.new"
                                                               << "link" << false;
    QTest::newRow("another user's file at the name of the copy being made")
        << "%1.journal.new"
        << "another user's" << false;
}

// Files in the state folder that are not copies of this very file, made by this user, are left
// as they are by a read and by a rewrite in place; where such a file stands at the copy's own
// name, the file is not rewritten, and the player is told.
void tst_RewriteJournal::lookAlikesLeftAlone()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(bool, saved);

    const StateFolder state;
    QVERIFY(state.made() && makeGameFolder(state));
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    QVERIFY(writeBytes(path, Old));
    const QString identity =
        QFileInfo(copyName(state, path)).fileName().chopped(int(qstrlen(".journal")));
    const QString lookAlike =
        state.gameFolder() + u'/' + (name.contains("%1") ? name.arg(identity) : name);
    const QString target = folder.filePath("the player's own.txt");
    QVERIFY(writeBytes(target, "mine\n"));
    QByteArray bytes = "someone's notes\n";
    if (kind == "file" || kind == "another user's") {
        QVERIFY(writeBytes(lookAlike, bytes));
    } else if (kind == "copy") {
        bytes = copyOf(target, Old, New);
        QVERIFY(writeBytes(lookAlike, bytes));
    } else if (kind == "link") {
        QVERIFY(QFile::link(target, lookAlike));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkdir(lookAlike));
    }
    if (kind == "another user's") {
        if (geteuid() != 0)
            QSKIP("Only root can give a file to another user");
        QCOMPARE(chown(QFile::encodeName(lookAlike).constData(), 65534, 65534), 0);
    }
    struct stat before
    {};
    QCOMPARE(lstat(QFile::encodeName(lookAlike).constData(), &before), 0);

    QString error;
    bool done = false;
    {
        TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
        QVERIFY(readOnly.taken());
        if (!readOnly.holds())
            QSKIP("This user writes into read-only folders");
        done = saveInOneStep(path, New, &error);
    }
    QCOMPARE(done, saved);
    QCOMPARE(error.isEmpty(), saved);
    QVERIFY(readBytes(path) == (saved ? New : Old));
    QVERIFY(DataFile::contentsOf(path).bytes == (saved ? New : Old));

    struct stat after
    {};
    QCOMPARE(lstat(QFile::encodeName(lookAlike).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    if (S_ISREG(after.st_mode))
        QVERIFY(readBytes(lookAlike) == bytes);
    QCOMPARE(readBytes(target), QByteArray("mine\n"));
    QStringList left = state.entries();
    left.removeOne(QFileInfo(lookAlike).fileName());
    QCOMPARE(left, QStringList());
}

void tst_RewriteJournal::noCopyNoRewrite_data()
{
    QTest::addColumn<QString>("stateHome");
    QTest::addColumn<QString>("home");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("copiesIn");
    // $ stands for a temporary folder.
    QTest::newRow("the state folder") << "$"
                                      << "" << true << "$/zorbel2";
    QTest::newRow("no state folder named: the home folder's")
        << ""
        << "$" << true << "$/.local/state/zorbel2";
    QTest::newRow("a state folder that is no absolute path: the home folder's")
        << "state"
        << "$" << true << "$/.local/state/zorbel2";
    QTest::newRow("neither a state folder nor a home folder") << ""
                                                              << "" << false << "";
    QTest::newRow("a state folder that may not be written") << "$read-only"
                                                            << "" << false << "";
    QTest::newRow("a file in the state folder's place") << "$file"
                                                        << "" << false << "";
}

// The copy goes into the player's state folder, made for this user alone; where it cannot be
// made, the file is not rewritten in place, the player is told, and the file keeps its bytes.
void tst_RewriteJournal::noCopyNoRewrite()
{
    QFETCH(QString, stateHome);
    QFETCH(QString, home);
    QFETCH(bool, saved);
    QFETCH(QString, copiesIn);

    const StateFolder state; // puts XDG_STATE_HOME back at the end
    const QByteArray homeBefore = qgetenv("HOME");
    const auto homeBack = qScopeGuard([&] { qputenv("HOME", homeBefore); });
    QTemporaryDir temporary;
    const QString root = temporary.path();
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    QVERIFY(writeBytes(path, Old));

    QStringList readOnly{folder.path()};
    if (stateHome == "$read-only") {
        QVERIFY(QDir().mkpath(root + "/zorbel2"));
        readOnly << root + "/zorbel2";
        stateHome = "$";
    } else if (stateHome == "$file") {
        QVERIFY(writeBytes(root + "/zorbel2", "not a folder\n"));
        stateHome = "$";
    }
    if (stateHome.isEmpty())
        qunsetenv("XDG_STATE_HOME");
    else
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.replace(u'$', root)));
    if (home.isEmpty())
        qunsetenv("HOME");
    else
        qputenv("HOME", QFile::encodeName(home.replace(u'$', root)));

    QString error;
    bool done = false;
    {
        TakenPermissions taken(readOnly, QFile::WriteOwner);
        QVERIFY(taken.taken());
        if (!taken.holds())
            QSKIP("This user writes into read-only folders");
        done = saveInOneStep(path, New, &error);
    }
    QCOMPARE(done, saved);
    QCOMPARE(error.isEmpty(), saved);
    QVERIFY(readBytes(path) == (saved ? New : Old));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"fame.dat"});
    if (!copiesIn.isEmpty()) {
        const QFileInfo copies(copiesIn.replace(u'$', root));
        QVERIFY(copies.isDir());
        QCOMPARE(copies.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(QDir(copies.filePath())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

void tst_RewriteJournal::failedRewritePutsTheOldBytesBack_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("killedRewriteBefore");
    QTest::newRow("a whole file") << Old << false;
    QTest::newRow("a file that a killed rewrite left torn") << Torn << true;
}

// A rewrite that fails once its copy is made (here the room for the new bytes is refused) puts
// the old bytes back; those of a rewrite that was killed before it are put back first, so that
// they, and not the torn file, are the old bytes.
void tst_RewriteJournal::failedRewritePutsTheOldBytesBack()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, killedRewriteBefore);

    const StateFolder state;
    QVERIFY(state.made() && makeGameFolder(state));
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    QVERIFY(writeBytes(path, file));
    if (killedRewriteBefore)
        QVERIFY(writeBytes(copyName(state, path), copyOf(path, Old, New)));
    // Larger than the copy of the old bytes, and than the room left.
    const QByteArray larger = QByteArray("\"Cy\",\"Multiplication\",\"700\"\r\n").repeated(700);
    constexpr rlim_t Room = 15000;
    QVERIFY(qsizetype(Room) > copyOf(path, Old, larger).size() && qsizetype(Room) < larger.size());

    QString error;
    bool done = true;
    {
        TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
        QVERIFY(readOnly.taken());
        if (!readOnly.holds())
            QSKIP("This user writes into read-only folders");
        const FullDisk full(Room);
        done = saveInOneStep(path, larger, &error);
    }
    QVERIFY(!done);
    QVERIFY(!error.isEmpty());
    QVERIFY(readBytes(path) == Old);
    QCOMPARE(state.entries(), QStringList());
}

QTEST_GUILESS_MAIN(tst_RewriteJournal)
#include "tst_rewritejournal.moc"
