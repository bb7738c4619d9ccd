// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"
#include "fame/HallOfFameLayout.h"
#include "fame/HallOfFameWindow.h"
#include "forms/Announcer.h"
#include "forms/Controls.h"
#include "forms/ReadingLines.h"
#include "sound/SoundSettingsWindow.h"
#include "testing/FileLines.h"
#include "windows/Application.h"
#include "windows/GameSettingsLayout.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QInputDialog>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

// What a screen reader is told about the windows: the role, name and description of each
// control; labels named by the texts they show; buttons, options and menu items named by their
// captions without the access-key ampersand; and the answer box on display describing each new
// problem in words.
class tst_Accessibility : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before and cleanup() after each data row, not once per function, so no
    // row sees the windows, the files or the game left by the row before it.
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void everyControlIsNamedAndDescribed_data();
    void everyControlIsNamedAndDescribed();
    void menu_data();
    void menu();
    void answerBoxDescribesEachProblem_data();
    void answerBoxDescribesEachProblem();
    void answerBoxDescribesWhereTheGameStands();
    void announcesEachJudgementAndNextProblem_data();
    void announcesEachJudgementAndNextProblem();
    void announcesNothingForEnterOutsideAGame();
    void countdownAnnouncesOnlyItsMilestones_data();
    void countdownAnnouncesOnlyItsMilestones();
    void statusKeySaysTimeAndCounters_data();
    void statusKeySaysTimeAndCounters();
    void hallOfFameReadsEachPlaceByRank_data();
    void hallOfFameReadsEachPlaceByRank();
    void hallOfFameRowsReadWithTheirRanks();
    void mainWindowReadsLineByLineAsTheEyeDoes_data();
    void mainWindowReadsLineByLineAsTheEyeDoes();
    void textBoxIsReadWhole_data();
    void textBoxIsReadWhole();
    void namePromptIsANameBox();
    void messageSaysWhy_data();
    void messageSaysWhy();
    void refusedRangeGivesTheFocusToItsBox_data();
    void refusedRangeGivesTheFocusToItsBox();
    void judgementComesBeforeTheMessageItBrings();
    void noProblemIsAnnouncedInTheLastTenth();
    void escapeSaysHowToLeave_data();
    void escapeSaysHowToLeave();
    void optionGroupsSayTheirEnds_data();
    void optionGroupsSayTheirEnds();
    void optionsLeaveTheirGroupsNameToTheGroup();
    void optionsAreReadWithoutTheAccessKeyMark_data();
    void optionsAreReadWithoutTheAccessKeyMark();
    void hallOfFameReadsThePlacesAgainOnTab();

private:
    // A window by its object name, opened if need be. Null when the menu item opened no such
    // window, so callers check it with QVERIFY.
    QWidget* window(const QString& name);
    void startGame(const char* length, const char* operation, const char* from = "0",
                   const char* to = "9");
    void answer(const QString& text);
    void runOut();

    // The three depend on each other in this order: the folder is the current directory in which
    // the game is built, and the Hall of Fame window is built on the drill of that game.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<WindowFixture> m_game;
    std::unique_ptr<HallOfFameWindow> m_fame;
};

namespace {

// The interface stays with Qt's accessibility cache, so callers use it and do not delete it. The
// assertion marks the precondition that the object has one, which holds for widgets.
QAccessibleInterface* accessibleOf(QObject* object)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(object);
    Q_ASSERT(accessible);
    return accessible;
}

QString nameOf(QObject* object)
{
    return accessibleOf(object)->text(QAccessible::Name);
}

QString descriptionOf(QObject* object)
{
    return accessibleOf(object)->text(QAccessible::Description);
}

// A box's text as Orca reads it: run by run of its attributes, each run from the offset asked for
// to the run's end, and on from there.
QString readRunByRun(QObject* box)
{
    QAccessibleTextInterface* text = accessibleOf(box)->textInterface();
    if (!text)
        return QStringLiteral("(no text interface)");
    QString read;
    for (int offset = 0; offset < text->characterCount();) {
        int start = -1;
        int end = -1;
        text->attributes(offset, &start, &end);
        if (start > offset || end <= offset)
            return read +
                   QStringLiteral("(no run at %1: %2 to %3)").arg(offset).arg(start).arg(end);
        read += text->text(offset, end);
        offset = end;
    }
    // The caret after the last letter, which is offset 0 of an empty box, is in the last run.
    const int count = text->characterCount();
    int start = -1;
    int end = -1;
    text->attributes(count, &start, &end);
    if (start < 0 || start > count || end != count)
        return read +
               QStringLiteral("(no run at the end, %1: %2 to %3)").arg(count).arg(start).arg(end);
    return read;
}

// The messages an announcer's spy caught, in order.
QStringList announcedBy(const QSignalSpy& spy)
{
    QStringList messages;
    for (const QList<QVariant>& message : spy)
        messages << message.at(0).toString();
    return messages;
}

// Runs an action on the next modal window as soon as it is up; the caller then opens it.
void whenModal(const std::function<void(QWidget*)>& act)
{
    // A modal window blocks its caller in an event loop of its own, and this timer fires inside
    // that loop. The action is captured by copy, but whatever it captures by reference must live
    // until the modal call returns, as the locals of the tests below do.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the action runs, since the action could let events through and would
            // then be started a second time. The timer is deleted later because this code runs
            // from its own signal.
            poll->stop();
            poll->deleteLater();
            act(modal);
        }
    });
    poll->start(10);
}

} // namespace

void tst_Accessibility::init()
{
    // The folder has to be current before the fixture builds the main window: the game's files,
    // such as fame.dat, are named without a path, so they are looked for and written here and not
    // in the folder the test was started from.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_folder->path()));
    m_game = std::make_unique<WindowFixture>();
}

void tst_Accessibility::cleanup()
{
    // Taken down in the reverse of the order in which they were built: the Hall of Fame window
    // before the game whose drill it was given, and the folder last, when no window is left that
    // could use it.
    m_fame.reset();
    m_game.reset();
    m_folder.reset();
}

// The settings, About and sound windows are opened through their menu actions, as a player opens
// them, and then found as children of the main window. The trigger has to return with the window
// still open, which holds because they do not block.
QWidget* tst_Accessibility::window(const QString& name)
{
    if (name == QStringLiteral("frmZorbel"))
        return &m_game->window;
    if (name == QStringLiteral("frmGameSettings"))
        return m_game->openSettings();
    if (name == QStringLiteral("frmAbout")) {
        m_game->choose("mnuAbout");
        return m_game->about();
    }
    if (name == QStringLiteral("frmSoundSet")) {
        m_game->choose("mnuSoundSet");
        return m_game->window.findChild<SoundSettingsWindow*>();
    }
    // A name not matched above ends up here, so a mistyped window name in a row tests the Hall of
    // Fame window. It is built on its own and not through the menu, and m_fame owns it until
    // cleanup().
    m_fame = std::make_unique<HallOfFameWindow>(m_game->window.drill());
    return m_fame.get();
}

