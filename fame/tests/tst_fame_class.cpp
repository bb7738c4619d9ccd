// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/LoopbackShare.h"
#include "testing/SmallFilesystem.h"
#include "testing/TakenPermissions.h"
#include "testing/TestProcess.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// Where a class keeps its one Hall of Fame, and who plays on it.
enum class Setting
{
    // Games of one account in one folder.
    OneFolder,
    // A folder where no new file can be made, the file open to every account's writes.
    NoNewFile,
    // A filesystem without room for one more byte.
    FullFilesystem,
    // One folder that two computers reach through a file server.
    ShareMountedTwice,
};
Q_DECLARE_METATYPE(Setting)

// What is done to the file after a game was killed while it saved it.
enum class Afterwards
{
    BackupCopiedOver,
    ReplacedByAProgram,
    SavedThreeTimesByAnotherGame,
};
Q_DECLARE_METATYPE(Afterwards)

// A class shares one Hall of Fame: games of several accounts and computers save it at once, and
// are killed at random moments while they save. Every entry that a game saved without a word to
// its player is in the file at the end, no game reads or saves over a torn file, and nothing
// once saved goes again.
class tst_FameClass : public QObject
{
    Q_OBJECT

private slots:
    void killedWhileTheClassPlays_data();
    void killedWhileTheClassPlays();
    void nothingDoneAfterAKilledSaveIsUndone_data();
    void nothingDoneAfterAKilledSaveIsUndone();
};

namespace {

// The accounts of two pupils, when root plays them.
constexpr uid_t Pupils[] = {60001, 60002};

struct Player
{
    QString name;
    QString folder;
    std::optional<uid_t> account;
    // The account's own home folder.
    QString home;
    std::unique_ptr<TestProcess> process;
    QStringList saved;
    int lastGame = 0;
    // Whether the test killed the process that plays now.
    bool killed = false;
};

// The names of the entries that the bytes hold, and whether they are a file the game wrote whole.
QSet<QString> namesIn(const QByteArray& bytes, bool* whole)
{
    const FameFile::Tables tables = FameFile::parse(bytes);
    *whole = FameFile::format(tables) == bytes;
    QSet<QString> names;
    for (const FameTable& table : tables)
        for (const FameEntry& entry : table)
            if (entry.name != QStringLiteral("None"))
                names << entry.name;
    return names;
}

void start(Player& player, int games)
{
    QStringList arguments{player.folder, player.name,
                          QStringLiteral("from=%1").arg(player.lastGame + 1),
                          QStringLiteral("games=%1").arg(games)};
    player.process = std::make_unique<TestProcess>();
    player.killed = false;
    if (player.account) {
        arguments << QStringLiteral("uid=%1").arg(*player.account);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), player.home);
        player.process->setProcessEnvironment(environment);
    }
    player.process->start(QStringLiteral(FAME_PLAYER), arguments);
}

// Takes the lines a player printed so far.
void collect(Player& player)
{
    for (const QByteArray& line : player.process->readAllStandardOutput().split('\n')) {
        if (!line.startsWith("saved "))
            continue;
        player.saved << QString::fromLatin1(line.mid(6));
        player.lastGame = player.saved.last().mid(player.name.size()).toInt();
    }
}

} // namespace

void tst_FameClass::killedWhileTheClassPlays_data()
{
    QTest::addColumn<Setting>("setting");
    QTest::addColumn<int>("players");
    QTest::newRow("one folder, three games") << Setting::OneFolder << 3;
    QTest::newRow("a folder where no new file can be made, two accounts")
        << Setting::NoNewFile << 2;
    QTest::newRow("a full filesystem, two accounts") << Setting::FullFilesystem << 2;
    QTest::newRow("one share mounted twice, a game on each") << Setting::ShareMountedTwice << 2;
}

