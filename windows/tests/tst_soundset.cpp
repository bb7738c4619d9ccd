// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"
#include "sound/GameSounds.h"
#include "sound/SoundSettingsWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The sound settings as the main window uses them: read at start-up into the sounds the game
// plays, shown by the window the menu opens first, and read afresh once Done or Cancel has closed
// that window.
class tst_SoundSet : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again for each data row, so no row sees a
    // file or window left by another.
    void init();
    void startUpLoadsTheSounds_data();
    void startUpLoadsTheSounds();
    void menuFirstShowsWhatStartUpRead();
    void afterDoneOrCancelTheMenuReadsTheFileAgain_data();
    void afterDoneOrCancelTheMenuReadsTheFileAgain();

private:
    void writeFile(const QByteArray& bytes);
    // Searches the main window's children on each call, so it gives null until a settings window
    // exists; shownCorrect() dereferences the result and needs that window open.
    SoundSettingsWindow* soundSet() const
    {
        return m_game->window.findChild<SoundSettingsWindow*>();
    }
    QString shownCorrect() const
    {
        return soundSet()->findChild<QLineEdit*>(QStringLiteral("txtCorrect"))->text();
    }

    // Declared before m_game so that it is destroyed after it: the folder outlives the game that
    // runs in it.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<WindowFixture> m_game;
};

void tst_SoundSet::init()
{
    // The old game has to go first, because replacing m_folder deletes the directory it was
    // running in.
    m_game.reset();
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void tst_SoundSet::writeFile(const QByteArray& bytes)
{
    // The relative name resolves in the folder init() made current. WriteOnly truncates, so a
    // second call replaces the whole file, and the destructor closes it before the caller goes on
    // to read it.
    QFile file(QStringLiteral("soundset.dat"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void tst_SoundSet::startUpLoadsTheSounds_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("onOff");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("perfect");
    const SoundSettings game = GameSounds::defaults(GameSounds::folder());
    // The second line becomes correctSound and the sixth sound100.
    QTest::newRow("saved") << QByteArray("On\r\nright.wav\r\nwrong.wav\r\nb\r\no\r\nall.wav\r\n")
                           << "On"
                           << "right.wav"
                           << "all.wav";
    // A null array means no file is written at all, so both sounds must come from the defaults.
    QTest::newRow("first run") << QByteArray() << "Off" << game.correctSound << game.sound100;
    // Lower-case "on" counts as off, yet the line after it is still used; the file ends there, so
    // sound100 falls back to its default.
    QTest::newRow("a switch neither On nor Off") << QByteArray("on\r\nright.wav\r\n") << "Off"
                                                 << "right.wav" << game.sound100;
}

void tst_SoundSet::startUpLoadsTheSounds()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, onOff);
    QFETCH(QString, correct);
    QFETCH(QString, perfect);
    if (!file.isNull())
        writeFile(file);
    m_game = std::make_unique<WindowFixture>();

    QCOMPARE(m_game->state.sounds.soundOn, onOff == QStringLiteral("On"));
    QCOMPARE(m_game->state.sounds.correctSound, correct);
    QCOMPARE(m_game->state.sounds.sound100, perfect);
    QVERIFY2(!soundSet(), "no window is made to read the file");
}

void tst_SoundSet::menuFirstShowsWhatStartUpRead()
{
    writeFile("On\r\nright.wav\r\n");
    m_game = std::make_unique<WindowFixture>();
    // Changed after start-up, so right.wav in the window can only come from the earlier read.
    writeFile("Off\r\nchanged.wav\r\n");

    m_game->choose("mnuSoundSet");
    QVERIFY(soundSet()->isVisible());
    QCOMPARE(shownCorrect(), QStringLiteral("right.wav"));
    // Choosing the menu again while the window is open must not create a second one.
    m_game->choose("mnuSoundSet");
    QCOMPARE(m_game->window.findChildren<SoundSettingsWindow*>().size(), 1);
}

void tst_SoundSet::afterDoneOrCancelTheMenuReadsTheFileAgain_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("Done") << "cmdDone";
    QTest::newRow("Cancel") << "cmdCancel";
}

void tst_SoundSet::afterDoneOrCancelTheMenuReadsTheFileAgain()
{
    QFETCH(QString, button);
    writeFile("On\r\nright.wav\r\n");
    m_game = std::make_unique<WindowFixture>();
    m_game->choose("mnuSoundSet");
    const QPointer<SoundSettingsWindow> first = soundSet();
    first->findChild<QPushButton*>(button)->click();
    // Waits with the event loop running until the window is deleted, not just hidden; otherwise
    // soundSet() below could still find the old one.
    QTRY_VERIFY(first.isNull());

    writeFile("On\r\nchanged.wav\r\n");
    m_game->choose("mnuSoundSet");
    QVERIFY(soundSet());
    QVERIFY(soundSet()->isVisible());
    QCOMPARE(shownCorrect(), QStringLiteral("changed.wav"));
}

QTEST_MAIN(tst_SoundSet)
#include "tst_soundset.moc"