void tst_Accessibility::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    auto row = [](const char* window, const char* control, QAccessible::Role role, const char* name,
                  const char* description) {
        QTest::addRow("%s %s", window, control)
            << QString::fromLatin1(window) << QString::fromLatin1(control) << int(role)
            << QString::fromLatin1(name) << QString::fromLatin1(description);
    };
    const auto label = QAccessible::StaticText;
    const auto option = QAccessible::RadioButton;
    const auto button = QAccessible::Button;
    const auto box = QAccessible::EditableText;
    const char* range = "Note: Range can be set anywhere from 0 to 15.";

    row("frmZorbel", "imgZorbel2", QAccessible::Graphic, "Zorbel 2", "The game's banner");
    row("frmZorbel", "AddSubMulLine", QAccessible::Separator, "", "");
    row("frmZorbel", "Line1", QAccessible::Separator, "", "");
    row("frmZorbel", "lblNum1", label, "0", "First number");
    row("frmZorbel", "lblOper", label, "+", "Operation");
    row("frmZorbel", "lblNum2", label, "0", "Second number");
    row("frmZorbel", "lblDivNum1", label, "0", "Dividend");
    row("frmZorbel", "lblDivNum2", label, "0", "Divisor");
    row("frmZorbel", "txtAnswer", box, "Answer",
        "No game yet. To start one, choose Game, Start. In a game, F2 says the time and the "
        "score.");
    row("frmZorbel", "lblCorrect", label, "CORRECT:", "Answers judged correct");
    row("frmZorbel", "lblCorrectNum", label, "0", "Correct");
    row("frmZorbel", "lblWrong", label, "WRONG:", "Answers judged wrong");
    row("frmZorbel", "lblWrongNum", label, "0", "Wrong");
    row("frmZorbel", "lblTotal", label, "TOTAL:", "Answers given");
    row("frmZorbel", "lblTotalNum", label, "0", "Total");
    row("frmZorbel", "lblPercent", label, "PERCENT:", "Whole percentage of correct answers");
    row("frmZorbel", "lblPercentNum", label, "0", "Percent");
    row("frmZorbel", "lblScore", label, "SCORE:", "Percentage times correct answers");
    row("frmZorbel", "lblScoreNum", label, "0", "Score");
    row("frmZorbel", "lblCurSet", label, "CURRENT SETTINGS",
        "The operation and the range of the game");
    row("frmZorbel", "lblSetOper", label, "Thanks for downloading", "Current operation");
    row("frmZorbel", "lblSetRange", label, "Zorbel 2", "Current range");
    row("frmZorbel", "lblCounter", label, "00.0", "Seconds left");
    row("frmZorbel", "lblSeconds", label, "SECONDS", "Timed game or practice");

    row("frmGameSettings", "Frame1", QAccessible::Grouping, "Length", "How long the game lasts");
    row("frmGameSettings", "opt60sec", option, "60 seconds", "");
    row("frmGameSettings", "optPractice", option, "Practice", "");
    row("frmGameSettings", "Frame2", QAccessible::Grouping, "Operation",
        "The operation the problems drill");
    row("frmGameSettings", "optAdd", option, "Addition", "");
    row("frmGameSettings", "optDiv", option, "Division", "");
    row("frmGameSettings", "Label1", label, "Range (0-15):", range);
    // Each range box says what it holds; the note of the tool tip is left to the label.
    row("frmGameSettings", "txtRange1", box, "Range start",
        "The first number of the range, not above its end");
    row("frmGameSettings", "lblDash", label, "-", range);
    row("frmGameSettings", "txtRange2", box, "Range end", "The last number of the range");
    row("frmGameSettings", "cmdCancel", button, "Cancel", "Closes this window without a new game");
    row("frmGameSettings", "cmdOK", button, "OK", "Starts a game with these settings");

    row("frmAbout", "Image1", QAccessible::Graphic, "Zorbel 2", "The game's banner");
    row("frmAbout", "lblVersion", label, "Zorbel Version 2.0", "The game and its version");
    row("frmAbout", "Command1", button, "Ok, Ok, let me play some more!", "Closes this window");

    row("frmSoundSet", "txtCorrect", box, "Correct Problems",
        "Wave file played after a correct answer");
    row("frmSoundSet", "txtOK", box, "O.K. Score",
        "Wave file played at the end of a game from 50 to 99 percent");
    row("frmSoundSet", "txt100", box, "100 Precent",
        "Wave file played at the end of a game at 100 percent");
    row("frmSoundSet", "chkSoundOnOff", QAccessible::CheckBox, "Sound On/Off",
        "Plays the sounds when checked");
    row("frmSoundSet", "cmdCancel", button, "Cancel", "Closes this window without saving");
    row("frmSoundSet", "cmdDone", button, "Done", "Saves the settings and closes this window");

    row("frmHallofFame", "lblName", label, "Name:", "");
    row("frmHallofFame", "Name1", label, "None", "Name, rank 1");
    row("frmHallofFame", "Oper5", label, "None", "Operation, rank 5");
    row("frmHallofFame", "Score10", label, "None", "Score, rank 10");
    row("frmHallofFame", "opt120", option, "120 seconds", "Table shown");
    // Clear says in words how many tables it empties, one for each timed length.
    const char* const tableCounts[] = {"no", "one", "two", "three", "four", "five", "six"};
    const QByteArray clears =
        QByteArray("Empties all ") + tableCounts[TimedLengthCount] + " tables";
    row("frmHallofFame", "cmdClear", button, "Clear", clears.constData());
    row("frmHallofFame", "cmdDone", button, "Done", "Closes this window");
    row("frmHallofFame", "frmHallofFame", QAccessible::Dialog, "Hall of Fame",
        "Showing 60 seconds. Places 1 to 10 free.");
}

void tst_Accessibility::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // The fetched variable "window" hides the member function of that name, so the call needs
    // "this->".
    QWidget* top = this->window(window);
    QVERIFY(top);
    // findChild() looks at descendants only, so a row about the window itself, such as the one for
    // frmHallofFame, has to be matched by object name first.
    auto* widget = top->objectName() == control ? top : top->findChild<QWidget*>(control);
    QVERIFY(widget);
    QCOMPARE(int(accessibleOf(widget)->role()), role);
    QCOMPARE(nameOf(widget), name);
    QCOMPARE(descriptionOf(widget), description);
}

void tst_Accessibility::everyControlIsNamedAndDescribed_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("role");
    // The main window is the one with the role of a window; the four opened from it are dialogs.
    QTest::newRow("frmZorbel") << "frmZorbel" << int(QAccessible::Window);
    for (const char* window : {"frmGameSettings", "frmAbout", "frmSoundSet", "frmHallofFame"})
        QTest::newRow(window) << QString::fromLatin1(window) << int(QAccessible::Dialog);
}

