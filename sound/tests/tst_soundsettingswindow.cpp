// SPDX-License-Identifier: GPL-3.0-or-later

#include "Accessibility.h"
#include "Drill.h"
#include "FakePlatform.h"
#include "GameSounds.h"
#include "SoundSetFile.h"
#include "SoundSettingsPrinting.h"
#include "TestFiles.h"
#include "frmSoundSet.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The sound settings window offscreen, in a folder of the test's own, with the rules of the game
// on a scripted platform to show which sounds play.
class tst_frmSoundSet : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void window();
    void loadsTheFile_data();
    void loadsTheFile();
    void doneSavesAndAppliesAtOnce();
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
    frmSoundSet* open();
    QString text(const char* box) const { return m_window->findChild<QLineEdit*>(box)->text(); }
    bool checked() const { return m_window->findChild<QCheckBox*>("chkSoundOnOff")->isChecked(); }
    void click(const char* button);
    void closeAndWait();
    // Plays the correct answer's sound as the rules do; the paths the platform was asked for.
    QStringList playCorrect();

    std::unique_ptr<QTemporaryDir> m_folder;
    modDeclarations m_decl;
    GameDisplay m_display;
    FakePlatform m_platform;
    Drill m_drill{m_decl, m_display, m_platform};
    QPointer<frmSoundSet> m_window;
};

namespace {

const QByteArray Saved = "On\r\nright.wav\r\nwrong.wav\r\nbad.wav\r\nok.wav\r\n100.wav\r\n";

QByteArray FileNow()
{
    return ReadBytes(SoundSetFile::FileName);
}

} // namespace

void tst_frmSoundSet::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    static_cast<SoundSettings&>(m_decl) = {};
    m_platform = FakePlatform();
}

void tst_frmSoundSet::cleanup()
{
    delete m_window;
}

frmSoundSet* tst_frmSoundSet::open()
{
    m_window = new frmSoundSet(m_decl, m_platform);
    return m_window;
}

void tst_frmSoundSet::click(const char* button)
{
    QTest::mouseClick(m_window->findChild<QPushButton*>(button), Qt::LeftButton);
}

void tst_frmSoundSet::closeAndWait()
{
    QTRY_VERIFY(m_window.isNull());
}

QStringList tst_frmSoundSet::playCorrect()
{
    m_platform.played.clear();
    m_decl.NextSound = m_decl.CorrectSound;
    m_drill.PlaySound();
    return m_platform.played;
}

void tst_frmSoundSet::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::newRow("lblDirections")
        << "lblDirections" << QRect(120, 120, 5775, 255)
        << "Type in the complete path of the wave file you would like to play at each event.";
    QTest::newRow("lblCorrect") << "lblCorrect" << QRect(120, 480, 1335, 255)
                                << "Correct Problems:";
    QTest::newRow("txtCorrect") << "txtCorrect" << QRect(120, 720, 5655, 285) << "";
    QTest::newRow("lblIncorrect") << "lblIncorrect" << QRect(120, 1080, 1455, 255)
                                  << "Incorrect Problems:";
    QTest::newRow("txtIncorrect") << "txtIncorrect" << QRect(120, 1320, 5655, 285) << "";
    QTest::newRow("lblBad") << "lblBad" << QRect(120, 1680, 1575, 255) << "Bad Score:";
    QTest::newRow("txtBad") << "txtBad" << QRect(120, 1920, 5655, 285) << "";
    QTest::newRow("lblOK") << "lblOK" << QRect(120, 2280, 1695, 255) << "O.K. Score:";
    QTest::newRow("txtOK") << "txtOK" << QRect(120, 2520, 5655, 285) << "";
    QTest::newRow("lbl100") << "lbl100" << QRect(120, 2880, 1695, 255) << "100 Precent:";
    QTest::newRow("txt100") << "txt100" << QRect(120, 3120, 5655, 285) << "";
    QTest::newRow("chkSoundOnOff")
        << "chkSoundOnOff" << QRect(120, 3720, 1815, 255) << "Sound On/Off";
    QTest::newRow("cmdCancel") << "cmdCancel" << QRect(3000, 3600, 1335, 375) << "&Cancel";
    QTest::newRow("cmdDone") << "cmdDone" << QRect(4440, 3600, 1335, 375) << "&Done";
}

