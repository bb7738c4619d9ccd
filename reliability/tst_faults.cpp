// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetTurns.h"
#include "engine/fakes/ScriptedPlayer.h"
#include "fame/HallOfFame.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"
#include "testing/FullDisk.h"
#include "testing/KillWhileSaving.h"
#include "testing/NamedPipe.h"
#include "testing/SmallFilesystem.h"
#include "testing/TakenPermissions.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using Field = GameDisplay::Field;

// The game's two files under faults: a folder and files it may not write to, a disk that fills
// during a save, a process killed while saving, and each file replaced by a folder, by a very
// large file, by a file it may not read or by a named pipe. The game must tell the player what it
// could not save, go on, and leave the files whole.
class tst_Faults : public QObject
{
    Q_OBJECT

public:
    enum class Fault
    {
        ReadOnlyFolder,
        FullFilesystem,
        WriteLimit,
    };
    Q_ENUM(Fault)
    enum class Replacement
    {
        Folder,
        LargeOneLine,
        LargeManyLines,
        Unreadable,
        NamedPipe,
        LinkToDevZero,
    };
    Q_ENUM(Replacement)

private slots:
    void failedSavesLoseNothing_data();
    void failedSavesLoseNothing();
    void killedWhileSavingTheSoundSettings();
    void replacedFile_data();
    void replacedFile();
    void folderNameNotUtf8();
};

namespace {

const QString FameDat = QStringLiteral("fame.dat");

// The game in a folder of its own, made the current folder for its life: the drill, its Hall of
// Fame at the end of each timed game, and the sound settings window.
struct Game : ScriptedPlayer
{
    explicit Game(const QString& folder) : previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(folder);
        platform.onTimedGameEnded = [this] { fame.addToFame(); };
    }
    ~Game() { QDir::setCurrent(previousFolder); }

    QString previousFolder;
    HallOfFame fame{drill};

    // A 60-second addition game of 8 right and 2 wrong answers, then the minute runs out and the
    // player, asked for a name, gives this one.
    void playTimedGame(const QString& name)
    {
        platform.names = {name};
        QVERIFY(drill.startGame({GameLength::Seconds60, Operation::Addition, "0", "9"}));
        for (int n = 0; n < 10; ++n)
            answer(n < 8 ? rightAnswer() : rightAnswer() + u'1');
        for (int tick = 0; tick < 600; ++tick)
            drill.countdownTick();
        QCOMPARE(text(Field::Score), QStringLiteral("640"));
        QVERIFY(platform.log.contains(QStringLiteral("timedGameEnded")));
    }

    // Opens the sound settings window, sets the switch and clicks Done; the window closes.
    void saveSoundSettings(bool on)
    {
        QPointer<SoundSettingsWindow> window = new SoundSettingsWindow(state, platform);
        window->findChild<QCheckBox*>(QStringLiteral("chkSoundOnOff"))->setChecked(on);
        window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        QTRY_VERIFY(window.isNull());
    }
};

// The Hall of Fame and the sound settings as they stand before a fault.
FameFile::Tables oldTables()
{
    FameFile::Tables tables;
    tables[GameLength::Seconds60][0] = {QStringLiteral("Bo"), QStringLiteral("Subtraction"),
                                        QStringLiteral("2500")};
    tables[GameLength::Seconds60][1] = {QStringLiteral("Smith, Jo"), QStringLiteral("Division"),
                                        QStringLiteral("900")};
    tables[GameLength::Seconds300][0] = {QStringLiteral("Di"), QStringLiteral("Addition"),
                                         QStringLiteral("9000")};
    return tables;
}

// Longer than the 64 bytes that the write limit lets through.
SoundSettings oldSoundSettings()
{
    return longSoundSettings();
}

} // namespace

void tst_Faults::failedSavesLoseNothing_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("read-only folder and files") << Fault::ReadOnlyFolder;
    QTest::newRow("full filesystem") << Fault::FullFilesystem;
    QTest::newRow("writes failing past 64 bytes") << Fault::WriteLimit;
}