// Each window is a window or a dialog named by its caption; every control the keyboard can reach
// has a name and a description, captions are read without their access-key ampersands, and every
// label is named by exactly what it shows. An option in a frame is described by nothing of its
// own: a screen reader names its frame as it reads it, and must not say that name again.
void tst_Accessibility::everyControlIsNamedAndDescribed()
{
    QFETCH(QString, window);
    QFETCH(int, role);
    QWidget* top = this->window(window);
    QVERIFY(top);
    QCOMPARE(int(accessibleOf(top)->role()), role);
    QCOMPARE(nameOf(top), top->windowTitle());
    // Counts the controls that pass the filter below, because a loop in which every control was
    // skipped would otherwise pass without having checked anything.
    int reached = 0;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        const QByteArray what = widget->objectName().toLatin1();
        // Labels are checked before the filter, so this rule also covers those that take no focus
        // and those that are hidden, such as the division labels while another operation is on
        // display.
        if (auto* label = qobject_cast<QLabel*>(widget))
            QVERIFY2(nameOf(label) == label->text(), what);
        // Leaves what Tab can reach in this window. isHidden() tells a control that was itself
        // hidden, where isVisible() would also reject every control of a window not yet shown.
        // findChildren() descends into child windows too, so their controls are dropped by
        // comparing the top window.
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->isHidden() ||
            widget->window() != top)
            continue;
        ++reached;
        QVERIFY2(!nameOf(widget).isEmpty(), what);
        // Here the two cases exclude each other: a control directly in a frame must have no
        // description and the frame must have a title to be read instead, while a control
        // elsewhere must have a description.
        if (auto* frame = qobject_cast<QGroupBox*>(widget->parentWidget()))
            QVERIFY2(descriptionOf(widget).isEmpty() && !frame->title().isEmpty(), what);
        else
            QVERIFY2(!descriptionOf(widget).isEmpty(), what);
        // text() returns a copy, so removing the ampersands leaves the button's caption as it is.
        // For "&Done" the name expected is "Done".
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            QVERIFY2(nameOf(button) == button->text().remove(u'&'), what);
    }
    QVERIFY2(reached > 0, "no control of the window takes the focus by Tab");
}

void tst_Accessibility::menu_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("menu bar") << "menuBar" << QStringList{"Game", "About"}
                              << QStringList{"Alt+G", "Alt+A"};
    QTest::newRow("Game") << "mnuGame"
                          << QStringList{"Start", "", "Hall of Fame", "Sound Settings", "", "Exit"}
                          << QStringList{"Alt+S", "", "Alt+H", "Alt+S", "", "Alt+X"};
}

// The menu items read their captions without the ampersand and announce their access keys. Qt 6.4
// writes a caption's access key as the caption has it ("Alt+x" for "E&xit"), Qt 6.11 as the key
// sequence it is ("Alt+X"): a screen reader says the same key for both, so each is read as a key
// sequence and compared in Qt's portable text of it.
void tst_Accessibility::menu()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, items);
    QFETCH(QStringList, keys);
    QObject* shown = menu == QStringLiteral("menuBar")
                         ? static_cast<QObject*>(m_game->window.menuBar())
                         : m_game->control<QMenu>("mnuGame");
    QAccessibleInterface* accessible = accessibleOf(shown);
    QStringList names;
    QStringList accelerators;
    for (int i = 0; i < accessible->childCount(); ++i) {
        names << accessible->child(i)->text(QAccessible::Name);
        accelerators << QKeySequence::fromString(
                            accessible->child(i)->text(QAccessible::Accelerator),
                            QKeySequence::NativeText)
                            .toString(QKeySequence::PortableText);
    }
    QCOMPARE(names, items);
    QCOMPARE(accelerators, keys);
}

void tst_Accessibility::answerBoxDescribesEachProblem_data()
{
    // The words stand between the two numbers in place of the symbol on screen, which a screen
    // reader may skip or name differently.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("words");
    QTest::newRow("addition") << "optAdd"
                              << "plus";
    QTest::newRow("subtraction") << "optSub"
                                 << "minus";
    QTest::newRow("multiplication") << "optMul"
                                    << "times";
    QTest::newRow("division") << "optDiv"
                              << "divided by";
}

void tst_Accessibility::answerBoxDescribesEachProblem()
{
    QFETCH(QString, operation);
    QFETCH(QString, words);
    m_game->startGame("optPractice", qPrintable(operation));
    const bool division = operation == QStringLiteral("optDiv");
    for (int answer = 0; answer < 20; ++answer) {
        const QString problem =
            division ? m_game->text("lblDivNum1") + u' ' + words + u' ' + m_game->text("lblDivNum2")
                     : m_game->text("lblNum1") + u' ' + words + u' ' + m_game->text("lblNum2");
        QLineEdit* box = m_game->answerBox();
        QCOMPARE(box->objectName(),
                 division ? QStringLiteral("txtDivAns") : QStringLiteral("txtAnswer"));
        QCOMPARE(nameOf(box), QStringLiteral("Answer"));
        // The game's settings come first, until the first answer.
        const QString settings =
            m_game->text("lblSetOper") + QStringLiteral(", 0 to 9, practice. ");
        QTRY_COMPARE(descriptionOf(box), answer == 0 ? settings + problem : problem);
        QTest::keyClicks(box, m_game->rightAnswer());
        QTest::keyClick(box, Qt::Key_Return);
    }
}

// Starts a game as a player does, with the range typed into the settings window.
void tst_Accessibility::startGame(const char* length, const char* operation, const char* from,
                                  const char* to)
{
    // The fixture's own startGame() has no range to set. The settings window is searched through
    // its pointer, so the names are looked up in that window and not in the whole tree.
    GameSettingsWindow* settings = m_game->openSettings();
    // A failed check in a helper returns from the helper and not from the test that called it; the
    // test is still marked as failed.
    QVERIFY(settings);
    // The range is in place before OK is clicked, because the click reads the boxes and starts the
    // game. A range from 1 to 1 leaves one possible problem, which lets the tests below write out
    // the expected words in full.
    m_game->control<QLineEdit>("txtRange1", settings)->setText(QString::fromLatin1(from));
    m_game->control<QLineEdit>("txtRange2", settings)->setText(QString::fromLatin1(to));
    m_game->control<QRadioButton>(length, settings)->click();
    m_game->control<QRadioButton>(operation, settings)->click();
    m_game->control<QPushButton>("cmdOK", settings)->click();
}

