// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSettingsTesting.h"
#include "engine/Drill.h"
#include "engine/fakes/FakePlatform.h"
#include "forms/testing/Accessibility.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"
#include "testing/FileLines.h"
#include "testing/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// The sound settings window offscreen, in a folder of the test's own, with the rules of the game
// on a scripted platform to show which sounds play.
class tst_SoundSettingsWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests in the order declared here, except for these two and
    // the _data slots. init() and cleanup() run around every row of a data table, so each row
    // starts with an empty folder and no window.
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void window();
    void loadsTheFile_data();
    void loadsTheFile();
    void doneSavesAndAppliesAtOnce();
    void doneWaitsForTheLockWithTheWindowPainting_data();
    void doneWaitsForTheLockWithTheWindowPainting();
    void doneKeepsEveryByteOfAPath();
    void doneWritesOffAfterALowerCaseOn();
    void doneKeepsTheBytesOfAnEightBitFile();
    void leavingWithoutDoneDropsTheEdits_data();
    void leavingWithoutDoneDropsTheEdits();
    void keepsWhatItHoldsWhileItExists();
    void noKeyClosesIt_data();
    void noKeyClosesIt();
    void enterPressesTheButtonWithTheFocus_data();
    void enterPressesTheButtonWithTheFocus();
    void switchTurnedThroughTheToggleAction_data();
    void switchTurnedThroughTheToggleAction();
    void failedSaveTellsThePlayerAndStillApplies();

private:
    SoundSettingsWindow* open();
    // The window must exist and hold a line edit of this name: findChild() gives null for a wrong
    // name, and the result is used unchecked. The same goes for checked() and click().
    QString text(const char* box) const { return m_window->findChild<QLineEdit*>(box)->text(); }
    bool checked() const { return m_window->findChild<QCheckBox*>("chkSoundOnOff")->isChecked(); }
    void click(const char* button);
    void closeAndWait();
    // Plays the correct answer's sound as the rules do; the paths the platform was asked for.
    QStringList playCorrect();

    std::unique_ptr<QTemporaryDir> m_folder;
    GameState m_state;
    GameDisplay m_display;
    FakePlatform m_platform;
    // Built from the three members above, so it has to be declared after them: members are
    // initialised in the order of their declaration.
    Drill m_drill{m_state, m_display, m_platform};
    // The window deletes itself once closed, and a QPointer then turns null. closeAndWait() and
    // cleanup() depend on that; a plain pointer would dangle.
    QPointer<SoundSettingsWindow> m_window;
};

namespace {

// What the window shows where the file lacks a line.
SoundSettings gameDefaults()
{
    return GameSounds::defaults(GameSounds::folder());
}

// A whole file as Done writes it after reading a file of these lines.
QByteArray savedFile(const QList<QByteArray>& lines)
{
    return wholeFile(fileOfLines(lines), gameDefaults());
}

// The switch comes first, then the paths for a correct answer, a wrong one, a bad score, an OK
// score and 100. Tests that need another switch replace the text before the first '\r' and keep
// the rest.
const QByteArray Saved =
    savedFile({"On", "right.wav", "wrong.wav", "bad.wav", "ok.wav", "100.wav"});

// The name is relative, so this reads from the current folder, which init() has set to the test's
// own.
QByteArray fileNow()
{
    return readBytes(SoundSetFile::FileName);
}

// The place in twips that the window's tables give the control of this name.
QRect placeOf(const char* name)
{
    const auto twips = [](const Controls::Twips& place) {
        return QRect(place.left, place.top, place.width, place.height);
    };
    for (const SoundSettingsWindow::PathBox& row : SoundSettingsWindow::PathBoxes) {
        if (qstrcmp(row.name, name) == 0)
            return twips(row.place);
        if (qstrcmp(row.labelName, name) == 0)
            return twips(row.labelPlace);
    }
    for (const SoundSettingsWindow::SwitchBox& row : SoundSettingsWindow::SwitchBoxes) {
        if (qstrcmp(row.name, name) == 0)
            return twips(row.place);
    }
    for (const SoundSettingsWindow::Button& row : SoundSettingsWindow::Buttons) {
        if (qstrcmp(row.name, name) == 0)
            return twips(row.place);
    }
    qFatal("The window's tables have no control %s", name);
}

} // namespace