void tst_frmSoundSet::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QVERIFY(WriteBytes(SoundSetFile::FileName, "Off\r\n\r\n\r\n\r\n\r\n\r\n"));
    QWidget* control = open()->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    QCOMPARE(control->property("text").toString(), caption);
    if (auto* label = qobject_cast<QLabel*>(control))
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(caption) <= label->width(),
                 "the caption is cut off");
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void tst_frmSoundSet::window()
{
    // Over a main window with an icon, as in the game.
    QWidget main;
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    main.setWindowIcon(icon);
    m_window = new frmSoundSet(m_decl, m_platform, &main);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Sound Settings"));
    QCOMPARE(m_window->size(), QSize(396, 273));
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    QCOMPARE(m_window->pos(), QPoint(181, 137));
    QVERIFY(m_window->isWindow());
    QVERIFY(!m_window->isVisible());
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(m_window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(m_window->windowIcon().isNull());

    QStringList order;
    QWidget* widget = m_window->findChild<QLineEdit*>("txtCorrect");
    for (int i = 0; i < 8; ++i, widget = widget->nextInFocusChain()) {
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QCOMPARE(order, QStringList({"txtCorrect", "txtIncorrect", "txtBad", "txtOK", "txt100",
                                 "chkSoundOnOff", "cmdCancel", "cmdDone"}));
}

void tst_frmSoundSet::loadsTheFile_data()
{
    const SoundSettings game = GameSounds::Defaults(GameSounds::Folder());
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<SoundSettings>("shown");
    QTest::newRow("six lines") << Saved << SoundSettings{"On",      "right.wav", "wrong.wav",
                                                         "bad.wav", "ok.wav",    "100.wav"};
    QTest::newRow("off") << QByteArray("Off\r\na\r\nb\r\nc\r\nd\r\ne\r\n")
                         << SoundSettings{"Off", "a", "b", "c", "d", "e"};
    QTest::newRow("on in lower case") << QByteArray("on\r\na\r\nb\r\nc\r\nd\r\ne\r\n")
                                      << SoundSettings{"Off", "a", "b", "c", "d", "e"};
    QTest::newRow("no file") << QByteArray() << game;
    QTest::newRow("two lines") << QByteArray("On\nmine.wav\n")
                               << SoundSettings{"On",          "mine.wav",   game.IncorrectSound,
                                                game.BadSound, game.OKSound, game.Sound100};
}

void tst_frmSoundSet::loadsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(SoundSettings, shown);
    if (!file.isNull())
        QVERIFY(WriteBytes(SoundSetFile::FileName, file));
    open();
    QCOMPARE(SoundSettings({checked() ? "On" : "Off", text("txtCorrect"), text("txtIncorrect"),
                            text("txtBad"), text("txtOK"), text("txt100")}),
             shown);
    if (file.isNull()) {
        QVERIFY(QDir::isAbsolutePath(text("txtCorrect")));
        QVERIFY(text("txt100").endsWith(QStringLiteral("/perfect.wav")));
    }
    // Loading alone changes neither the shared state nor the file.
    QCOMPARE(static_cast<SoundSettings&>(m_decl), SoundSettings());
    QCOMPARE(FileNow(), file);
}

void tst_frmSoundSet::doneSavesAndAppliesAtOnce()
{
    QVERIFY(WriteBytes(SoundSetFile::FileName, Saved));
    open()->UpdateSound();
    QCOMPARE(playCorrect(), QStringList{"right.wav"});

    m_window->show();
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(false);
    m_window->findChild<QLineEdit*>("txtCorrect")->setText("chime.wav");
    click("cmdDone");

    QCOMPARE(FileNow(),
             QByteArray("Off\r\nchime.wav\r\nwrong.wav\r\nbad.wav\r\nok.wav\r\n100.wav\r\n"));
    QCOMPARE(m_decl.SoundOnOff, QStringLiteral("Off"));
    QCOMPARE(m_decl.CorrectSound, QStringLiteral("chime.wav"));
    QCOMPARE(playCorrect(), QStringList());
    QVERIFY(m_platform.messages.isEmpty());
    closeAndWait();
}

void tst_frmSoundSet::doneKeepsEveryByteOfAPath()
{
    const QByteArray file =
        QStringLiteral("On\r\n C:\\My Waves\\\"yes\", it's \u00e9t\u00e9.wav \r\n"
                       ",\r\n\"\"\r\n  \r\nlast.wav\r\n")
            .toLocal8Bit();
    QVERIFY(WriteBytes(SoundSetFile::FileName, file));
    open();
    click("cmdDone");
    QCOMPARE(FileNow(), file);
    QCOMPARE(m_decl.CorrectSound,
             QStringLiteral(" C:\\My Waves\\\"yes\", it's \u00e9t\u00e9.wav "));
}

// "on" is not "On": the box stays unchecked, and Done saves what it shows.
void tst_frmSoundSet::doneWritesOffAfterALowerCaseOn()
{
    QVERIFY(WriteBytes(SoundSetFile::FileName, "on\r\na\r\nb\r\nc\r\nd\r\ne\r\n"));
    open();
    QVERIFY(!checked());
    click("cmdDone");
    QCOMPARE(FileNow(), QByteArray("Off\r\na\r\nb\r\nc\r\nd\r\ne\r\n"));
    QCOMPARE(m_decl.SoundOnOff, QStringLiteral("Off"));
}

// A file written in an 8-bit code page (0xE9 is "\u00e9" in Windows-1252): the path shows its
// letters, and Done writes every byte back as it was.
void tst_frmSoundSet::doneKeepsTheBytesOfAnEightBitFile()
{
    const QByteArray file = ReadBytes(QStringLiteral(":/fixtures/eight-bit.dat"));
    QVERIFY(!file.isEmpty());
    QVERIFY(WriteBytes(SoundSetFile::FileName, file));
    open();
    QCOMPARE(text("txtCorrect"), u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_qs);
    click("cmdDone");
    QCOMPARE(FileNow(), file);
    QCOMPARE(m_decl.CorrectSound, u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_qs);
}

void tst_frmSoundSet::leavingWithoutDoneDropsTheEdits_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("the close box") << true;
}