void tst_Accessibility::answer(const QString& text)
{
    QLineEdit* box = m_game->answerBox();
    // setText() replaces whatever the box holds, where typed keys would be added to it. It also
    // allows an empty answer, which one of the rows below gives.
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Ticks a timed game down to its end, as its timer would.
void tst_Accessibility::runOut()
{
    // A tick is a tenth of a second, so 3000 ticks are the 300 seconds of the longest game started
    // here. The limit keeps a countdown that does not stop from looping forever, and the check
    // after the loop then fails.
    for (int tick = 0; tick < 3000 && m_game->window.display().countdownRunning(); ++tick)
        m_game->window.drill().countdownTick();
    QVERIFY(!m_game->window.display().countdownRunning());
}

// The answer box tells what stands before the player: how to start a game, the problem, or that
// the time is up; never a problem that cannot be answered.
void tst_Accessibility::answerBoxDescribesWhereTheGameStands()
{
    const QString start = QStringLiteral("No game yet. To start one, choose Game, Start. In a "
                                         "game, F2 says the time and the score.");
    QLineEdit* box = m_game->control<QLineEdit>("txtAnswer");
    QCOMPARE(descriptionOf(box), start);
    answer(QStringLiteral("0"));
    QCOMPARE(descriptionOf(box), start);

    startGame("opt60sec", "optAdd", "1", "1");
    QTRY_COMPARE(descriptionOf(box), QStringLiteral("Addition, 1 to 1, 60 seconds. 1 plus 1"));
    answer(QStringLiteral("2"));
    QTRY_COMPARE(descriptionOf(box), QStringLiteral("1 plus 1"));
    runOut();
    QTRY_COMPARE(descriptionOf(box),
                 QStringLiteral("Time is up. For a new game, choose Game, Start."));

    startGame("optPractice", "optMul", "2", "2");
    QTRY_COMPARE(descriptionOf(box), QStringLiteral("Multiplication, 2 to 2, practice. 2 times 2"));
}

void tst_Accessibility::announcesEachJudgementAndNextProblem_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("announced");
    // The empty answer is judged as well, and counts as wrong instead of being ignored.
    QTest::newRow("practice, addition") << "optPractice"
                                        << "optAdd" << QStringList{"2", "3", "2", ""}
                                        << QStringList{"Right. 1 plus 1.", "Wrong. 1 plus 1.",
                                                       "Right. 1 plus 1.", "Wrong. 1 plus 1."};
    // The right answer to 1 minus 1 is 0, yet "00" is wrong: an answer has to match the digits
    // expected, not just their value. The "1.0" in the multiplication row below tests the same
    // rule.
    QTest::newRow("timed, subtraction") << "opt60sec"
                                        << "optSub" << QStringList{"0", "00"}
                                        << QStringList{"Right. 1 minus 1.", "Wrong. 1 minus 1."};
    QTest::newRow("timed, multiplication") << "opt300sec"
                                           << "optMul" << QStringList{"1", "1.0"}
                                           << QStringList{"Right. 1 times 1.", "Wrong. 1 times 1."};
    QTest::newRow("timed, division")
        << "opt120sec"
        << "optDiv" << QStringList{"1", "2"}
        << QStringList{"Right. 1 divided by 1.", "Wrong. 1 divided by 1."};
}

// On the range 1 to 1 every problem is the same, and each Enter is still announced, once, with
// its judgement and the next problem.
void tst_Accessibility::announcesEachJudgementAndNextProblem()
{
    QFETCH(QString, length);
    QFETCH(QString, operation);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, announced);
    startGame(qPrintable(length), qPrintable(operation), "1", "1");
    QSignalSpy spy(&m_game->window.announcer(), &Announcer::announced);
    for (const QString& text : answers)
        answer(text);
    QStringList messages = announcedBy(spy);
    QCOMPARE(messages, announced);
}

// Enter that is not taken, before the first game and after a timed game, says nothing.
void tst_Accessibility::announcesNothingForEnterOutsideAGame()
{
    QSignalSpy spy(&m_game->window.announcer(), &Announcer::announced);
    answer(QStringLiteral("0"));
    QCOMPARE(spy.count(), 0);
    startGame("opt60sec", "optAdd", "1", "1");
    runOut();
    // Drops what the countdown said on its way to the end, so that the count below is about the
    // Enter alone.
    spy.clear();
    // 2 would be the right answer to 1 plus 1, so the silence comes from the game being over and
    // not from how the answer is judged.
    answer(QStringLiteral("2"));
    QCOMPARE(spy.count(), 0);
}

void tst_Accessibility::countdownAnnouncesOnlyItsMilestones_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QStringList>("announced");
    const QStringList last{"30 seconds left.", "10 seconds left.",
                           "Time is up. 1 right, 1 wrong, 50 percent, score 50."};
    // Every timed length; one of more than a minute says the minute left too.
    for (const auto& option : GameSettingsLayout::LengthOptions) {
        const LengthRules& rules = rulesOf(option.key);
        if (rules.fameBlock >= 0)
            QTest::newRow(rules.caption)
                << option.name
                << (rules.seconds > 60 ? QStringList{"60 seconds left."} : QStringList()) + last;
    }
}

// A timed game says the time left at a few moments, never each tenth of a second, and says that
// the time is up, with the score, before the end of the game asks for a name.
void tst_Accessibility::countdownAnnouncesOnlyItsMilestones()
{
    QFETCH(QString, length);
    QFETCH(QStringList, announced);
    startGame(qPrintable(length), "optAdd", "1", "1");
    // One right and one wrong answer give the final message its numbers. They are given before the
    // connection below is made, so their own announcements are not among the messages compared.
    answer(QStringLiteral("2"));
    answer(QStringLiteral("0"));
    QStringList messages;
    connect(&m_game->window.announcer(), &Announcer::announced, this, [&](const QString& message) {
        messages << message;
        // Announcements go into the log in which the fake platform records the game's calls, so
        // the order of the two can be compared at the end.
        m_game->platform.log << QStringLiteral("announced ") + message;
    });
    runOut();
    QCOMPARE(messages, announced);
    const QStringList& log = m_game->platform.log;
    // indexOf() gives -1 for an entry that is missing. The comparison above has shown that the
    // announcement is there, so a missing "timedGameEnded" makes the right side smaller and fails
    // the check.
    QVERIFY(log.indexOf(QStringLiteral("announced ") + announced.last()) <
            log.indexOf(QStringLiteral("timedGameEnded")));
}

void tst_Accessibility::statusKeySaysTimeAndCounters_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("said");
    QTest::newRow("no game yet") << "" << 0 << "No game yet. To start one, choose Game, Start.";
    QTest::newRow("practice") << "optPractice" << 0
                              << "Practice: correct 1, wrong 1, total 2, percent 50, score 50. "
                                 "Addition, 1 to 1, practice.";
    QTest::newRow("timed, at 60 seconds")
        << "opt60sec" << 0
        << "60 seconds left: correct 1, wrong 1, total 2, percent 50, score 50. Addition, 1 to 1, "
           "60 seconds.";
    QTest::newRow("timed, in tenths")
        << "opt120sec" << 25
        << "117.5 seconds left: correct 1, wrong 1, total 2, percent 50, score 50. Addition, 1 to "
           "1, 120 seconds.";
    QTest::newRow("timed, a whole second")
        << "opt300sec" << 10
        << "299 seconds left: correct 1, wrong 1, total 2, percent 50, score 50. Addition, 1 to 1, "
           "300 seconds.";
    QTest::newRow("time is up") << "opt60sec" << 600
                                << "Time is up: correct 1, wrong 1, total 2, percent 50, score 50. "
                                   "Addition, 1 to 1, 60 seconds.";
}

// F2 in the answer box says the time left and the counters with their headings, in order.
void tst_Accessibility::statusKeySaysTimeAndCounters()
{
    QFETCH(QString, length);
    QFETCH(int, ticks);
    QFETCH(QString, said);
    // An empty length stands for the row without a game, where only the hint on starting one is
    // said and there are no counters to fill.
    if (!length.isEmpty()) {
        startGame(qPrintable(length), "optAdd", "1", "1");
        answer(QStringLiteral("2"));
        answer(QStringLiteral("0"));
    }
    for (int tick = 0; tick < ticks; ++tick)
        m_game->window.drill().countdownTick();
    // Made after the answers and the ticks, as the judgements and the time marks they pass would
    // be counted too. The key then has to cause exactly one announcement.
    QSignalSpy spy(&m_game->window.announcer(), &Announcer::announced);
    QLineEdit* box = m_game->answerBox();
    const QString typed = box->text();
    QTest::keyClick(box, MainWindow::SayStatusKey);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), said);
    // The status key must not disturb an answer that is half typed.
    QCOMPARE(box->text(), typed);
}

