// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/TakenPermissions.h"
#include "testing/TestProcess.h"

#include <QFileInfo>
#include <QSet>
#include <QTest>

#include <algorithm>

// Two games sharing one Hall of Fame, as two children at one computer or a class sharing a folder:
// each ends fifteen games that earn a place while the other does the same, again and again. Every
// entry of both must be in the Hall of Fame afterwards, whichever way they share it.
class tst_FameShared : public QObject
{
    Q_OBJECT

private slots:
    void twoGamesKeepEachOthersEntries_data();
    void twoGamesKeepEachOthersEntries();
};

void tst_FameShared::twoGamesKeepEachOthersEntries_data()
{
    QTest::addColumn<bool>("links");
    QTest::addColumn<bool>("unlistable");
    QTest::newRow("one folder") << false << false;
    // A/fame.dat and B/fame.dat both link to shared/fame.dat, the file that is replaced.
    QTest::newRow("two links to one file") << true << false;
    // A folder that may be written but not listed, as a folder of mode 733 is to all but its
    // owner: the folder cannot be opened to be locked.
    QTest::newRow("folder that cannot be listed") << false << true;
}

void tst_FameShared::twoGamesKeepEachOthersEntries()
{
    QFETCH(bool, links);
    QFETCH(bool, unlistable);
    constexpr int Rounds = 40;
    constexpr int Entries = FameLineCount;
    QTemporaryDir top;
    const QString shared = links ? top.filePath("shared") : top.path();
    const QString path = shared + "/fame.dat";
    QStringList playerFolders{top.path(), top.path()};
    if (links) {
        playerFolders = {top.filePath("A"), top.filePath("B")};
        for (const QString& folder : {shared, playerFolders[0], playerFolders[1]})
            QVERIFY(QDir().mkpath(folder));
        for (const QString& folder : playerFolders)
            QVERIFY(QFile::link(path, folder + "/fame.dat"));
    }
    QSet<QString> expected[TimedLengthCount];
    for (int game = 1; game <= SharedGamesPerPlayer; ++game)
        for (const char* player : {"A", "BB"})
            expected[game % TimedLengthCount]
                << QStringLiteral("%1%2").arg(QLatin1String(player)).arg(game);

    QList<int> kept;
    for (int round = 1; round <= Rounds; ++round) {
        QVERIFY(writeBytes(path, FameFile::format({})));
        {
            std::optional<TakenPermissions> taken;
            if (unlistable) {
                taken.emplace(shared, QFileDevice::ReadOwner);
                QVERIFY2(taken->holds(), "The folder can be listed by this user all the same");
            }
            TestProcess first;
            TestProcess second;
            // Root runs the players held to permission bits, as any player is.
            const QString held = unlistable ? QStringLiteral("held") : QStringLiteral("free");
            first.start(QStringLiteral(FAME_PLAYER), {playerFolders[0], "A", held});
            second.start(QStringLiteral(FAME_PLAYER), {playerFolders[1], "BB", held});
            for (TestProcess* game : {&first, &second}) {
                QVERIFY2(game->waitForFinished(60000), qPrintable(game->errorString()));
                QVERIFY2(game->exitStatus() == QProcess::NormalExit && game->exitCode() == 0,
                         game->readAllStandardError().constData());
            }
        }

        const FameFile::Tables tables = FameFile::load(path);
        int keptNow = 0;
        for (std::size_t length = 0; length < TimedLengthCount; ++length) {
            const FameTable& table = tables[TimedLengths[length]];
            for (const FameEntry& entry : table)
                keptNow += expected[length].contains(entry.name);
            // In the order of the scores; places left free (a lost entry) come last.
            for (int rank = 1; rank < FameRanks; ++rank)
                QVERIFY(table.at(rank).score == QStringLiteral("None") ||
                        table.at(rank - 1).score.toInt() > table.at(rank).score.toInt());
        }
        kept << keptNow;
        QCOMPARE(QDir(shared).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
        if (links) {
            for (const QString& folder : playerFolders) {
                QVERIFY(QFileInfo(folder + "/fame.dat").isSymLink());
                QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                         QStringList{"fame.dat"});
            }
        }
    }
    QStringList byRound;
    for (int count : kept)
        byRound << QString::number(count);
    qInfo("%d rounds, entries kept of %d: %d to %d", Rounds, Entries,
          *std::min_element(kept.begin(), kept.end()), *std::max_element(kept.begin(), kept.end()));
    QVERIFY2(std::all_of(kept.begin(), kept.end(), [](int count) { return count == Entries; }),
             qPrintable(QStringLiteral("Entries kept of %1 in each round: %2")
                            .arg(Entries)
                            .arg(byRound.join(u' '))));
}

QTEST_GUILESS_MAIN(tst_FameShared)
#include "tst_fame_shared.moc"