void tst_SoundSettingsWindow::init()
{
    // Replacing the pointer also removes the folder of the test before, with whatever it had
    // saved.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    m_state.sounds = {};
    // Assigned in place, as is the state above, because m_drill was built once on these very
    // objects and keeps using them. The assignment drops the sounds, messages and painting count
    // of the test before, and also its onKeepPainting hook, which refers to local variables of a
    // function that has ended.
    m_platform = FakePlatform();
}

void tst_SoundSettingsWindow::cleanup()
{
    // Does nothing when the window has already deleted itself, since m_window is null by then.
    delete m_window;
}

// The window reads the sound file while it is constructed, so a test has to write the file before
// calling this. The window is not shown, and the shared state stays as it was until updateSound()
// or Done.
SoundSettingsWindow* tst_SoundSettingsWindow::open()
{
    m_window = new SoundSettingsWindow(m_state, m_platform);
    return m_window;
}

void tst_SoundSettingsWindow::click(const char* button)
{
    QTest::mouseClick(m_window->findChild<QPushButton*>(button), Qt::LeftButton);
}

void tst_SoundSettingsWindow::closeAndWait()
{
    // WA_DeleteOnClose deletes the window from the event loop, not inside close(). The macro keeps
    // processing events until the pointer is null, and fails the test if that takes too long.
    QTRY_VERIFY(m_window.isNull());
}

QStringList tst_SoundSettingsWindow::playCorrect()
{
    // Cleared first, so that the list returned holds this one sound or nothing. The path comes
    // from the shared state, not from the window's boxes: the result shows what has been applied,
    // not what is merely typed in.
    m_platform.played.clear();
    m_state.nextSound = m_state.sounds.correctSound;
    m_drill.playSound();
    return m_platform.played;
}

void tst_SoundSettingsWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    // The only place written out in numbers. The other rows take theirs from the window's own
    // tables, so they check that the controls follow the tables, not which numbers the tables
    // hold.
    QTest::newRow("lblDirections")
        << "lblDirections" << QRect(120, 120, 5775, 255)
        << "Type in the complete path of the wave file you would like to play at each event.";
    QTest::newRow("lblCorrect") << "lblCorrect" << placeOf("lblCorrect") << "Correct Problems:";
    QTest::newRow("txtCorrect") << "txtCorrect" << placeOf("txtCorrect") << "";
    QTest::newRow("lblIncorrect") << "lblIncorrect" << placeOf("lblIncorrect")
                                  << "Incorrect Problems:";
    QTest::newRow("txtIncorrect") << "txtIncorrect" << placeOf("txtIncorrect") << "";
    QTest::newRow("lblBad") << "lblBad" << placeOf("lblBad") << "Bad Score:";
    QTest::newRow("txtBad") << "txtBad" << placeOf("txtBad") << "";
    QTest::newRow("lblOK") << "lblOK" << placeOf("lblOK") << "O.K. Score:";
    QTest::newRow("txtOK") << "txtOK" << placeOf("txtOK") << "";
    QTest::newRow("lbl100") << "lbl100" << placeOf("lbl100") << "100 Precent:";
    QTest::newRow("txt100") << "txt100" << placeOf("txt100") << "";
    QTest::newRow("chkSoundOnOff") << "chkSoundOnOff" << placeOf("chkSoundOnOff") << "Sound On/Off";
    // The ampersand marks the letter that works with Alt. It is part of the text property, so the
    // expected caption has it too.
    QTest::newRow("cmdCancel") << "cmdCancel" << placeOf("cmdCancel") << "&Cancel";
    QTest::newRow("cmdDone") << "cmdDone" << placeOf("cmdDone") << "&Done";
}