void tst_Accessibility::hallOfFameReadsEachPlaceByRank_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("table60");
    QTest::addColumn<QString>("table120");
    const QByteArray ann("\"Ann\",\"Addition\",\"1600\"");
    const QByteArray bob("\"Bob\",\"Division\",\"800\"");
    // Free places next to each other are read as one range, and a single one as "Place 2 free.",
    // so that an empty table does not take ten sentences.
    QTest::newRow("all free") << fameFileOf() << "Showing 60 seconds. Places 1 to 10 free."
                              << "Showing 120 seconds. Places 1 to 10 free.";
    QTest::newRow("one place each")
        << fameFileOf({{fameLineOf(GameLength::Seconds60, 0), ann},
                       {fameLineOf(GameLength::Seconds120, 0), bob}})
        << "Showing 60 seconds. 1. Ann, Addition, 1600. Places 2 to 10 free."
        << "Showing 120 seconds. 1. Bob, Division, 800. Places 2 to 10 free.";
    // The first place held, the second free, then every place held but the last.
    QMap<int, QByteArray> between{{fameLineOf(GameLength::Seconds60, 0), ann}};
    // With ten ranks this fills ranks 2 to 8, which are places 3 to 9. Ranks 1 and 9 stay free, so
    // a single free place is tested both between held ones and at the end.
    for (int rank = 2; rank < FameRanks - 1; ++rank)
        between[fameLineOf(GameLength::Seconds60, rank)] = bob;
    QTest::newRow("a free place between, and the last alone")
        << fameFileOf(between)
        << "Showing 60 seconds. 1. Ann, Addition, 1600. Place 2 free. 3. Bob, Division, 800. 4. "
           "Bob, Division, 800. 5. Bob, Division, 800. 6. Bob, Division, 800. 7. Bob, Division, "
           "800. 8. Bob, Division, 800. 9. Bob, Division, 800. Place 10 free."
        << "Showing 120 seconds. Places 1 to 10 free.";
    // No place is free here, so no range is read at all. The empty text for 120 seconds tells the
    // test to skip that comparison.
    QTest::newRow("full") << fameFileOfEvery(ann)
                          << "Showing 60 seconds. 1. Ann, Addition, 1600. 2. Ann, Addition, 1600. "
                             "3. Ann, Addition, 1600. 4. Ann, Addition, 1600. 5. Ann, Addition, "
                             "1600. 6. Ann, Addition, 1600. 7. Ann, Addition, 1600. 8. Ann, "
                             "Addition, 1600. 9. Ann, Addition, 1600. 10. Ann, Addition, 1600."
                          << "";
}

// The Hall of Fame window is described by the table it shows, which a screen reader reads as
// the window opens, and says the table anew when another length is chosen.
void tst_Accessibility::hallOfFameReadsEachPlaceByRank()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, table60);
    QFETCH(QString, table120);
    // The name has no path, so the file lands in the temporary folder that init() made current. It
    // is written and closed before the window is built, so that the window finds it complete.
    QFile fame(QStringLiteral("fame.dat"));
    QVERIFY(fame.open(QIODevice::WriteOnly));
    QCOMPARE(fame.write(file), file.size());
    fame.close();
    // The cast holds because window() creates a HallOfFameWindow for this name.
    auto* window = static_cast<HallOfFameWindow*>(this->window(QStringLiteral("frmHallofFame")));
    QCOMPARE(descriptionOf(window), table60);
    // The window has an announcer of its own, apart from the one of the main window that the other
    // tests listen to.
    auto* announcer = window->findChild<Announcer*>();
    QVERIFY(announcer);
    QSignalSpy spy(announcer, &Announcer::announced);
    window->findChild<QRadioButton*>(QStringLiteral("opt120"))->click();
    if (!table120.isEmpty()) {
        QCOMPARE(descriptionOf(window), table120);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), table120);
    }
    window->findChild<QRadioButton*>(QStringLiteral("opt60"))->click();
    // Going back to the first length has to describe and announce its table again, even though it
    // was already read when the window opened.
    QCOMPARE(descriptionOf(window), table60);
    QCOMPARE(spy.last().at(0).toString(), table60);
}

// A screen reader's review of the window's lines reads each place of the Hall of Fame on a line
// of its own; the rank, which the window does not show, stands on that line left of the name,
// and changes nothing on screen.
void tst_Accessibility::hallOfFameRowsReadWithTheirRanks()
{
    QWidget* window = this->window(QStringLiteral("frmHallofFame"));
    // The test below uses isVisible() and the pixels of the window, and both need it to be on
    // screen.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QList<QWidget*> marks;
    for (int rank = 1; rank <= FameRanks; ++rank) {
        const QString place = QString::number(rank);
        auto* name = window->findChild<QLabel*>(QStringLiteral("Name") + place);
        QVERIFY(name);
        QList<QWidget*> onTheLine;
        for (QWidget* control : window->findChildren<QWidget*>()) {
            // Takes what starts at the same height as the name and ends left of it. Exactly one
            // such control is expected, the mark with the rank; the other columns must not match.
            if (control != name && control->isVisible() &&
                control->geometry().top() == name->geometry().top() &&
                control->geometry().right() < name->geometry().left())
                onTheLine << control;
        }
        QCOMPARE(onTheLine.size(), 1);
        QWidget* mark = onTheLine.first();
        QCOMPARE(nameOf(mark), place + u'.');
        // The same top and the same height put the mark and the name on one line for a reader that
        // groups controls by position, and without focus the mark adds no stop for Tab.
        QCOMPARE(mark->height(), name->height());
        QCOMPARE(mark->focusPolicy(), Qt::NoFocus);
        marks << mark;
    }
    // The marks are real, visible widgets, so the proof that they show nothing is in the pixels:
    // the window looks the same with them and without them.
    const QImage shown = window->grab().toImage();
    for (QWidget* mark : marks)
        mark->hide();
    QCOMPARE(window->grab().toImage(), shown);
}

