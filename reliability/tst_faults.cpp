// SPDX-License-Identifier: GPL-3.0-or-later

#include "fame/tests/FameTesting.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"
#include "sound/tests/SoundSetTurns.h"
#include "testing/FullDisk.h"
#include "testing/SmallFilesystem.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// The game's two files under faults that reach them both: a folder and files it may not write to,
// a disk that fills during a save, and a folder whose name is not valid UTF-8. The game must tell
// the player what it could not save, go on, and leave the files whole. Each file alone under
// faults is tested with its subsystem, in fame/tests and sound/tests.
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

private slots:
    void failedSavesLoseNothing_data();
    void failedSavesLoseNothing();
    void folderNameNotUtf8();
};

namespace {

const QString FameDat = QStringLiteral("fame.dat");

// The game in a folder of its own, made the current folder for its life: the drill, its Hall of
// Fame at the end of each timed game, and the sound settings window.
struct GameUnderFaults : FameGame
{
    using FameGame::FameGame;

    // Opens the sound settings window, sets the switch and clicks Done; the window closes.
    void saveSoundSettings(bool on)
    {
        QPointer<SoundSettingsWindow> window = new SoundSettingsWindow(state, platform);
        window->findChild<QCheckBox*>(QStringLiteral("chkSoundOnOff"))->setChecked(on);
        window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        QTRY_VERIFY(window.isNull());
    }
};

// The sound settings as they stand before a fault, longer than the 64 bytes that the write limit
// lets through.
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
// keeps what the player did in memory; once the fault is gone the next save goes through. On a
// full filesystem the files are rewritten in their own room.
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
    GameUnderFaults game(folder);
    const QByteArray oldFame = FameFile::format(tablesBeforeAFault());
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

    if (fault == Fault::FullFilesystem) {
        // No new file finds room, but each file's own room holds its new bytes: both are
        // rewritten in place, and nothing is left beside them.
        QCOMPARE(game.platform.messages, QStringList());
        FameFile::Tables expected = tablesBeforeAFault();
        std::move_backward(expected[GameLength::Seconds60].begin() + 2,
                           expected[GameLength::Seconds60].end() - 1,
                           expected[GameLength::Seconds60].end());
        expected[GameLength::Seconds60][2] = {QStringLiteral("Ann"), QStringLiteral("Addition"),
                                              QStringLiteral("640")};
        QCOMPARE(FameFile::parse(readBytes(FameDat)), expected);
        QVERIFY(SoundSetFile::parse(readBytes(SoundSetFile::FileName), {}).soundOn);
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), files);
        return;
    }

    QCOMPARE(game.platform.messages.size(), 2);
    QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: "),
             qPrintable(game.platform.messages[0]));
    QVERIFY2(game.platform.messages[1].startsWith("The sound settings could not be saved: "),
             qPrintable(game.platform.messages[1]));
    QCOMPARE(linesOf(readBytes(FameDat)), linesOf(oldFame));
    QCOMPARE(linesOf(readBytes(SoundSetFile::FileName)), linesOf(oldSound));
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), files);
    // The entry and the switch stand in memory for the rest of the run.
    QCOMPARE(game.state.fame[GameLength::Seconds60][2], (FameEntry{"Ann", "Addition", "640"}));
    QVERIFY(game.state.sounds.soundOn);

    // The game goes on, and saves again once it can.
    game.platform.messages.clear();
    game.playTimedGame(QStringLiteral("Cy"));
    game.saveSoundSettings(false);
    QCOMPARE(game.platform.messages, QStringList());
    // Ann's entry, never saved, gave way when the file was read again at the end of the game.
    FameFile::Tables expected = tablesBeforeAFault();
    expected[GameLength::Seconds60][2] = {QStringLiteral("Cy"), QStringLiteral("Addition"),
                                          QStringLiteral("640")};
    QCOMPARE(FameFile::parse(readBytes(FameDat)), expected);
    QVERIFY(!SoundSetFile::parse(readBytes(SoundSetFile::FileName), {}).soundOn);
}

// Paths are bytes: a game started in a folder whose name is not valid UTF-8 (0xE9 is the
// Windows-1252 and Latin-1 byte for "\u00e9") saves both files there.
void tst_Faults::folderNameNotUtf8()
{
    QTemporaryDir root;
    const QByteArray folder = QFile::encodeName(root.path()) + "/Jos\xe9";
    QCOMPARE(mkdir(folder.constData(), 0700), 0);
    // QTemporaryDir cannot remove a folder whose name is not valid UTF-8: it goes by its bytes.
    struct RemovedAtEnd
    {
        QByteArray folder;
        ~RemovedAtEnd()
        {
            if (DIR* entries = opendir(folder.constData())) {
                while (const dirent* entry = readdir(entries)) {
                    if (std::strcmp(entry->d_name, ".") != 0 &&
                        std::strcmp(entry->d_name, "..") != 0)
                        unlink((folder + '/' + entry->d_name).constData());
                }
                closedir(entries);
            }
            rmdir(folder.constData());
        }
    } removed{folder};
    char* previous = getcwd(nullptr, 0);
    QVERIFY(previous);
    QCOMPARE(chdir(folder.constData()), 0);
    QStringList messages;
    {
        GameUnderFaults game(QStringLiteral("."));
        QVERIFY(writeBytes(FameDat, FameFile::format(tablesBeforeAFault())));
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
    FameFile::Tables expected = tablesBeforeAFault();
    expected[GameLength::Seconds60][2] = {QStringLiteral("Ann"), QStringLiteral("Addition"),
                                          QStringLiteral("640")};
    QCOMPARE(FameFile::parse(fame), expected);
    QVERIFY(SoundSetFile::parse(sound, {}).soundOn);
}

QTEST_MAIN(tst_Faults)
#include "tst_faults.moc"
