// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/KillWhileSaving.h"
#include "testing/StateFolder.h"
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

    // Kills between the two steps of a save leave the game's own temporary files behind; once
    // they are old, the next save clears them, and leaves the player's backup and the leftover of
    // an older version of the game.
    QDir dir(folder.path());
    const QStringList left = dir.entryList(QDir::Files | QDir::Hidden);
    const QRegularExpression own(QStringLiteral("^\\.fame\\.dat\\.zorbel2-save-[A-Za-z0-9]{6}$"));
    for (const QString& name : left)
        QVERIFY2(name == "fame.dat" || own.match(name).hasMatch(), qPrintable(name));
    qInfo("The kills left %lld temporary files", left.size() - 1);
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

// In a folder where no new file can be made, a writable file is rewritten in place; a kill in the
// middle of the rewrite leaves a file that the next read puts back: what the game reads, and what
// the file holds after that, is all of the old Hall of Fame or all of the new one.
void tst_FameKill::killedWhileRewritingInPlace()
{
    using namespace std::chrono_literals;
    constexpr int Kills = 300;
    const StateFolder state;
    QVERIFY(state.made());
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    const FameFile::Tables turns[] = {longNameTables(0), longNameTables(1)};
    const QByteArray first = FameFile::format(turns[0]);
    const QByteArray second = FameFile::format(turns[1]);
    QVERIFY(first.size() > 950'000 && second.size() > 950'000 && first.size() != second.size());
    QVERIFY(writeBytes(path, first));
    TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
    QVERIFY(readOnly.taken());
    if (!readOnly.holds())
        QSKIP("This user may write into read-only folders");

    // Saves of this size take milliseconds, and longer on a loaded machine: a kill no later than
    // two of them take after a finished save lands within one of those that follow it.
    QElapsedTimer twoSaves;
    twoSaves.start();
    QString error;
    for (const FameFile::Tables& tables : {turns[1], turns[0]})
        QVERIFY2(FameFile::save(path, tables, &error), qPrintable(error));
    const auto latestKill = std::max<std::chrono::microseconds>(
        2ms, std::chrono::microseconds(twoSaves.nsecsElapsed() / 1000));
    QCOMPARE(linesOf(readBytes(path)), linesOf(first));
    QCOMPARE(state.entries(), QStringList());

    int torn = 0;
    int copies = 0;
    int cutOff = 0;
    killWhileSaving(
        QStringLiteral(FAME_SAVER), path, Kills,
        [&](int kill, const QByteArray& bytes) {
            torn += bytes != first && bytes != second;
            cutOff += !state.entries().filter(QRegularExpression("\\.journal\\.new$")).isEmpty();
            copies +=
                state.entries().filter(QRegularExpression("^[0-9]+-[0-9]+\\.journal$")).size();
            const FameFile::Tables read = FameFile::load(path, &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QByteArray after = readBytes(path);
            QVERIFY2(after == first || after == second,
                     qPrintable(QStringLiteral("Kill %1 left %2 bytes, and %3 after a read")
                                    .arg(kill)
                                    .arg(bytes.size())
                                    .arg(after.size())));
            QCOMPARE(read, FameFile::parse(after));
            // The copy of the old bytes has gone once the file is whole; only a copy that a kill
            // cut off while it was being made may be left, for the next rewrite to take over.
            QCOMPARE(state.entries().filter(QRegularExpression("\\.journal$")), QStringList());
        },
        {QStringLiteral("long")}, latestKill);
    qInfo("%d kills, each no later than %lld us after a save: %d left the copy of the old file, "
          "%d of them a torn file; %d left a copy cut off while it was being made",
          Kills, qlonglong(latestKill.count()), copies, torn, cutOff);
    QVERIFY2(copies > 0, "no kill landed within a rewrite");

    // A copy cut off while it was being made is taken over by the next rewrite.
    QVERIFY2(FameFile::save(path, turns[1], &error), qPrintable(error));
    QCOMPARE(linesOf(readBytes(path)), linesOf(second));
    QCOMPARE(state.entries(), QStringList());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

// A game that reads the Hall of Fame while another one rewrites it in place reads all of the old
// one or all of the new one, never the start of the one and the end of the other.
void tst_FameKill::readWhileRewrittenInPlace()
{
    constexpr int Saves = 200;
    const StateFolder state;
    QVERIFY(state.made());
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    const FameFile::Tables turns[] = {longNameTables(0), longNameTables(1)};
    QVERIFY(writeBytes(path, FameFile::format(turns[0])));
    TakenPermissions readOnly(folder.path(), QFile::WriteOwner);
    QVERIFY(readOnly.taken());
    if (!readOnly.holds())
        QSKIP("This user may write into read-only folders");

    QProcess saver; // killed when it goes, also when the test fails
    saver.start(QStringLiteral(FAME_SAVER), {path, QStringLiteral("long")});
    QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
    int reads = 0;
    qsizetype saves = 0;
    while (saves < Saves && saver.state() == QProcess::Running) {
        QString error;
        const FameFile::Tables read = FameFile::load(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(read == turns[0] || read == turns[1],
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