namespace {

// What a screen reader's review of a window's lines reads of one control, and where.
struct Zone
{
    QString text;
    QRect place;
};

// The controls under an accessible object that such a review reads, as Orca takes them: those on
// display that hold no others and have a place, each by its name, or a separator, which has none,
// by its role.
void collectZones(QAccessibleInterface* accessible, QList<Zone>& zones)
{
    if (accessible->state().invisible)
        return;
    if (accessible->childCount() > 0) {
        for (int i = 0; i < accessible->childCount(); ++i)
            collectZones(accessible->child(i), zones);
        return;
    }
    QString text = accessible->text(QAccessible::Name);
    if (text.isEmpty() && accessible->role() == QAccessible::Separator)
        text = QStringLiteral("separator");
    if (!text.isEmpty() && !accessible->rect().isEmpty())
        zones << Zone{text, accessible->rect()};
}

// Orca's rule for a control on the line of the one before it: their places overlap from top to
// bottom, and their middles stand at most the tolerance apart.
bool onOneLine(const QRect& one, const QRect& other)
{
    if (std::max(one.top(), other.top()) >=
        std::min(one.top() + one.height(), other.top() + other.height()))
        return false;
    const double middle = one.top() + one.height() / 2.0;
    const double otherMiddle = other.top() + other.height() / 2.0;
    return std::abs(middle - otherMiddle) <= ReadingLines::ReviewTolerance;
}

// The lines the review reads, from the top: the controls taken by their tops, each joining the
// line of the one before it where the two stand on one line, and each line read left to right.
QStringList reviewedLines(QList<Zone> zones)
{
    std::stable_sort(zones.begin(), zones.end(),
                     [](const Zone& a, const Zone& b) { return a.place.top() < b.place.top(); });
    QList<QList<Zone>> lines;
    for (const Zone& zone : std::as_const(zones)) {
        if (lines.isEmpty() || !onOneLine(lines.last().last().place, zone.place))
            lines.append(QList<Zone>());
        lines.last() << zone;
    }
    QStringList read;
    for (QList<Zone>& line : lines) {
        std::stable_sort(line.begin(), line.end(), [](const Zone& a, const Zone& b) {
            return a.place.left() < b.place.left();
        });
        QStringList texts;
        for (const Zone& zone : std::as_const(line))
            texts << zone.text;
        read << texts.join(u' ');
    }
    return read;
}

} // namespace

void tst_Accessibility::mainWindowReadsLineByLineAsTheEyeDoes_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("before the first game")
        << QStringList()
        << QStringList{"separator",
                       "0",
                       "CORRECT: 0",
                       "WRONG: 0",
                       "+ 0",
                       "TOTAL: 0",
                       "PERCENT: 0",
                       "separator",
                       "SCORE: 0",
                       "Answer",
                       "CURRENT SETTINGS Thanks for downloading Zorbel 2",
                       "separator",
                       "Zorbel 2",
                       "00.0 SECONDS"};
    const QStringList addition = {"separator",
                                  "1",
                                  "CORRECT: 1",
                                  "WRONG: 0",
                                  "+ 1",
                                  "TOTAL: 1",
                                  "PERCENT:  100%",
                                  "separator",
                                  "SCORE: 100",
                                  "Answer",
                                  "CURRENT SETTINGS Addition Numbers 1 - 1",
                                  "separator",
                                  "Zorbel 2",
                                  "-- PRACTICE"};
    QTest::newRow("addition") << QStringList{"optAdd"} << addition;
    // The division's answer box, bracket and numbers stand level with the counters' rows.
    QTest::newRow("division") << QStringList{"optDiv"}
                              << QStringList{
                                     "separator",     "CORRECT: 1",
                                     "Answer",        "WRONG: 0",
                                     "separator",     "TOTAL: 1",
                                     "1 separator 1", "PERCENT:  100%",
                                     "SCORE: 100",    "CURRENT SETTINGS Division Numbers 1 - 1",
                                     "separator",     "Zorbel 2",
                                     "-- PRACTICE"};
    QTest::newRow("addition after division") << QStringList{"optDiv", "optAdd"} << addition;
}

// A screen reader's review of the main window's lines (Orca's flat review, by its rule for the
// controls of one line) reads the window's client area as the eye does, top to bottom, in both
// layouts: each count on the line of its heading, the problem's rows and the dividing lines on
// lines of their own, the answer box alone, the settings on the line of their title, and the
// time with what it counts. Here after a right answer of a practice game on 1 to 1 of each
// operation in turn.
void tst_Accessibility::mainWindowReadsLineByLineAsTheEyeDoes()
{
    QFETCH(QStringList, operations);
    QFETCH(QStringList, lines);
    MainWindow& window = m_game->window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const QString& operation : std::as_const(operations)) {
        startGame("optPractice", qPrintable(operation), "1", "1");
        answer(m_game->rightAnswer());
        QCOMPARE(m_game->text("lblCorrectNum"), QStringLiteral("1"));
    }
    QList<Zone> zones;
    collectZones(accessibleOf(window.centralWidget()), zones);
    QCOMPARE(reviewedLines(zones), lines);
}

void tst_Accessibility::textBoxIsReadWhole_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // The texts differ in length, from one character to a long path, because a run reported too
    // short or an end that is off by one may show up at one length and not at another.
    QTest::newRow("a wave's path") << "frmSoundSet"
                                   << "txtCorrect"
                                   << "/usr/share/zorbel2/sounds/correct.wav";
    QTest::newRow("one character") << "frmGameSettings"
                                   << "txtRange1"
                                   << "0";
    QTest::newRow("two characters") << "frmGameSettings"
                                    << "txtRange2"
                                    << "15";
    QTest::newRow("an answer") << "frmZorbel"
                               << "txtAnswer"
                               << "-135";
}

// Each box, however long its text, is read to its last character, with its text selected as Tab
// selects it.
void tst_Accessibility::textBoxIsReadWhole()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QWidget* top = this->window(window);
    QVERIFY(top);
    auto* edit =
        top->objectName() == box ? qobject_cast<QLineEdit*>(top) : top->findChild<QLineEdit*>(box);
    QVERIFY(edit);
    // Raises a box's own limit on its length, as setText() would otherwise cut the text and the
    // comparison would fail for a reason that has nothing to do with reading.
    edit->setMaxLength(32767);
    edit->setText(text);
    // The selection is part of the case: it can change how the text is split into runs, and the
    // checks below want both the runs and the selection to give the whole text.
    edit->selectAll();
    QCOMPARE(readRunByRun(edit), text);
    QAccessibleTextInterface* accessible = accessibleOf(edit)->textInterface();
    // The end of a selection lies behind its last character, as text() expects it. For "15"
    // selected whole the two are 0 and 2.
    int start = -1;
    int end = -1;
    accessible->selection(0, &start, &end);
    QCOMPARE(accessible->text(start, end), text);
}

// The name prompt keeps its row of stars on screen, and tells a screen reader that it holds the
// player's name, to be typed over.
void tst_Accessibility::namePromptIsANameBox()
{
    Application application;
    const QString stars = QStringLiteral("************");
    QString description;
    QString read;
    QString name;
    QStringList buttons;
    whenModal([&](QWidget* shown) {
        auto* dialog = qobject_cast<QInputDialog*>(shown);
        QVERIFY(dialog);
        auto* box = dialog->findChild<QLineEdit*>();
        QVERIFY(box);
        description = descriptionOf(box);
        for (auto role : {QDialogButtonBox::Ok, QDialogButtonBox::Cancel}) {
            QPushButton* button = dialog->findChild<QDialogButtonBox*>()->button(role);
            QVERIFY(button);
            buttons << nameOf(button).remove(u'&') + QStringLiteral(": ") + descriptionOf(button);
        }
        read = readRunByRun(box);
        name = nameOf(box);
        dialog->setTextValue(QStringLiteral("Ann"));
        dialog->accept();
    });
    QCOMPARE(application.askText(QStringLiteral("Please enter your name!"),
                                 QStringLiteral("Hall Of Fame"), stars),
             QStringLiteral("Ann"));
    QCOMPARE(read, stars);
    QCOMPARE(description, QStringLiteral("Holds your name for the Hall of Fame: type it over the "
                                         "stars, then press Enter."));
    QCOMPARE(buttons, QStringList({"OK: Enters your score in the Hall of Fame under the name in "
                                   "the box",
                                   "Cancel: Enters your score in the Hall of Fame with no name, "
                                   "as Escape does"}));
    QVERIFY2(!name.contains(u'*'), qPrintable(name));
}