void tst_SoundSettingsWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    // Every path empty.
    QVERIFY(writeBytes(SoundSetFile::FileName, wholeFile(fileOfLines({"Off"}), SoundSettings())));
    QWidget* control = open()->findChild<QWidget*>(name);
    QVERIFY(control);
    // The tables count in twips, the widgets in pixels, at 15 twips to a pixel: the directions at
    // (120, 120), 5775 by 255, must stand at (8, 8), 385 by 17. The division drops any remainder.
    QCOMPARE(control->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    // Read as a property because labels, line edits, check boxes and buttons all have one called
    // "text" but share no class that declares it. For the path boxes it is the content, empty
    // here.
    QCOMPARE(control->property("text").toString(), caption);
    if (auto* label = qobject_cast<QLabel*>(control))
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(caption) <= label->width(),
                 "the caption is cut off");
    // In a dialog, a default or auto-default button is pressed by Enter typed in another control.
    // With both off, Enter in a path box cannot save or cancel; noKeyClosesIt() tries the keys
    // themselves.
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void tst_SoundSettingsWindow::window()
{
    // Over a main window with an icon, as in the game.
    QWidget main;
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    main.setWindowIcon(icon);
    // The window is a child of main here, so main deletes it on leaving this function, and
    // cleanup() finds m_window null.
    m_window = new SoundSettingsWindow(m_state, m_platform, &main);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sound Settings"));
    QCOMPARE(m_window->size(), QSize(396, 273));
    // Equal limits mean that the player cannot resize the window.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->pos(), QPoint(181, 137));
    QVERIFY(m_window->isWindow());
    QVERIFY(!m_window->isVisible());
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_window->testAttribute(Qt::WA_DeleteOnClose));
    // A widget that has set no icon answers with its parent's. The red icon on main makes sure
    // that this fails if the window merely inherits.
    QVERIFY(m_window->windowIcon().isNull());

    QStringList order;
    QWidget* widget = m_window->findChild<QLineEdit*>("txtCorrect");
    const std::size_t tabStops = std::size(SoundSettingsWindow::PathBoxes) +
                                 std::size(SoundSettingsWindow::SwitchBoxes) +
                                 std::size(SoundSettingsWindow::Buttons);
    // The focus chain is a ring that also runs through widgets Tab passes over, such as labels,
    // and the inner loop skips those. Counting the stops from the tables ends the walk after one
    // round, at eight names.
    for (std::size_t i = 0; i < tabStops; ++i, widget = widget->nextInFocusChain()) {
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QCOMPARE(order, QStringList({"txtCorrect", "txtIncorrect", "txtBad", "txtOK", "txt100",
                                 "chkSoundOnOff", "cmdCancel", "cmdDone"}));
}

void tst_SoundSettingsWindow::loadsTheFile_data()
{
    const SoundSettings game = gameDefaults();
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SoundSettings>("shown");
    QTest::newRow("six lines") << Saved
                               << settingsOfLines({"On", "right.wav", "wrong.wav", "bad.wav",
                                                   "ok.wav", "100.wav"},
                                                  game);
    QTest::newRow("off") << fileOfLines({"Off", "a", "b", "c", "d", "e"})
                         << settingsOfLines({"Off", "a", "b", "c", "d", "e"}, game);
    // Only the exact spelling "On" turns the switch on; the paths are read all the same.
    QTest::newRow("on in lower case") << fileOfLines({"on", "a", "b", "c", "d", "e"})
                                      << settingsOfLines({"Off", "a", "b", "c", "d", "e"}, game);
    // A null array, as opposed to an empty one, tells the test to write no file at all.
    QTest::newRow("no file") << QByteArray() << game;
    // Bare line feeds end lines as well, and the four paths that the file lacks come from the
    // game's defaults.
    QTest::newRow("two lines") << fileOfLines({"On", "mine.wav"}, "\n")
                               << settingsOfLines({"On", "mine.wav"}, game);
}

void tst_SoundSettingsWindow::loadsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(SoundSettings, shown);
    if (!file.isNull())
        QVERIFY(writeBytes(SoundSetFile::FileName, file));
    open();
    // The outer parentheses are needed: braces do not keep the preprocessor from splitting the
    // macro's arguments at the commas inside.
    QCOMPARE((SoundSettings{.soundOn = checked(),
                            .correctSound = text("txtCorrect"),
                            .wrongSound = text("txtIncorrect"),
                            .badSound = text("txtBad"),
                            .okSound = text("txtOK"),
                            .sound100 = text("txt100")}),
             shown);
    // The comparison above takes its expected values from the same defaults the window uses, so
    // these two lines check something about the defaults themselves.
    if (file.isNull()) {
        QVERIFY(QDir::isAbsolutePath(text("txtCorrect")));
        QVERIFY(text("txt100").endsWith(QStringLiteral("/perfect.wav")));
    }
    // Loading alone changes neither the shared state nor the file.
    QCOMPARE(m_state.sounds, SoundSettings());
    QCOMPARE(linesOf(fileNow()), linesOf(file));
}

