// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"

#include <QProcess>
#include <QSet>
#include <QTest>

// Two games in one folder, as two children at one computer or a class sharing a folder: each
// ends fifteen games that earn a place while the other does the same, again and again. Every
// entry of both must be in the Hall of Fame afterwards.
class tst_FameShared : public QObject
{
    Q_OBJECT

private slots:
    void twoGamesKeepEachOthersEntries();
};

void tst_FameShared::twoGamesKeepEachOthersEntries()
{
    constexpr int Rounds = 20;
    QTemporaryDir folder;
    const QString path = folder.filePath("fame.dat");
    QSet<QString> expected[TimedLengthCount];
    for (int game = 1; game <= 15; ++game)
        for (const char* player : {"A", "BB"})
            expected[game % TimedLengthCount]
                << QStringLiteral("%1%2").arg(QLatin1String(player)).arg(game);

    for (int round = 1; round <= Rounds; ++round) {
        QVERIFY(writeBytes(path, FameFile::format({})));
        QProcess first;
        QProcess second;
        first.start(QStringLiteral(FAME_PLAYER), {folder.path(), "A"});
        second.start(QStringLiteral(FAME_PLAYER), {folder.path(), "BB"});
        for (QProcess* game : {&first, &second}) {
            QVERIFY2(game->waitForFinished(60000), qPrintable(game->errorString()));
            QVERIFY2(game->exitStatus() == QProcess::NormalExit && game->exitCode() == 0,
                     game->readAllStandardError().constData());
        }

        const FameFile::Tables tables = FameFile::load(path);
        const FameTable* byLength[TimedLengthCount] = {};
        for (std::size_t length = 0; length < TimedLengthCount; ++length)
            byLength[length] = &tables[TimedLengths[length]];
        for (std::size_t length = 0; length < TimedLengthCount; ++length) {
            QSet<QString> names;
            for (const FameEntry& entry : *byLength[length])
                names << entry.name;
            QVERIFY2(names == expected[length],
                     qPrintable(QStringLiteral("Round %1: %2")
                                    .arg(round)
                                    .arg(QStringList(names.begin(), names.end()).join(u' '))));
            for (int rank = 1; rank < FameRanks; ++rank)
                QVERIFY(byLength[length]->at(rank - 1).score.toInt() >
                        byLength[length]->at(rank).score.toInt());
        }
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"fame.dat"});
    }
}

QTEST_GUILESS_MAIN(tst_FameShared)
#include "tst_fame_shared.moc"