void tst_Accessibility::messageSaysWhy_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("description");
    const QString range =
        QStringLiteral("The range is two whole numbers from 0 to 15: the start not "
                       "above the end, the end at most 15.");
    QTest::newRow("a wave that cannot be played")
        << "missing.wav"
        << "Error!"
        << "The wave file missing.wav could not be played. To choose another wave file or to turn "
           "the sound off: Game, Sound Settings.";
    // Each refused range names the box that is wrong and why, before the rule.
    QTest::newRow("the start above the end")
        << "9-3"
        << "Incorrect Range Usage"
        << "The end of the range, 3, is below its start, 9. " + range;
    QTest::newRow("the end above 15") << "0-16"
                                      << "Incorrect Range Usage"
                                      << "The end of the range, 16, is above 15. " + range;
    QTest::newRow("a start that is no number")
        << "a-9"
        << "Incorrect Range Usage"
        << "The start of the range, \"a\", is not a number. " + range;
    QTest::newRow("an empty end") << "1-"
                                  << "Incorrect Range Usage"
                                  << "The end of the range, \"\", is not a number. " + range;
    QTest::newRow("wider than the table")
        << "-10-15"
        << "Incorrect Range Usage"
        << "The start of the range, -10, is too far below its end: a range holds at most 25 "
           "numbers. " +
               range;
    QTest::newRow("nothing but 0")
        << "0-0"
        << "Incorrect Range Usage"
        << "The range from 0 to 0 holds no number to ask about but 0. " + range;
}

// A message keeps its short text, and tells a screen reader why it came and what to do.
void tst_Accessibility::messageSaysWhy()
{
    QFETCH(QString, cause);
    QFETCH(QString, text);
    QFETCH(QString, description);
    Application application;
    QString shownText;
    QString described;
    whenModal([&](QWidget* shown) {
        auto* box = qobject_cast<QMessageBox*>(shown);
        QVERIFY(box);
        shownText = box->text();
        described = descriptionOf(box);
        box->accept();
    });
    Drill& drill = application.window().drill();
    if (cause.endsWith(QStringLiteral(".wav"))) {
        drill.state().sounds.soundOn = true;
        drill.state().nextSound = cause;
        drill.playSound();
    } else {
        // The last "-" parts the two texts, which may begin with one.
        const qsizetype dash = cause.lastIndexOf(u'-');
        drill.startGame(
            {GameLength::Practice, Operation::Addition, cause.left(dash), cause.mid(dash + 1)},
            [] {});
    }
    QCOMPARE(shownText, text);
    QCOMPARE(described, description);
}

void tst_Accessibility::refusedRangeGivesTheFocusToItsBox_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("box");
    QTest::newRow("the start above the end") << "9"
                                             << "3"
                                             << "txtRange2";
    QTest::newRow("the end above 15") << "0"
                                      << "16"
                                      << "txtRange2";
    QTest::newRow("a start that is no number") << "a"
                                               << "9"
                                               << "txtRange1";
    QTest::newRow("nothing but 0") << "0"
                                   << "0"
                                   << "txtRange2";
}

// After the message, the focus is in the box the message named, its text chosen to be typed over.
void tst_Accessibility::refusedRangeGivesTheFocusToItsBox()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, box);
    GameSettingsWindow* settings = m_game->openSettings();
    QVERIFY(settings);
    auto* start = m_game->control<QLineEdit>("txtRange1", settings);
    auto* end = m_game->control<QLineEdit>("txtRange2", settings);
    start->setText(from);
    end->setText(to);
    auto* ok = m_game->control<QPushButton>("cmdOK", settings);
    ok->setFocus();
    ok->click();
    QCOMPARE(m_game->platform.messages, QStringList{"Incorrect Range Usage"});
    auto* wrong = m_game->control<QLineEdit>(qPrintable(box), settings);
    QCOMPARE(settings->focusWidget(), wrong);
    QCOMPARE(wrong->selectedText(), wrong->text());
}

// With a wave that cannot be played, the judgement is said before the message comes up; the
// answer box then reads no problem that is gone, and the next problem is said once, after it.
void tst_Accessibility::judgementComesBeforeTheMessageItBrings()
{
    Application application;
    MainWindow& main = application.window();
    Drill& drill = main.drill();
    QVERIFY(drill.startGame({GameLength::Practice, Operation::Addition, "1", "1"}));
    drill.state().sounds.soundOn = true;
    drill.state().sounds.correctSound = QStringLiteral("missing.wav");
    QStringList heard;
    connect(&main.announcer(), &Announcer::announced, this,
            [&](const QString& message) { heard << message; });
    auto* box = main.findChild<QLineEdit*>(QStringLiteral("txtAnswer"));
    QString describedDuringTheMessage = QStringLiteral("(no message)");
    whenModal([&](QWidget* shown) {
        auto* message = qobject_cast<QMessageBox*>(shown);
        QVERIFY(message);
        heard << QStringLiteral("message ") + message->text();
        describedDuringTheMessage = descriptionOf(box);
        message->accept();
    });
    box->setText(QStringLiteral("2"));
    QTest::keyClick(box, Qt::Key_Return);
    // The answer box says the problem as the focus comes back to it from the message.
    QCOMPARE(heard, QStringList({"Right.", "message Error!"}));
    QCOMPARE(describedDuringTheMessage, QString());
    QTRY_COMPARE(descriptionOf(box), QStringLiteral("1 plus 1"));
}

// The next problem of an answer in the last tenth of a timed game is not announced: no answer to
// it could count.
void tst_Accessibility::noProblemIsAnnouncedInTheLastTenth()
{
    startGame("opt60sec", "optAdd", "1", "1");
    countDownTo(m_game->window.drill(), 2);
    QSignalSpy spy(&m_game->window.announcer(), &Announcer::announced);
    answer(QStringLiteral("2"));
    m_game->window.drill().countdownTick();
    answer(QStringLiteral("2"));
    QStringList messages = announcedBy(spy);
    QCOMPARE(messages, QStringList({"Right. 1 plus 1.", "Right."}));
}

void tst_Accessibility::escapeSaysHowToLeave_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("hint");
    QTest::newRow("game settings") << "frmGameSettings"
                                   << "Escape does nothing here: Tab to Cancel or OK.";
    QTest::newRow("sound settings") << "frmSoundSet"
                                    << "Escape does nothing here: Tab to Cancel or Done.";
    QTest::newRow("hall of fame") << "frmHallofFame"
                                  << "Escape does nothing here: Tab to Done.";
    QTest::newRow("about") << "frmAbout"
                           << "Escape does nothing here: press Enter on Ok, Ok, let me play "
                              "some more!";
}

