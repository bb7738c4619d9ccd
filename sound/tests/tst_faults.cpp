// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetTurns.h"
#include "engine/fakes/GameInFolder.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"
#include "testing/ReplacedFile.h"
#include "testing/TestFiles.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using Replacement = DataFileReplacement::Replacement;

// soundset.dat under faults: replaced by a folder, by a very large file, by a file the game may
// not read, by a named pipe or by a link to an endless device. The game must tell the player what
// it could not save, go on, and leave the file whole.
class tst_SoundFaults : public QObject
{
    Q_OBJECT

private slots:
    void replacedFile_data();
    void replacedFile();
    void longPathWithinTheBound();
};

void tst_SoundFaults::replacedFile_data()
{
    ReplacedFile::addRows(SoundSetFile::FileName);
}

// The file replaced by something the game cannot use as it is: the game starts from its own sound
// settings, and its next save tells the player why it could not replace the file, which stays.
void tst_SoundFaults::replacedFile()
{
    QFETCH(Replacement, replacement);
    const QString file = SoundSetFile::FileName;

    // The game in a folder of its own, for the sound settings window.
    QTemporaryDir folder;
    GameInFolder game(folder.path());
    ReplacedFile replaced;
    // A path of 40 MB on the second line, or many lines of the first.
    replaced.make(replacement, file,
                  {"On\r\n", "On\r\n", SoundSetFile::format(longSoundSettings())});
    if (QTest::currentTestFailed())
        return;
    if (!replaced.holds())
        QSKIP("This process reads files without read permission");

    QElapsedTimer took;
    took.start();
    {
        QPointer<SoundSettingsWindow> window = new SoundSettingsWindow(game.state, game.platform);
        const SoundSettings defaults = GameSounds::defaults(GameSounds::folder());
        // A file larger than the game ever writes cannot be read whole: none of it is read.
        QVERIFY(!window->findChild<QCheckBox*>(QStringLiteral("chkSoundOnOff"))->isChecked());
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("txtCorrect"))->text(),
                 defaults.correctSound);
        window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        QTRY_VERIFY(window.isNull());
    }
    qInfo("Read and saved again in %lld ms", took.elapsed());
    replaced.unreadable.reset();

    if (ReplacedFile::standsInTheWay(replacement)) {
        replaced.checkStillStands(replacement, file, game.platform.messages);
        return;
    }
    // A file that could not be read holds what the window does not show: Done applies the
    // settings shown but leaves the file, and says so.
    replaced.checkKeptWhole(replacement, file, game.platform.messages,
                            QStringLiteral("The sound settings could not be saved: "));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(game.state.sounds.correctSound,
             GameSounds::defaults(GameSounds::folder()).correctSound);
}

// A path far beyond any the system takes, in a file within the read bound: the box shows as much
// of it as a line box holds, and stays quick to draw; Done saves what the window shows.
void tst_SoundFaults::longPathWithinTheBound()
{
    QTemporaryDir folder;
    GameInFolder game(folder.path());
    const QByteArray before = "On\r\n" + QByteArray(3 * 1000 * 1000, 'x') + "\r\n";
    QVERIFY(writeBytes(SoundSetFile::FileName, before));

    QElapsedTimer took;
    took.start();
    {
        QPointer<SoundSettingsWindow> window = new SoundSettingsWindow(game.state, game.platform);
        QVERIFY(window->findChild<QCheckBox*>(QStringLiteral("chkSoundOnOff"))->isChecked());
        QCOMPARE(window->findChild<QLineEdit*>(QStringLiteral("txtCorrect"))->text(),
                 QString(SoundSetFile::PathLength, u'x'));
        window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
        QTRY_VERIFY(window.isNull());
    }
    qInfo("Read and saved again in %lld ms", took.elapsed());

    QCOMPARE(game.platform.messages, QStringList());
    const QByteArray after = readBytes(SoundSetFile::FileName);
    QVERIFY(after.startsWith("On\r\n" + QByteArray(SoundSetFile::PathLength, 'x') + "\r\n"));
    QCOMPARE(linesOf(SoundSetFile::format(SoundSetFile::parse(after, {}))), linesOf(after));
}

QTEST_MAIN(tst_SoundFaults)
#include "tst_faults.moc"