// A save that fails tells the player, leaves the old file whole and no stray file beside it, and
// keeps what the player did in memory; once the fault is gone the next save goes through.
void tst_Faults::failedSavesLoseNothing()
{
    QFETCH(Fault, fault);
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("game"));
    std::optional<SmallFilesystem> filesystem;
    if (fault == Fault::FullFilesystem) {
        filesystem.emplace(folder);
        if (!filesystem->mounted())
            QSKIP("This process may not mount a filesystem; the write-limit row fails the "
                  "writes instead");
    } else {
        QVERIFY(QDir().mkpath(folder));
    }
    Game game(folder);
    const QByteArray oldFame = FameFile::format(oldTables());
    const QByteArray oldSound = SoundSetFile::format(oldSoundSettings());
    QVERIFY(writeBytes(FameDat, oldFame));
    QVERIFY(writeBytes(SoundSetFile::FileName, oldSound));
    const QStringList files = QDir().entryList(QDir::Files | QDir::Hidden);

    {
        std::optional<TakenPermissions> readOnly;
        std::optional<FullDisk> writeLimit;
        switch (fault) {
        case Fault::ReadOnlyFolder:
            // A writable file in a read-only folder is rewritten in place: only read-only files
            // cannot be saved.
            readOnly.emplace(files + QStringList{folder}, QFile::WriteOwner);
            QVERIFY(readOnly->taken());
            if (!readOnly->holds())
                QSKIP("This process writes into read-only folders");
            break;
        case Fault::FullFilesystem:
            QVERIFY(filesystem->fill());
            break;
        case Fault::WriteLimit:
            writeLimit.emplace();
            break;
        }
        game.playTimedGame(QStringLiteral("Ann"));
        game.saveSoundSettings(true);
    }
    if (filesystem)
        QVERIFY(filesystem->makeRoom());

    QCOMPARE(game.platform.messages.size(), 2);
    QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: "),
             qPrintable(game.platform.messages[0]));
    QVERIFY2(game.platform.messages[1].startsWith("The sound settings could not be saved"),
             qPrintable(game.platform.messages[1]));
    QCOMPARE(linesOf(readBytes(FameDat)), linesOf(oldFame));
    QCOMPARE(readBytes(SoundSetFile::FileName), oldSound);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), files);
    // The entry and the switch stand in memory for the rest of the run.
    QCOMPARE(game.state.fame[GameLength::Seconds60][2], (FameEntry{"Ann", "Addition", "640"}));
    QCOMPARE(game.state.soundOnOff, QStringLiteral("On"));

    // The game goes on, and saves again once it can.
    game.platform.messages.clear();
    game.playTimedGame(QStringLiteral("Cy"));
    game.saveSoundSettings(false);
    QCOMPARE(game.platform.messages, QStringList());
    // Ann's entry, never saved, gave way when the file was read again at the end of the game.
    FameFile::Tables expected = oldTables();
    expected[GameLength::Seconds60][2] = {QStringLiteral("Cy"), QStringLiteral("Addition"),
                                          QStringLiteral("640")};
    QCOMPARE(FameFile::parse(readBytes(FameDat)), expected);
    QCOMPARE(SoundSetFile::parse(readBytes(SoundSetFile::FileName), {}).soundOnOff,
             QStringLiteral("Off"));
}