// Escape leaves every window open, as before, and tells a screen reader how to leave it.
void tst_Accessibility::escapeSaysHowToLeave()
{
    QFETCH(QString, window);
    QFETCH(QString, hint);
    QWidget* shown = this->window(window);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    Announcer* announcer = shown->findChild<Announcer*>();
    if (!announcer)
        announcer = &m_game->window.announcer();
    QSignalSpy spy(announcer, &Announcer::announced);
    QWidget* focus = shown->focusWidget() ? shown->focusWidget() : shown;
    QTest::keyClick(focus, Qt::Key_Escape);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), hint);
    QVERIFY(shown->isVisible());
}

void tst_Accessibility::optionGroupsSayTheirEnds_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("said");
    QTest::newRow("up from 60 seconds")
        << "frmGameSettings"
        << "opt60sec" << int(Qt::Key_Up) << "60 seconds is the first length.";
    // The last options, whichever they are.
    const auto& lengths = GameSettingsLayout::LengthOptions;
    const auto& operations = GameSettingsLayout::OperationOptions;
    const auto& tables = HallOfFameLayout::TableOptions;
    const QString lastLength =
        QString::fromLatin1(rulesOf(lengths[lengths.size() - 1].key).caption);
    const QString lastOperation =
        QString::fromLatin1(rulesOf(operations[operations.size() - 1].key).name);
    const QString lastTable = QString::fromLatin1(rulesOf(tables[tables.size() - 1].key).caption);
    QTest::addRow("down from %s", qPrintable(lastLength.toLower()))
        << "frmGameSettings" << lengths[lengths.size() - 1].name << int(Qt::Key_Down)
        << lastLength + " is the last length.";
    QTest::newRow("up from addition")
        << "frmGameSettings"
        << "optAdd" << int(Qt::Key_Up) << "Addition is the first operation.";
    QTest::addRow("down from %s", qPrintable(lastOperation.toLower()))
        << "frmGameSettings" << operations[operations.size() - 1].name << int(Qt::Key_Down)
        << lastOperation + " is the last operation.";
    QTest::newRow("inside the group") << "frmGameSettings"
                                      << "opt120sec" << int(Qt::Key_Down) << "";
    QTest::newRow("hall of fame, up")
        << "frmHallofFame"
        << "opt60" << int(Qt::Key_Up) << "60 seconds is the first length.";
    QTest::newRow("hall of fame, down") << "frmHallofFame" << tables[tables.size() - 1].name
                                        << int(Qt::Key_Down) << lastTable + " is the last length.";
}

// An arrow that would move past the first or the last option of a group says so, and moves
// nothing; one inside the group moves as before and says nothing of its own.
void tst_Accessibility::optionGroupsSayTheirEnds()
{
    QFETCH(QString, window);
    QFETCH(QString, option);
    QFETCH(int, key);
    QFETCH(QString, said);
    QWidget* shown = this->window(window);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    auto* button = m_game->control<QRadioButton>(qPrintable(option), shown);
    QVERIFY(button);
    button->setFocus();
    button->setChecked(true);
    Announcer* announcer = shown->findChild<Announcer*>();
    if (!announcer)
        announcer = &m_game->window.announcer();
    QSignalSpy spy(announcer, &Announcer::announced);
    QTest::keyClick(button, Qt::Key(key));
    QStringList messages = announcedBy(spy);
    // The Hall of Fame says the table it moves to; the settings window says nothing then.
    messages.removeIf([](const QString& message) { return message.startsWith("Showing "); });
    QCOMPARE(messages, said.isEmpty() ? QStringList() : QStringList{said});
    QCOMPARE(button->isChecked(), !said.isEmpty());
}

// A group box says its name as the focus enters it; its options do not name it as their label,
// which a screen reader would say again at every arrow.
void tst_Accessibility::optionsLeaveTheirGroupsNameToTheGroup()
{
    GameSettingsWindow* settings = m_game->openSettings();
    for (const char* name : {"opt60sec", "optPractice", "optAdd", "optDiv"}) {
        auto* option = m_game->control<QRadioButton>(name, settings);
        QAccessibleInterface* accessible = accessibleOf(option);
        QCOMPARE(accessible->role(), QAccessible::RadioButton);
        QCOMPARE(accessible->text(QAccessible::Name), option->text());
        QCOMPARE(accessible->state().checked, option->isChecked());
        QVERIFY(accessible->state().checkable);
        QVERIFY2(accessible->relations(QAccessible::Label).isEmpty(), name);
        QAccessibleActionInterface* actions = accessible->actionInterface();
        QVERIFY(actions);
        actions->doAction(QAccessibleActionInterface::toggleAction());
        QVERIFY(option->isChecked());
    }
    QCOMPARE(nameOf(m_game->control<QGroupBox>("Frame1", settings)), QStringLiteral("Length"));
}

// An option's name leaves out the mark of its access key, as the option shows its caption: a
// doubled ampersand is shown, and read, as one.
void tst_Accessibility::optionsAreReadWithoutTheAccessKeyMark_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("name");
    QTest::newRow("no mark") << "60 seconds"
                             << "60 seconds";
    QTest::newRow("first letter") << "&Addition"
                                  << "Addition";
    QTest::newRow("inner letter") << "Di&vision"
                                  << "Division";
    QTest::newRow("doubled") << "Tom && Jerry"
                             << "Tom & Jerry";
    QTest::newRow("doubled and a mark") << "&Tom && Jerry"
                                        << "Tom & Jerry";
    QTest::newRow("mark at the end") << "Practice&"
                                     << "Practice";
    QTest::newRow("mark alone") << "&"
                                << "";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_Accessibility::optionsAreReadWithoutTheAccessKeyMark()
{
    QFETCH(QString, caption);
    QFETCH(QString, name);
    QWidget window;
    QRadioButton* option =
        Controls::makeOption(&window, QStringLiteral("optTest"), {0, 0, 1500, 300}, caption);
    QCOMPARE(nameOf(option), name);
}

// The window's description read the places as it opened; Tab back to the option of the table
// shown reads them again.
void tst_Accessibility::hallOfFameReadsThePlacesAgainOnTab()
{
    auto* fame = static_cast<HallOfFameWindow*>(window(QStringLiteral("frmHallofFame")));
    fame->show();
    QVERIFY(QTest::qWaitForWindowActive(fame));
    auto* announcer = fame->findChild<Announcer*>();
    QVERIFY(announcer);
    auto* option = m_game->control<QRadioButton>("opt60", fame);
    auto* done = m_game->control<QPushButton>("cmdDone", fame);
    done->setFocus(Qt::OtherFocusReason);
    QSignalSpy spy(announcer, &Announcer::announced);
    QTest::keyClick(done, Qt::Key_Tab);
    QTRY_COMPARE(fame->focusWidget(), option);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(),
             QStringLiteral("Showing 60 seconds. Places 1 to 10 free."));
    option->setFocus(Qt::OtherFocusReason);
    done->setFocus(Qt::OtherFocusReason);
    option->setFocus(Qt::MouseFocusReason);
    QCOMPARE(spy.count(), 1);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the code that moc
// generates for it has to be included here, after the class.
QTEST_MAIN(tst_Accessibility)
#include "tst_accessibility.moc"