void tst_frmSoundSet::leavingWithoutDoneDropsTheEdits()
{
    QFETCH(bool, closeBox);
    QVERIFY(WriteBytes(SoundSetFile::FileName, Saved));
    open()->UpdateSound();
    m_window->show();
    m_window->findChild<QLineEdit*>("txtCorrect")->setText("edited.wav");
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(false);
    if (closeBox)
        m_window->close();
    else
        click("cmdCancel");
    closeAndWait();

    QCOMPARE(FileNow(), Saved);
    QCOMPARE(playCorrect(), QStringList{"right.wav"});
    open();
    QCOMPARE(text("txtCorrect"), QStringLiteral("right.wav"));
    QVERIFY(checked());
}

void tst_frmSoundSet::keepsWhatItHoldsWhileItExists()
{
    QVERIFY(WriteBytes(SoundSetFile::FileName, Saved));
    open()->UpdateSound();
    QVERIFY(WriteBytes(SoundSetFile::FileName, "Off\r\nelse.wav\r\n"));
    m_window->show();
    QCOMPARE(text("txtCorrect"), QStringLiteral("right.wav"));
    QVERIFY(checked());
}

void tst_frmSoundSet::noKeyClosesIt_data()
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

void tst_frmSoundSet::noKeyClosesIt()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QVERIFY(WriteBytes(SoundSetFile::FileName, Saved));
    open()->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->findChild<QLineEdit*>("txtOK")->setText("edited.wav");
    QTest::keyClick(m_window->findChild<QWidget*>(focus), Qt::Key(key));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_window);
    QVERIFY(m_window->isVisible());
    QCOMPARE(FileNow(), Saved);
}

void tst_frmSoundSet::enterPressesTheButtonWithTheFocus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saves");
    QTest::newRow("Enter on Done") << "cmdDone" << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter on Done") << "cmdDone" << int(Qt::Key_Enter) << true;
    QTest::newRow("Enter on Cancel") << "cmdCancel" << int(Qt::Key_Return) << false;
}

void tst_frmSoundSet::enterPressesTheButtonWithTheFocus()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(bool, saves);
    QVERIFY(WriteBytes(SoundSetFile::FileName, Saved));
    open()->show();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_window->findChild<QLineEdit*>("txtOK")->setText("edited.wav");
    auto* target = m_window->findChild<QWidget*>(button);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    closeAndWait();
    QCOMPARE(
        FileNow(),
        saves ? QByteArray("On\r\nright.wav\r\nwrong.wav\r\nbad.wav\r\nedited.wav\r\n100.wav\r\n")
              : Saved);
    QCOMPARE(m_decl.OKSound, saves ? QStringLiteral("edited.wav") : QString());
}

void tst_frmSoundSet::switchTurnedThroughTheToggleAction_data()
{
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("off to on") << QByteArray("Off") << QByteArray("On");
    QTest::newRow("on to off") << QByteArray("On") << QByteArray("Off");
}

// An assistive technology turns the switch with its toggle action, which clicks nothing: Done
// still saves and applies what the switch shows.
void tst_frmSoundSet::switchTurnedThroughTheToggleAction()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, written);
    QVERIFY(WriteBytes(SoundSetFile::FileName, firstLine + Saved.mid(Saved.indexOf('\r'))));
    open()->show();
    QVERIFY(Toggle(m_window->findChild<QCheckBox*>("chkSoundOnOff")));
    QCOMPARE(checked(), written == "On");
    click("cmdDone");
    QCOMPARE(FileNow(), written + Saved.mid(Saved.indexOf('\r')));
    QCOMPARE(m_decl.SoundOnOff, QString::fromLatin1(written));
    closeAndWait();
}

void tst_frmSoundSet::failedSaveTellsThePlayerAndStillApplies()
{
    // A folder of the file's name stands where the file would go.
    QVERIFY(QDir().mkdir(SoundSetFile::FileName));
    open()->show();
    m_window->findChild<QCheckBox*>("chkSoundOnOff")->setChecked(true);
    click("cmdDone");

    QCOMPARE(m_platform.messages.size(), 1);
    QVERIFY(m_platform.messages.first().contains(QStringLiteral("could not be saved")));
    QVERIFY(QFileInfo(SoundSetFile::FileName).isDir());
    QCOMPARE(m_decl.SoundOnOff, QStringLiteral("On"));
    QCOMPARE(playCorrect(), QStringList{GameSounds::Defaults(GameSounds::Folder()).CorrectSound});
    closeAndWait();
}

QTEST_MAIN(tst_frmSoundSet)
#include "tst_frmsoundset.moc"
