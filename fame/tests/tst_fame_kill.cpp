// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/KillWhileSaving.h"
#include "testing/TakenPermissions.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utime.h>

// A process that saves the Hall of Fame without pause is killed at random moments, over and over;
// every time, the file must hold every line of either what was there before or what was being
// saved.
class tst_FameKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSaving();
    void killedWhileRewritingInPlace();
    void readWhileRewrittenInPlace();
};

void tst_FameKill::killedWhileSaving()
{
    constexpr int Kills = 300;
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    const QByteArray full = FameFile::format(fullTables());
    const QByteArray cleared = FameFile::format(clearedTables());
    QVERIFY(writeBytes(path, full));

    int fullFound = 0;
    killWhileSaving(
        QStringLiteral(FAME_SAVER), path, Kills, [&](int kill, const QByteArray& bytes) {
            QVERIFY2(
                bytes == full || bytes == cleared,
                qPrintable(QStringLiteral("Kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
            const FameFile::Tables tables = FameFile::parse(bytes);
            QVERIFY(tables == fullTables() || tables == clearedTables());
            fullFound += bytes == full;
        });
    qInfo("%d kills: the full tables found %d times, the cleared ones %d times", Kills, fullFound,
          Kills - fullFound);
    QVERIFY2(fullFound > 0 && fullFound < Kills,
             qPrintable(QStringLiteral("the full tables found %1 times of %2: a kill should land "
                                       "in each of the two saves at times")
                            .arg(fullFound)
                            .arg(Kills)));

    // Kills between the two steps of a save leave the game's own temporary files behind, and a
    // kill while the lock is held its lock file; the next save takes the lock over at once, and
    // once the temporary files are old, clears them too, and leaves the player's backup and the
    // leftover of an older version of the game.
    QDir dir(folder.path());
    const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    const QRegularExpression own(
        QStringLiteral("^\\.fame\\.dat\\.zorbel2-(save|lock)-[A-Za-z0-9]{6}$"));
    for (const QString& name : left)
        QVERIFY2(name == "fame.dat" || name == ".fame.dat.zorbel2-lock" ||
                     own.match(name).hasMatch(),
                 qPrintable(name));
    qInfo("The kills left %lld temporary files and %lld lock files",
          qlonglong(left.filter(own).size()), qlonglong(left.count(".fame.dat.zorbel2-lock")));
    const QStringList kept{"fame.dat.aB3xYz", "fame.dat.Copy01"};
    for (const QString& name : kept)
        QVERIFY(writeBytes(dir.filePath(name), name.toUtf8()));
    const utimbuf anHourAgo{time(nullptr) - 3600, time(nullptr) - 3600};
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        QCOMPARE(utime(QFile::encodeName(dir.filePath(name)).constData(), &anHourAgo), 0);
    QString error;
    QVERIFY2(FameFile::save(path, clearedTables(), &error), qPrintable(error));
    QStringList after = dir.entryList(QDir::Files | QDir::Hidden);
    after.sort();
    QStringList expected = kept;
    expected << "fame.dat";
    expected.sort();
    QCOMPARE(after, expected);
    for (const QString& name : kept)
        QCOMPARE(readBytes(dir.filePath(name)), name.toUtf8());
}

// In a folder where no new file can be made, a writable file of up to a page is rewritten in
// place in one write; a kill at any moment leaves all of the old Hall of Fame or all of the new
// one. A shorter new file may keep the old one's last bytes after its lines when the kill comes
// before it is cut to its length: those are read as no lines of the table, and the next save
// cuts them off.
void tst_FameKill::killedWhileRewritingInPlace()
{
    constexpr int Kills = 300;
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    const QByteArray full = FameFile::format(fullTables());
    const QByteArray cleared = FameFile::format(clearedTables());
    QVERIFY(full.size() < 4096 && cleared.size() < full.size());
    QVERIFY(writeBytes(path, full));
    TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
    QVERIFY(readOnly.taken());
    if (!readOnly.holds())
        QSKIP("This user may write into read-only folders");

    int fullFound = 0;
    int tails = 0;
    killWhileSaving(
        QStringLiteral(FAME_SAVER), path, Kills, [&](int kill, const QByteArray& bytes) {
            const bool tail = bytes.startsWith(cleared) &&
                              full.endsWith(bytes.mid(cleared.size())) &&
                              bytes.size() <= full.size();
            QVERIFY2(
                bytes == full || bytes == cleared || tail,
                qPrintable(QStringLiteral("Kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
            tails += tail && bytes != cleared;
            fullFound += bytes == full;
            QString error;
            const FameFile::Tables read = FameFile::load(path, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY(read == (bytes == full ? fullTables() : clearedTables()));
        });
    qInfo("%d kills: the full tables found %d times, the cleared ones %d times, %d of them with "
          "the old file's last bytes after them",
          Kills, fullFound, Kills - fullFound, tails);
    QVERIFY2(fullFound > 0 && fullFound < Kills, "no kill landed in one of the two saves");

    QString error;
    QVERIFY2(FameFile::save(path, clearedTables(), &error), qPrintable(error));
    QCOMPARE(readBytes(path), cleared);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

// A game that reads the Hall of Fame while another one rewrites it in place reads all of the old
// one or all of the new one, never the start of the one and the end of the other.
void tst_FameKill::readWhileRewrittenInPlace()
{
    constexpr int Saves = 200;
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    QVERIFY(writeBytes(path, FameFile::format(fullTables())));
    TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
    QVERIFY(readOnly.taken());
    if (!readOnly.holds())
        QSKIP("This user may write into read-only folders");

    QProcess saver; // killed when it goes, also when the test fails
    saver.start(QStringLiteral(FAME_SAVER), {path});
    QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
    FakePlatform platform;
    int reads = 0;
    qsizetype saves = 0;
    while (saves < Saves && saver.state() == QProcess::Running) {
        QString error;
        const FameFile::Tables read = FameFile::load(path, &error, platform.waiting());
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(read == fullTables() || read == clearedTables(),
                 qPrintable(QStringLiteral("read %1 after %2 saves").arg(reads).arg(saves)));
        ++reads;
        saver.waitForReadyRead(0);
        saves += saver.readAllStandardOutput().count('\n');
    }
    QVERIFY2(saves >= Saves, saver.readAllStandardError().constData());
    qInfo("%d reads while %lld saves were made", reads, qlonglong(saves));
    saver.kill();
    QVERIFY(saver.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(tst_FameKill)
#include "tst_fame_kill.moc"