void tst_FameClass::killedWhileTheClassPlays()
{
    QFETCH(Setting, setting);
    QFETCH(int, players);
    constexpr int Rounds = 10;
    constexpr int KillsPerRound = 20;
    // Together the players fill no table beyond its last place, so that no entry gives way to a
    // better one: each plays as many games of each length.
    const int games = FameRanks / players * int(TimedLengthCount);
    const bool accounts = setting == Setting::NoNewFile || setting == Setting::FullFilesystem;
    if (accounts && geteuid() != 0)
        QSKIP("Only root plays the games of two accounts");

    QTemporaryDir top;
    QVERIFY(chmod(QFile::encodeName(top.path()).constData(), 0755) == 0);
    const QString folder = top.filePath("class");
    QVERIFY(QDir().mkpath(folder));
    std::optional<SmallFilesystem> filesystem;
    std::optional<LoopbackShare> share;
    if (setting == Setting::FullFilesystem) {
        filesystem.emplace(folder);
        if (!filesystem->mounted())
            QSKIP("This process may not mount a filesystem");
        QVERIFY(chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    }
    if (setting == Setting::ShareMountedTwice) {
        share.emplace(folder);
        if (share->unsupported())
            QSKIP(qPrintable(share->whyNot()));
        QVERIFY2(share->ready(), qPrintable(share->whyNot()));
    }
    const QString path = folder + QStringLiteral("/fame.dat");

    const quint32 seed = QRandomGenerator::global()->generate();
    qInfo("Random seed %u", seed);
    QRandomGenerator random(seed);
    int kills = 0;
    int reported = 0;
    int lost = 0;
    int torn = 0;
    int rolledBack = 0;
    FakePlatform reader;
    for (int round = 1; round <= Rounds; ++round) {
        if (filesystem && round > 1)
            QVERIFY(filesystem->makeRoom());
        QVERIFY(chmod(QFile::encodeName(folder).constData(),
                      setting == Setting::NoNewFile ? 0755 : 0777) == 0);
        QFile::remove(path);
        QVERIFY(writeBytes(path, FameFile::format({})));
        QVERIFY(chmod(QFile::encodeName(path).constData(), 0666) == 0);
        if (setting == Setting::NoNewFile)
            QVERIFY(chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        if (filesystem)
            QVERIFY(filesystem->fill());

        std::vector<Player> pupils(static_cast<std::size_t>(players));
        for (int at = 0; at < players; ++at) {
            Player& player = pupils[std::size_t(at)];
            player.name = QString(at + 1, QChar(u'A' + at));
            player.folder = share ? share->mount(at % 2) : folder;
            if (accounts) {
                player.account = Pupils[at % 2];
                player.home = top.filePath(QStringLiteral("home%1").arg(*player.account));
                QVERIFY(QDir().mkpath(player.home));
                QVERIFY(chown(QFile::encodeName(player.home).constData(), *player.account,
                              *player.account) == 0);
            }
            start(player, games);
        }
        QSet<QString> seen;
        const auto running = [&] {
            return std::any_of(pupils.begin(), pupils.end(), [](const Player& player) {
                return player.process->state() != QProcess::NotRunning;
            });
        };
        for (int killed = 0; killed < KillsPerRound && running();) {
            Player& player = pupils[std::size_t(random.bounded(players))];
            if (player.process->state() == QProcess::NotRunning)
                continue;
            // Killed at a random moment after a save it finished, within the saves that follow
            // (a name takes up to 2 ms, a save about as long).
            player.process->waitForReadyRead(10000);
            QElapsedTimer moment;
            moment.start();
            const qint64 delay = random.bounded(4000) * qint64(1000);
            while (moment.nsecsElapsed() < delay && player.process->state() == QProcess::Running) {
            }
            if (player.process->state() != QProcess::Running)
                continue;
            player.process->kill();
            player.killed = true;
            QVERIFY(player.process->waitForFinished(10000));
            collect(player);
            ++kills;
            ++killed;
            bool whole = false;
            // Read as a game reads it, so that a rewrite in place is not seen in the middle.
            const QSet<QString> now = namesIn(DataFile::read(path, reader.waiting()).bytes, &whole);
            torn += !whole;
            rolledBack += int((seen - now).size());
            seen = now;
            // The game whose save was cut off may or may not have been saved; the player goes on
            // with the next.
            ++player.lastGame;
            if (player.lastGame < games)
                start(player, games);
        }
        for (Player& player : pupils) {
            if (player.process->state() != QProcess::NotRunning)
                QVERIFY2(player.process->waitForFinished(60000),
                         qPrintable(player.process->errorString()));
            // A game that ended by itself played all its games, and saved each without a word.
            QVERIFY2(player.killed || (player.process->exitStatus() == QProcess::NormalExit &&
                                       player.process->exitCode() == 0),
                     player.process->readAllStandardError().constData());
            collect(player);
        }
        bool whole = false;
        const QSet<QString> atTheEnd = namesIn(readBytes(path), &whole);
        torn += !whole;
        rolledBack += int((seen - atTheEnd).size());
        for (const Player& player : pupils) {
            reported += int(player.saved.size());
            for (const QString& name : player.saved)
                lost += !atTheEnd.contains(name);
        }
        QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(QStringLiteral("filler"));
        QVERIFY2(left.contains(QStringLiteral("fame.dat")), qPrintable(left.join(u' ')));
    }
    qInfo("%d kills, %d entries saved: %d lost, %d torn files, %d entries rolled back", kills,
          reported, lost, torn, rolledBack);
    QVERIFY(kills > 0 && reported > 0);
    QCOMPARE(lost, 0);
    QCOMPARE(torn, 0);
    QCOMPARE(rolledBack, 0);
}

void tst_FameClass::nothingDoneAfterAKilledSaveIsUndone_data()
{
    QTest::addColumn<Afterwards>("afterwards");
    QTest::addColumn<bool>("noNewFile");
    QTest::newRow("a backup copied over the file") << Afterwards::BackupCopiedOver << false;
    QTest::newRow("the file replaced by another program")
        << Afterwards::ReplacedByAProgram << false;
    QTest::newRow("a backup copied over, where no new file can be made")
        << Afterwards::BackupCopiedOver << true;
    // The folder made writable again: another game's saves make new files, which may be given
    // the killed save's file's number.
    QTest::newRow("saved three times by another game once the folder is writable")
        << Afterwards::SavedThreeTimesByAnotherGame << true;
}

// Whatever is done to the file after a save of it was killed, by a player, a program or another
// game, is what the next game reads and keeps.
void tst_FameClass::nothingDoneAfterAKilledSaveIsUndone()
{
    QFETCH(Afterwards, afterwards);
    QFETCH(bool, noNewFile);
    constexpr int Kills = 20;
    const FameFile::Tables backup =
        tablesOf({"60/1=Cat|Addition|900", "60/2=Ben|Addition|800", "60/3=Ann|Addition|700"});
    const QByteArray backupBytes = FameFile::format(backup);
    for (int kill = 1; kill <= Kills; ++kill) {
        FameFixture game;
        const QString path = game.folder.filePath("fame.dat");
        QVERIFY(game.writeFame(fullTables()));
        {
            std::optional<TakenPermissions> readOnly;
            if (noNewFile) {
                readOnly.emplace(game.folder.path(), QFileDevice::WriteOwner);
                QVERIFY(readOnly->taken());
                if (!readOnly->holds())
                    QSKIP("This user makes files in read-only folders");
            }
            TestProcess saver;
            saver.start(QStringLiteral(FAME_SAVER), {path});
            QVERIFY2(saver.waitForStarted(), qPrintable(saver.errorString()));
            for (qsizetype saved = 0; saved < kill % 3 + 1 && saver.state() == QProcess::Running;) {
                saver.waitForReadyRead(10000);
                saved += saver.readAll().count('\n');
            }
            QElapsedTimer moment;
            moment.start();
            while (moment.nsecsElapsed() < kill * 100'000) {
            }
            saver.kill();
            QVERIFY(saver.waitForFinished(10000));
        }

        FameFile::Tables expected = backup;
        switch (afterwards) {
        case Afterwards::BackupCopiedOver: {
            // As cp does: the file's own bytes written over, the same file.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(file.write(backupBytes), backupBytes.size());
            break;
        }
        case Afterwards::ReplacedByAProgram: {
            const QString other = game.folder.filePath("fame.dat.edited");
            QVERIFY(writeBytes(other, backupBytes));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(other, path));
            break;
        }
        case Afterwards::SavedThreeTimesByAnotherGame:
            for (const char* name : {"Dot", "Eve", "Fay"}) {
                game.ranOut(60, Operation::Addition, 9100 + name[0], name);
                HallOfFame(game.drill).addToFame();
            }
            expected = game.tables();
            QCOMPARE(expected[GameLength::Seconds60][2].name, QStringLiteral("Dot"));
            break;
        }
        game.platform.messages.clear();
        HallOfFame fame(game.drill);
        fame.loadFame();
        QCOMPARE(game.tables(), expected);
        game.ranOut(60, Operation::Addition, 9050, "Gus");
        fame.addToFame();
        QCOMPARE(game.platform.messages, QStringList());
        FameTable& sixty = expected[GameLength::Seconds60];
        const auto rank = std::find_if(sixty.begin(), sixty.end(), [](const FameEntry& entry) {
            return entry.score == QStringLiteral("None") || entry.score.toInt() < 9050;
        });
        QVERIFY(rank != sixty.end());
        std::move_backward(rank, sixty.end() - 1, sixty.end());
        *rank = {QStringLiteral("Gus"), QStringLiteral("Addition"), QStringLiteral("9050")};
        QCOMPARE(FameFile::load(path), expected);
        if (QTest::currentTestFailed())
            return;
    }
}

QTEST_GUILESS_MAIN(tst_FameClass)
#include "tst_fame_class.moc"
