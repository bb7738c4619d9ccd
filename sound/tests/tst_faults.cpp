// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetTurns.h"
#include "engine/fakes/ScriptedPlayer.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"
#include "testing/NamedPipe.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// soundset.dat under faults: replaced by a folder, by a very large file, by a file the game may
// not read, by a named pipe or by a link to an endless device. The game must tell the player what
// it could not save, go on, and leave the file whole.
class tst_SoundFaults : public QObject
{
    Q_OBJECT

public:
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
    void replacedFile_data();
    void replacedFile();
};

namespace {

// The game in a folder of its own, made the current folder for its life, for the sound settings
// window.
struct Game : ScriptedPlayer
{
    explicit Game(const QString& folder) : previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~Game() { QDir::setCurrent(previousFolder); }

    QString previousFolder;
};

} // namespace

void tst_SoundFaults::replacedFile_data()
{
    QTest::addColumn<Replacement>("replacement");
    const QByteArray name = SoundSetFile::FileName.toLatin1();
    QTest::addRow("%s a folder", name.data()) << Replacement::Folder;
    QTest::addRow("%s 40 MB in one line", name.data()) << Replacement::LargeOneLine;
    QTest::addRow("%s 40 MB of lines", name.data()) << Replacement::LargeManyLines;
    QTest::addRow("%s without read permission", name.data()) << Replacement::Unreadable;
    QTest::addRow("%s a named pipe", name.data()) << Replacement::NamedPipe;
    QTest::addRow("%s a link to /dev/zero", name.data()) << Replacement::LinkToDevZero;
}

// The file replaced by something the game cannot use as it is: the game starts from its own sound
// settings, or from the lines it can read, and its next save either puts a whole file in place or
// tells the player why it could not.
void tst_SoundFaults::replacedFile()
{
    QFETCH(Replacement, replacement);
    constexpr qsizetype Large = 40 * 1024 * 1024;
    const QString file = SoundSetFile::FileName;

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
        // A path of 40 MB on the second line.
        before = QByteArray("On\r\n") + QByteArray(Large, 'x');
        QVERIFY(writeBytes(file, before));
        break;
    case Replacement::LargeManyLines: {
        const QByteArray line = "On\r\n";
        before = line.repeated(Large / line.size());
        QVERIFY(writeBytes(file, before));
        break;
    }
    case Replacement::Unreadable:
        before = SoundSetFile::format(longSoundSettings());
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
    {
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
    // The sound settings window shows what Done saves, so the file is saved as shown, also where
    // it could not be read.
    QCOMPARE(game.platform.messages, QStringList());
    QVERIFY(after != before);
    QCOMPARE(SoundSetFile::format(SoundSetFile::parse(after, {})), after);
}

QTEST_MAIN(tst_SoundFaults)
#include "tst_faults.moc"