// A process that saves the sound settings without pause is killed at random moments, over and
// over; every time the file must hold all six lines of either what was there or what was being
// saved.
void tst_Faults::killedWhileSavingTheSoundSettings()
{
    constexpr int Kills = 300;
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    const QByteArray longer = SoundSetFile::format(longSoundSettings());
    const QByteArray shorter = SoundSetFile::format(shortSoundSettings());
    QVERIFY(writeBytes(path, longer));

    int longerFound = 0;
    killWhileSaving(
        QStringLiteral(SOUNDSET_SAVER), path, Kills, [&](int kill, const QByteArray& bytes) {
            QVERIFY2(
                bytes == longer || bytes == shorter,
                qPrintable(QStringLiteral("Kill %1 left %2 bytes").arg(kill).arg(bytes.size())));
            longerFound += bytes == longer;
        });
    qInfo("%d kills: the long settings found %d times, the short ones %d times", Kills, longerFound,
          Kills - longerFound);
    QVERIFY2(longerFound > 0 && longerFound < Kills,
             qPrintable(QStringLiteral("the long settings found %1 times of %2: a kill should land "
                                       "in each of the two saves at times")
                            .arg(longerFound)
                            .arg(Kills)));
}

void tst_Faults::replacedFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Replacement>("replacement");
    for (const QString& file : {FameDat, SoundSetFile::FileName}) {
        const QByteArray name = file.toLatin1();
        QTest::addRow("%s a folder", name.data()) << file << Replacement::Folder;
        QTest::addRow("%s 40 MB in one line", name.data()) << file << Replacement::LargeOneLine;
        QTest::addRow("%s 40 MB of lines", name.data()) << file << Replacement::LargeManyLines;
        QTest::addRow("%s without read permission", name.data()) << file << Replacement::Unreadable;
        QTest::addRow("%s a named pipe", name.data()) << file << Replacement::NamedPipe;
        QTest::addRow("%s a link to /dev/zero", name.data()) << file << Replacement::LinkToDevZero;
    }
}

// Each file replaced by something the game cannot use as it is: the game starts from free places
// or from its own sound settings, or from the lines it can read, and its next save either puts a
// whole file in place or tells the player why it could not.
void tst_Faults::replacedFile()
{
    QFETCH(QString, file);
    QFETCH(Replacement, replacement);
    constexpr qsizetype Large = 40 * 1024 * 1024;
    const bool fame = file == FameDat;

    QTemporaryDir folder;
    Game game(folder.path());
    std::optional<TakenPermissions> unreadable;
    std::optional<NamedPipe> pipe;
    QByteArray before;
    switch (replacement) {
    case Replacement::Folder:
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        break;
    case Replacement::LargeOneLine:
        // For the sound settings, a path of 40 MB on the second line.
        before = (fame ? QByteArray() : "On\r\n") + QByteArray(Large, 'x');
        QVERIFY(writeBytes(file, before));
        break;
    case Replacement::LargeManyLines: {
        const QByteArray line = fame ? "\"Ed\",\"Addition\",\"300\"\r\n" : "On\r\n";
        before = line.repeated(Large / line.size());
        QVERIFY(writeBytes(file, before));
        break;
    }
    case Replacement::Unreadable:
        before = fame ? FameFile::format(oldTables()) : SoundSetFile::format(longSoundSettings());
        QVERIFY(writeBytes(file, before));
        unreadable.emplace(file, QFile::ReadOwner);
        QVERIFY(unreadable->taken());
        if (!unreadable->holds())
            QSKIP("This process reads files without read permission");
        break;
    case Replacement::NamedPipe:
        pipe.emplace(file);
        QVERIFY(pipe->made());
        break;
    case Replacement::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        break;
    }

    QElapsedTimer took;
    took.start();
    if (fame) {
        game.fame.loadFame();
        const FameEntry seen = replacement == Replacement::LargeManyLines
                                   ? FameEntry{"Ed", "Addition", "300"}
                                   : FameEntry::freePlace();
        for (const FameTable& table : game.state.fame)
            for (const FameEntry& entry : table)
                QCOMPARE(entry, seen);
        game.playTimedGame(QStringLiteral("Ann"));
    } else {
        QPointer<SoundSettingsWindow> window = new SoundSettingsWindow(game.state, game.platform);
        const SoundSettings defaults = GameSounds::defaults(GameSounds::folder());
        const bool on =
            replacement == Replacement::LargeOneLine || replacement == Replacement::LargeManyLines;
        QCOMPARE(window->findChild<QCheckBox*>(QStringLiteral("chkSoundOnOff"))->isChecked(), on);
        const QString correct = window->findChild<QLineEdit*>(QStringLiteral("txtCorrect"))->text();
        // A path far beyond any the system takes: the box shows as much of it as a line box
        // holds, and stays quick to draw.
        if (replacement == Replacement::LargeOneLine)
            QVERIFY(!correct.isEmpty() && correct == QString(correct.size(), u'x'));
        else if (replacement == Replacement::LargeManyLines)
            QCOMPARE(correct, QStringLiteral("On"));
        else
            QCOMPARE(correct, defaults.correctSound);
        window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        QTRY_VERIFY(window.isNull());
    }
    qInfo("Read and saved again in %lld ms", took.elapsed());
    unreadable.reset();

    // A named pipe is never read as a file, nor replaced: the player is told on saving.
    if (replacement == Replacement::NamedPipe) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].contains("could not be saved"),
                 qPrintable(game.platform.messages[0]));
        QVERIFY(pipe->stands());
        return;
    }
    // Nor is an endless device, nor replaced.
    if (replacement == Replacement::LinkToDevZero) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].contains("could not be saved"),
                 qPrintable(game.platform.messages[0]));
        QCOMPARE(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
        return;
    }
    if (replacement == Replacement::Folder) {
        QCOMPARE(game.platform.messages.size(), 1);
        qInfo("Told: %s", qPrintable(game.platform.messages[0]));
        QVERIFY(QFileInfo(file).isDir() && QFileInfo::exists(file + QStringLiteral("/inside")));
        return;
    }
    const QByteArray after = readBytes(file);
    // Entries the game could not read stay where they are; the sound settings window shows what
    // Done saves, so its file is saved as shown.
    if (fame && replacement == Replacement::Unreadable) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: "),
                 qPrintable(game.platform.messages[0]));
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(game.platform.messages, QStringList());
    QVERIFY(after != before);
    if (fame)
        QCOMPARE(FameFile::format(FameFile::parse(after)), after);
    else
        QCOMPARE(SoundSetFile::format(SoundSetFile::parse(after, {})), after);
}

