// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/KillWhileSaving.h"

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

    // Kills between the two steps of a save leave temporary files behind; once they are old, the
    // next save clears them.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    qInfo("The kills left %lld temporary files", left.size() - 1);
    const utimbuf anHourAgo{time(nullptr) - 3600, time(nullptr) - 3600};
    for (const QString& name : left)
        QCOMPARE(utime(QFile::encodeName(folder.filePath(name)).constData(), &anHourAgo), 0);
    QString error;
    QVERIFY2(FameFile::save(path, clearedTables(), &error), qPrintable(error));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

QTEST_GUILESS_MAIN(tst_FameKill)
#include "tst_fame_kill.moc"