void tst_SoundSettingsWindow::doneSavesAndAppliesAtOnce()
{
    QVERIFY(writeBytes(SoundSetFile::FileName, Saved));
    // updateSound() puts the loaded settings into the shared state, which gives the test a known
    // sound to change: right.wav plays before Done, and after it nothing does.
    open()->updateSound();
    QCOMPARE(playCorrect(), QStringList{"right.wav"});

    m_window->show();
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(false);
    m_window->findChild<QLineEdit*>("txtCorrect")->setText("chime.wav");
    click("cmdDone");

    QCOMPARE(linesOf(fileNow()),
             linesOf(savedFile({"Off", "chime.wav", "wrong.wav", "bad.wav", "ok.wav", "100.wav"})));
    QVERIFY(!m_state.sounds.soundOn);
    QCOMPARE(m_state.sounds.correctSound, QStringLiteral("chime.wav"));
    // The new path is in place but the switch is off, so the rules ask the platform for no sound.
    QCOMPARE(playCorrect(), QStringList());
    QVERIFY(m_platform.messages.isEmpty());
    closeAndWait();
}

void tst_SoundSettingsWindow::doneKeepsEveryByteOfAPath()
{
    // Each path line holds something that a trimming or quoting reader would damage: spaces at
    // both ends with quotes and a comma inside, a lone comma, a pair of quotes, and two spaces.
    // All must come back as they are, the quotes not stripped and the blank path not replaced.
    const QByteArray file =
        QStringLiteral("On\r\n C:\\My Waves\\\"yes\", it's \u00e9t\u00e9.wav \r\n"
                       ",\r\n\"\"\r\n  \r\nlast.wav\r\n")
            .toLocal8Bit();
    QVERIFY(writeBytes(SoundSetFile::FileName, file));
    open();
    click("cmdDone");
    QCOMPARE(linesOf(fileNow()), linesOf(wholeFile(file, gameDefaults())));
    QCOMPARE(m_state.sounds.correctSound,
             QStringLiteral(" C:\\My Waves\\\"yes\", it's \u00e9t\u00e9.wav "));
}

// "on" is not "On": the box stays unchecked, and Done saves what it shows.
void tst_SoundSettingsWindow::doneWritesOffAfterALowerCaseOn()
{
    QVERIFY(writeBytes(SoundSetFile::FileName, fileOfLines({"on", "a", "b", "c", "d", "e"})));
    open();
    QVERIFY(!checked());
    click("cmdDone");
    QCOMPARE(linesOf(fileNow()), linesOf(savedFile({"Off", "a", "b", "c", "d", "e"})));
    QVERIFY(!m_state.sounds.soundOn);
}

// A file written in an 8-bit code page (0xE9 is "\u00e9" in Windows-1252): the path shows its
// letters, and Done writes every byte back as it was.
void tst_SoundSettingsWindow::doneKeepsTheBytesOfAnEightBitFile()
{
    const QByteArray file = readBytes(QStringLiteral(":/fixtures/eight-bit.dat"));
    QVERIFY(!file.isEmpty());
    QVERIFY(writeBytes(SoundSetFile::FileName, file));
    open();
    QCOMPARE(text("txtCorrect"), u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_s);
    click("cmdDone");
    // Encoding the shown text afresh would not do: in a UTF-8 locale the single byte 0xE9 would
    // come back as the two bytes 0xC3 0xA9, and this comparison would fail.
    QCOMPARE(linesOf(fileNow()), linesOf(wholeFile(file, gameDefaults())));
    QCOMPARE(m_state.sounds.correctSound, u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_s);
}

void tst_SoundSettingsWindow::leavingWithoutDoneDropsTheEdits_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("the close box") << true;
}

void tst_SoundSettingsWindow::leavingWithoutDoneDropsTheEdits()
{
    QFETCH(bool, closeBox);
    QVERIFY(writeBytes(SoundSetFile::FileName, Saved));
    open()->updateSound();
    m_window->show();
    m_window->findChild<QLineEdit*>("txtCorrect")->setText("edited.wav");
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(false);
    if (closeBox)
        m_window->close();
    else
        click("cmdCancel");
    // The old window has to be gone before open() below, which points m_window at a new one and
    // would lose track of it.
    closeAndWait();

    QCOMPARE(linesOf(fileNow()), linesOf(Saved));
    QCOMPARE(playCorrect(), QStringList{"right.wav"});
    // A second window reads the file again, so it shows whether the edits were really dropped or
    // had reached the disk.
    open();
    QCOMPARE(text("txtCorrect"), QStringLiteral("right.wav"));
    QVERIFY(checked());
}