// Paths are bytes: a game started in a folder whose name is not valid UTF-8 (0xE9 is the
// Windows-1252 and Latin-1 byte for "\u00e9") saves both files there.
void tst_Faults::folderNameNotUtf8()
{
    QTemporaryDir root;
    const QByteArray folder = QFile::encodeName(root.path()) + "/Jos\xe9";
    QCOMPARE(mkdir(folder.constData(), 0700), 0);
    char* previous = getcwd(nullptr, 0);
    QVERIFY(previous);
    QCOMPARE(chdir(folder.constData()), 0);
    QStringList messages;
    {
        Game game(QStringLiteral("."));
        QVERIFY(writeBytes(FameDat, FameFile::format(oldTables())));
        QVERIFY(writeBytes(SoundSetFile::FileName, SoundSetFile::format(longSoundSettings())));
        game.playTimedGame(QStringLiteral("Ann"));
        game.saveSoundSettings(true);
        messages = game.platform.messages;
    }
    const QByteArray fame = readBytes(FameDat);
    const QByteArray sound = readBytes(SoundSetFile::FileName);
    QCOMPARE(chdir(previous), 0);
    std::free(previous);

    QCOMPARE(messages, QStringList());
    FameFile::Tables expected = oldTables();
    expected[GameLength::Seconds60][2] = {QStringLiteral("Ann"), QStringLiteral("Addition"),
                                          QStringLiteral("640")};
    QCOMPARE(FameFile::parse(fame), expected);
    QCOMPARE(SoundSetFile::parse(sound, {}).soundOnOff, QStringLiteral("On"));
}

QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"
