#include "FameTesting.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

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
    // A save takes well under a millisecond, so a kill within two milliseconds of a finished
    // save lands somewhere in one of the saves that follow it.
    constexpr int LatestKillMicroseconds = 2000;

    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    const QByteArray full = FameFile::Format(FullTables());
    const QByteArray cleared = FameFile::Format(ClearedTables());
    QVERIFY(WriteBytes(path, full));

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("Random seed %u", seed);
    QRandomGenerator random(seed);

    int fullFound = 0;
    for (int kill = 1; kill <= Kills; ++kill) {
        QProcess saver;
        saver.start(QStringLiteral(FAME_SAVER), {path});
        QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
        const int saves = 1 + random.bounded(3);
        for (qsizetype saved = 0; saved < saves && saver.state() == QProcess::Running;) {
            saver.waitForReadyRead(10000);
            saved += saver.readAll().count('\n');
        }
        QVERIFY2(saver.state() == QProcess::Running, saver.readAllStandardError().constData());
        QElapsedTimer moment;
        moment.start();
        const qint64 delay = random.bounded(LatestKillMicroseconds) * qint64(1000);
        while (moment.nsecsElapsed() < delay) {
        }
        saver.kill();
        QVERIFY(saver.waitForFinished(10000));

        const QByteArray bytes = ReadBytes(path);
        QVERIFY2(bytes == full || bytes == cleared,
                 qPrintable(QStringLiteral("Kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
        const FameFile::Tables tables = FameFile::Parse(bytes);
        QVERIFY(tables == FullTables() || tables == ClearedTables());
        fullFound += bytes == full;
    }
    qInfo("%d kills: the full tables found %d times, the cleared ones %d times", Kills, fullFound,
          Kills - fullFound);
    QVERIFY(fullFound > 0 && fullFound < Kills);
}

QTEST_GUILESS_MAIN(tst_FameKill)
#include "tst_fame_kill.moc"
