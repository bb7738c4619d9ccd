// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/KillWhileSaving.h"

#include <QRegularExpression>
#include <QTest>

#include <ctime>
#include <utime.h>

// A process that saves the Hall of Fame without pause is killed at random moments, over and over;
// every time, the file must hold all 30 lines of either what was there before or what was being
// saved.
class tst_FameKill : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileSaving();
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

QTEST_GUILESS_MAIN(tst_FameKill)
#include "tst_fame_kill.moc"