void tst_SoundSettingsWindow::keepsWhatItHoldsWhileItExists()
{
    QVERIFY(writeBytes(SoundSetFile::FileName, Saved));
    open()->updateSound();
    // Changed behind the open window's back. Showing the window must not read the file again, or
    // the player's unsaved edits could be overwritten.
    QVERIFY(writeBytes(SoundSetFile::FileName, "Off\r\nelse.wav\r\n"));
    m_window->show();
    QCOMPARE(text("txtCorrect"), QStringLiteral("right.wav"));
    QVERIFY(checked());
}

void tst_SoundSettingsWindow::noKeyClosesIt_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("Enter in a path") << "txtCorrect" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter in a path") << "txt100" << int(Qt::Key_Enter);
    QTest::newRow("Escape in a path") << "txtBad" << int(Qt::Key_Escape);
    QTest::newRow("Escape on Done") << "cmdDone" << int(Qt::Key_Escape);
    QTest::newRow("Escape on the switch") << "chkSoundOnOff" << int(Qt::Key_Escape);
    QTest::newRow("Enter on the switch") << "chkSoundOnOff" << int(Qt::Key_Return);
}

void tst_SoundSettingsWindow::noKeyClosesIt()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QVERIFY(writeBytes(SoundSetFile::FileName, Saved));
    open()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // An edit that is never saved: if a key did press Done, the file would differ from Saved at
    // the end.
    m_window->findChild<QLineEdit*>("txtOK")->setText("edited.wav");
    QTest::keyClick(m_window->findChild<QWidget*>(focus), Qt::Key(key));
    // A closed window would only be waiting for its deletion, so the pending deletions are carried
    // out here. Without this, the check of m_window below could pass for a window about to go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window);
    QVERIFY(m_window->isVisible());
    QCOMPARE(linesOf(fileNow()), linesOf(Saved));
}

void tst_SoundSettingsWindow::enterPressesTheButtonWithTheFocus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Enter on Done") << "cmdDone" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on Done") << "cmdDone" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << false;
}

void tst_SoundSettingsWindow::enterPressesTheButtonWithTheFocus()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, saves);
    QVERIFY(writeBytes(SoundSetFile::FileName, Saved));
    open()->show();
    // Being exposed is not enough here: setFocus() gives a control the keyboard focus only once
    // its window is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->findChild<QLineEdit*>("txtOK")->setText("edited.wav");
    auto* target = m_window->findChild<QWidget*>(button);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    closeAndWait();
    // Saved is constant and replace() works in place, hence the copy. Cancel must leave the file
    // as it was.
    QCOMPARE(linesOf(fileNow()),
             linesOf(saves ? QByteArray(Saved).replace("ok.wav", "edited.wav") : Saved));
    // updateSound() is not called in this test, so after Cancel the shared state still has the
    // empty path that init() gave it.
    QCOMPARE(m_state.sounds.okSound, saves ? QStringLiteral("edited.wav") : QString());
}

void tst_SoundSettingsWindow::switchTurnedThroughTheToggleAction_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("off to on") << QByteArray("Off") << QByteArray("On");
    QTest::newRow("on to off") << QByteArray("On") << QByteArray("Off");
}

// An assistive technology turns the switch with its toggle action, which clicks nothing: Done
// still saves and applies what the switch shows.
void tst_SoundSettingsWindow::switchTurnedThroughTheToggleAction()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, written);
    // The chosen switch followed by everything from the first '\r' on: "Off" gives
    // "Off\r\nright.wav" and so on, and "On" gives Saved itself.
    QVERIFY(writeBytes(SoundSetFile::FileName, firstLine + Saved.mid(Saved.indexOf('\r'))));
    open()->show();
    QVERIFY(toggle(m_window->findChild<QCheckBox*>("chkSoundOnOff")));
    QCOMPARE(checked(), written == "On");
    click("cmdDone");
    QCOMPARE(linesOf(fileNow()), linesOf(written + Saved.mid(Saved.indexOf('\r'))));
    QCOMPARE(m_state.sounds.soundOn, written == "On");
    closeAndWait();
}

void tst_SoundSettingsWindow::failedSaveTellsThePlayerAndStillApplies()
{
    // A folder of the file's name stands where the file would go.
    QVERIFY(QDir().mkdir(SoundSetFile::FileName));
    open()->show();
    // Set outright, so that the checks below do not depend on how the switch stands when no file
    // can be read.
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(true);
    click("cmdDone");

    QCOMPARE(m_platform.messages.size(), 1);
    const QString& told = m_platform.messages.first();
    // Only the two ends are compared, because the reason in between comes from the failed save and
    // is not fixed by this test.
    QVERIFY2(told.startsWith(QStringLiteral("The sound settings could not be saved: ")) &&
                 told.endsWith(QStringLiteral(". They apply until the game is closed, and the "
                                              "file soundset.dat is left as it was.")),
             qPrintable(told));
    QVERIFY(QFileInfo(SoundSetFile::FileName).isDir());
    QVERIFY(m_state.sounds.soundOn);
    // With no readable file the window showed the game's defaults, and Done applied those although
    // it could not write them.
    QCOMPARE(playCorrect(), QStringList{GameSounds::defaults(GameSounds::folder()).correctSound});
    closeAndWait();
}

void tst_SoundSettingsWindow::doneWaitsForTheLockWithTheWindowPainting_data()
{
    QTest::addColumn<bool>("letGo");
    QTest::newRow("kept locked") << false;
    QTest::newRow("let go meanwhile") << true;
}

// Another program holds the file's lock: Done waits for it with the windows painting, saves
// when it lets go in time, and otherwise says why and leaves the file as it was.
void tst_SoundSettingsWindow::doneWaitsForTheLockWithTheWindowPainting()
{
    using namespace std::chrono_literals;
    QFETCH(bool, letGo);
    QVERIFY(writeBytes(SoundSetFile::FileName, Saved));
    // The colons are needed: plain open() would find this class's own member. Reading access is
    // enough for flock(), which does not ask for a descriptor open for writing.
    int other = ::open(QFile::encodeName(m_folder->filePath(SoundSetFile::FileName)).constData(),
                       O_RDONLY | O_CLOEXEC);
    QVERIFY(other >= 0);
    // Closes the descriptor, and with it the lock, even when a check ends the test early. The
    // value -1 says that the hook below has closed it already, since a second close could hit an
    // unrelated descriptor given the same number.
    const auto closeOther = qScopeGuard([&] {
        if (other >= 0)
            close(other);
    });
    // Runs inside Done's wait, in the same thread, so the lock can be let go while click() has not
    // yet returned. Closing the only descriptor of this opening releases the lock.
    m_platform.onKeepPainting = [&] {
        if (letGo && m_platform.paintings == 3) {
            close(other);
            other = -1;
        }
    };
    open()->show();
    // Where the lock is never let go, the wait runs its full length, so it is cut to 300 ms to
    // keep the test short.
    m_window->setLongestWait(letGo ? DataFile::LongestWait : 300ms);
    // A flock() belongs to one opening of the file, so even within this process it stands against
    // the window's own opening, as another program's would. It is taken after the window has
    // loaded, and LOCK_NB makes a failure show at once rather than hang.
    QCOMPARE(flock(other, LOCK_EX | LOCK_NB), 0);
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(false);
    click("cmdDone");

    if (letGo) {
        // The lock goes during the third painting, and Done must get it on its next try, without a
        // fourth.
        QCOMPARE(m_platform.paintings, 3);
        QCOMPARE(m_platform.messages, QStringList());
        QCOMPARE(linesOf(fileNow()), linesOf("Off" + Saved.mid(Saved.indexOf('\r'))));
    } else {
        // How many paintings fit into 300 ms depends on the machine, so the test asks only for
        // more than one.
        QVERIFY2(m_platform.paintings > 1, qPrintable(QString::number(m_platform.paintings)));
        QCOMPARE(m_platform.messages,
                 QStringList{QStringLiteral(
                     "The sound settings could not be saved: it stayed locked by another game or "
                     "program. They apply until the game is closed, and the file soundset.dat is "
                     "left as it was.")});
        QCOMPARE(linesOf(fileNow()), linesOf(Saved));
    }
    // Holds for both rows: the settings apply whether or not they could be saved.
    QVERIFY(!m_state.sounds.soundOn);
    closeAndWait();
}

// Widgets need a QApplication, which this macro creates before it runs the tests. The class is
// declared in a source file, so the code that moc generates for it has to be included below.
QTEST_MAIN(tst_SoundSettingsWindow)
#include "tst_soundsettingswindow.moc"
