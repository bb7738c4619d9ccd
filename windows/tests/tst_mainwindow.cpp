// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

using Field = GameDisplay::Field;

// The main window at start-up and in play: what it shows, its menu, the two layouts, Enter in the
// answer boxes, the keyboard focus, the countdown timer and the ways the program ends.
class tst_MainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these slots in the order they stand here. A slot whose name ends in _data is
    // not a test itself: it fills the table for the slot of the same name without the ending,
    // which then runs once for each row.
    void startUp_data();
    void startUp();
    void startUpSeedsTheGeneratorAndLeavesTheTimerOff();
    void menu();
    void enterAtStartUpDoesNothing();
    void layouts_data();
    void layouts();
    void enterAnswers_data();
    void enterAnswers();
    void onlyEnterSubmits_data();
    void onlyEnterSubmits();
    void onlyTheAnswerBoxesTakeTheFocus();
    void focusIsInTheShownBoxAfterOk_data();
    void focusIsInTheShownBoxAfterOk();
    void timerRunsExactlyWhileTheCountdownRuns();
    void programEnds_data();
    void programEnds();
};

// Each row expects one control, with the text and visibility it has before a game. The standard
// problem is on show with zeros; the division controls exist too, but are hidden.
void tst_MainWindow::startUp_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("visible");
    // The name serves twice, as the row's label in the test output and as the object name that
    // startUp() looks up, so a failing row says which control is wrong.
    auto row = [](const char* name, const char* text, bool visible) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(text) << visible;
    };
    row("lblCounter", "00.0", true);
    row("lblSeconds", "SECONDS", true);
    row("lblOper", "+", true);
    row("lblNum1", "0", true);
    row("lblNum2", "0", true);
    row("txtAnswer", "", true);
    row("lblCorrectNum", "0", true);
    row("lblWrongNum", "0", true);
    row("lblTotalNum", "0", true);
    row("lblPercentNum", "0", true);
    row("lblScoreNum", "0", true);
    row("lblSetOper", "Thanks for downloading", true);
    row("lblSetRange", "Zorbel 2", true);
    row("txtDivAns", "", false);
    row("lblDivNum1", "0", false);
    row("lblDivNum2", "0", false);
}

void tst_MainWindow::startUp()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, visible);
    WindowFixture game;
    game.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game.window));
    QWidget* widget = game.window.findChild<QWidget*>(name);
    QVERIFY(widget);
    // The rows mix labels and line edits, and QWidget has no text() of its own, so the cast picks
    // the branch. A row may therefore name only a QLabel or a QLineEdit.
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else
        QCOMPARE(qobject_cast<QLineEdit*>(widget)->text(), text);
    // isVisible() depends on the window as well: before show() it is false even for the controls
    // that should be seen, which is why the window is shown first.
    QCOMPARE(widget->isVisible(), visible);
}

void tst_MainWindow::startUpSeedsTheGeneratorAndLeavesTheTimerOff()
{
    WindowFixture game;
    // The whole log is compared, so building the window must ask for the seed once and log nothing
    // else. timerRunsExactlyWhileTheCountdownRuns() relies on this entry being the first.
    QCOMPARE(game.platform.log, QStringList{"seedRandom"});
    auto* timer = game.control<QTimer>("Timer1");
    QVERIFY(timer);
    QVERIFY(!timer->isActive());
}

void tst_MainWindow::menu()
{
    WindowFixture game;
    const QList<QAction*> bar = game.window.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    auto* mnuGame = game.control<QMenu>("mnuGame");
    QVERIFY(mnuGame);
    QCOMPARE(bar[0]->menu(), mnuGame);
    QCOMPARE(mnuGame->title(), QStringLiteral("&Game"));
    QCOMPARE(bar[1]->objectName(), QStringLiteral("mnuAbout"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&About"));
    QVERIFY(!bar[1]->menu());

    // Each entry becomes one string of object name, equals sign and caption, with a dash for a
    // separator. One comparison then covers the order, the names, the captions with their access
    // keys and the number of entries.
    QStringList items;
    for (QAction* action : mnuGame->actions())
        items << action->objectName() + u'=' +
                     (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items, QStringList({"mnuStart=&Start", "mnuNUM1=-", "mnuHallofFame=&Hall of Fame",
                                 "mnuSoundSet=&Sound Settings", "mnuNUM2=-", "mnuExit=E&xit"}));
}

// The start-up problem reads 0 + 0, so 0 would be its right answer. If Enter judged it, the
// counters would go up and the box would be emptied, as enterAnswers() shows for a game in play.
void tst_MainWindow::enterAtStartUpDoesNothing()
{
    WindowFixture game;
    auto* box = game.control<QLineEdit>("txtAnswer");
    // The keys are sent straight to the box, so this works without showing the window or giving
    // the box the focus.
    QTest::keyClicks(box, "0");
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), QStringLiteral("0"));
    for (const char* counter : {"lblCorrectNum", "lblWrongNum", "lblTotalNum", "lblNum1"})
        QCOMPARE(game.text(counter), QStringLiteral("0"));
    QCOMPARE(game.text("lblCounter"), QStringLiteral("00.0"));
}

// The division column tells which layout must be on show after the last operation in the list. The
// rows with two games check that the layout changes over in both directions within one window.
void tst_MainWindow::layouts_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<bool>("division");
    QTest::newRow("addition") << QStringList{"optAdd"} << false;
    QTest::newRow("subtraction") << QStringList{"optSub"} << false;
    QTest::newRow("multiplication") << QStringList{"optMul"} << false;
    QTest::newRow("division") << QStringList{"optDiv"} << true;
    QTest::newRow("division, then addition") << QStringList{"optDiv", "optAdd"} << false;
    QTest::newRow("addition, then division") << QStringList{"optAdd", "optDiv"} << true;
}

void tst_MainWindow::layouts()
{
    QFETCH(QStringList, operations);
    QFETCH(bool, division);
    WindowFixture game;
    game.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game.window));
    for (const QString& operation : operations)
        game.startGame("opt60sec", qPrintable(operation));

    const QStringList standardControls = {"txtAnswer", "lblNum1", "lblNum2", "AddSubMulLine",
                                          "lblOper"};
    const QStringList divisionControls = {"txtDivAns", "lblDivNum1", "lblDivNum2", "DivLine1",
                                          "DivLine2"};
    // The two groups must be opposites, so a control left on show after a change of layout fails
    // here. With optDiv last, the first loop expects false and the second true.
    for (const QString& name : standardControls)
        QCOMPARE(game.window.findChild<QWidget*>(name)->isVisible(), !division);
    for (const QString& name : divisionControls)
        QCOMPARE(game.window.findChild<QWidget*>(name)->isVisible(), division);

    // The shown problem is the one the game asks.
    GameDisplay& shown = game.window.display();
    if (division) {
        QCOMPARE(game.text("lblDivNum1"), shown.text(Field::DivNum1));
        QCOMPARE(game.text("lblDivNum2"), shown.text(Field::DivNum2));
        // The label reads 0 at start-up, so a number above 0 shows that a problem has replaced
        // that text.
        QVERIFY(game.text("lblDivNum1").toInt() > 0);
    } else {
        QCOMPARE(game.text("lblNum1"), shown.text(Field::Num1));
        QCOMPARE(game.text("lblNum2"), shown.text(Field::Num2));
        QCOMPARE(game.text("lblOper"), shown.text(Field::OperationSymbol));
    }
}

// Qt tells the main Enter key, Key_Return, from the one on the keypad, Key_Enter. Both must
// submit, and a held Shift, Ctrl or Alt must not get in the way.
void tst_MainWindow::enterAnswers_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("key");
    // A value's type must match its column, or Qt Test stops the run. That is why the rows wrap
    // the key in int() and a single modifier in Qt::KeyboardModifiers.
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Enter") << "optAdd" << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("keypad Enter") << "optMul" << int(Qt::Key_Enter)
                                  << Qt::KeyboardModifiers(Qt::KeypadModifier);
    QTest::newRow("Shift+Enter") << "optSub" << int(Qt::Key_Return)
                                 << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Enter") << "optAdd" << int(Qt::Key_Return)
                                << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Alt+Enter") << "optAdd" << int(Qt::Key_Return)
                               << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("division, Enter") << "optDiv" << int(Qt::Key_Return) << Qt::KeyboardModifiers();
    QTest::newRow("division, keypad Enter")
        << "optDiv" << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void tst_MainWindow::enterAnswers()
{
    QFETCH(QString, operation);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture game;
    game.startGame("opt60sec", qPrintable(operation));

    QLineEdit* box = game.answerBox();
    const QString right = game.rightAnswer();
    QTest::keyClicks(box, right);
    QCOMPARE(game.text("lblTotalNum"), QStringLiteral("0"));
    QTest::keyClick(box, Qt::Key(key), modifiers);
    QCOMPARE(game.text("lblCorrectNum"), QStringLiteral("1"));
    QCOMPARE(game.text("lblTotalNum"), QStringLiteral("1"));
    // One right answer out of one is 100 percent. The comparison is exact, so the leading space is
    // part of the expected text.
    QCOMPARE(game.text("lblPercentNum"), QStringLiteral(" 100%"));
    // A judged answer leaves the box empty. The second answer below is typed without clearing the
    // box first and depends on this.
    QCOMPARE(box->text(), QString());

    // The right answer is asked for again, since the earlier one belongs to the first problem. A 1
    // put after it makes another number: 7 becomes 71, and 0 becomes 01, which is 1.
    QTest::keyClicks(box, game.rightAnswer() + u'1');
    QTest::keyClick(box, Qt::Key(key), modifiers);
    QCOMPARE(game.text("lblWrongNum"), QStringLiteral("1"));
    QCOMPARE(game.text("lblScoreNum"), QStringLiteral("50"));
}

void tst_MainWindow::onlyEnterSubmits_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Space") << "optAdd" << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("Escape") << "optAdd" << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
    // Ctrl+J and Ctrl+M stand for the ASCII control codes 10 and 13. A handler that went by the
    // character instead of the key code could take them for Enter.
    QTest::newRow("Ctrl+J, a line feed")
        << "optAdd" << int(Qt::Key_J) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+M, a carriage return")
        << "optAdd" << int(Qt::Key_M) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Up") << "optAdd" << int(Qt::Key_Up) << Qt::KeyboardModifiers();
    QTest::newRow("division, Space") << "optDiv" << int(Qt::Key_Space) << Qt::KeyboardModifiers();
    QTest::newRow("division, Escape") << "optDiv" << int(Qt::Key_Escape) << Qt::KeyboardModifiers();
}

// Keys other than Enter leave the answer in its box unjudged; Enter then judges it.
void tst_MainWindow::onlyEnterSubmits()
{
    QFETCH(QString, operation);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    WindowFixture game;
    game.startGame("opt60sec", qPrintable(operation));

    QLineEdit* box = game.answerBox();
    const QString right = game.rightAnswer();
    QTest::keyClicks(box, right);
    QTest::keyClick(box, Qt::Key(key), modifiers);
    QCOMPARE(game.text("lblTotalNum"), QStringLiteral("0"));
    // The key pressed before may have changed the text, as Space could by adding a character, so
    // the answer is put back whole. It is still the right one, because no answer has been judged
    // yet.
    box->setText(right);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(game.text("lblCorrectNum"), QStringLiteral("1"));
}

void tst_MainWindow::onlyTheAnswerBoxesTakeTheFocus()
{
    WindowFixture game;
    QStringList chain;
    // The focus chain is a ring, so the walk ends when it comes back to the window. It can also
    // hold widgets that are windows of their own, such as menus, which the test of window() leaves
    // out.
    for (QWidget* widget = game.window.nextInFocusChain(); widget != &game.window;
         widget = widget->nextInFocusChain())
        if (widget->window() == &game.window && widget->focusPolicy() != Qt::NoFocus)
            chain << widget->objectName();
    // txtDivAns is listed although it is hidden at this point, because a focus policy does not
    // depend on visibility.
    QCOMPARE(chain, QStringList({"txtAnswer", "txtDivAns"}));
}

void tst_MainWindow::focusIsInTheShownBoxAfterOk_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("box");
    QTest::newRow("standard") << "optAdd"
                              << "txtAnswer";
    QTest::newRow("division") << "optDiv"
                              << "txtDivAns";
}

void tst_MainWindow::focusIsInTheShownBoxAfterOk()
{
    QFETCH(QString, operation);
    QFETCH(QString, box);
    WindowFixture game;
    game.window.show();
    // Keyboard focus belongs to the active window, so this test has to show the windows and wait
    // for each to become active, unlike those that send keys to a given box.
    QVERIFY(QTest::qWaitForWindowActive(&game.window));
    GameSettingsWindow* settings = game.openSettings();
    QVERIFY(QTest::qWaitForWindowActive(settings));
    game.control<QRadioButton>(qPrintable(operation), settings)->click();
    game.control<QPushButton>("cmdOK", settings)->click();
    QTRY_VERIFY(!game.settings());

    // The window manager hands the main window the keyboard back; the focus is then where the
    // player types.
    game.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&game.window));
    QTRY_COMPARE(QApplication::focusWidget(), game.window.findChild<QWidget*>(box));
    // The keys go to whichever widget has the focus, not to a box found by name, so the answer
    // counts only if the player could type it without a click.
    QTest::keyClicks(QApplication::focusWidget(), game.rightAnswer());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(game.text("lblCorrectNum"), QStringLiteral("1"));
}

void tst_MainWindow::timerRunsExactlyWhileTheCountdownRuns()
{
    WindowFixture game;
    auto* timer = game.control<QTimer>("Timer1");
    game.startGame("opt60sec");
    QVERIFY(timer->isActive());
    // The interval is in milliseconds: a tick is a tenth of a second, and 60 seconds take 600
    // ticks. Qt's default coarse timer may be off by about 5 percent, hence the precise type.
    QCOMPARE(timer->interval(), 100);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    // Practice has no countdown, so starting it must stop the timer that the 60-second game left
    // running.
    game.startGame("optPractice");
    QVERIFY(!timer->isActive());
    game.startGame("opt300sec");
    QVERIFY(timer->isActive());

    // The last tenth of a second: the timer's own tick ends the game and stops it.
    countDownTo(game.window.drill(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
    QCOMPARE(game.text("lblCounter"), QStringLiteral("0.0"));
    // The first entry, seedRandom, is skipped. Exactly one more may follow the three games: the
    // 60-second game and the practice game were replaced, not played out, and must not report an
    // end.
    QCOMPARE(game.platform.log.mid(1), QStringList{"timedGameEnded"});
}

void tst_MainWindow::programEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Game, Exit") << "exit";
    QTest::newRow("close box") << "close";
    QTest::newRow("close box, other windows open") << "close with others";
    QTest::newRow("close box, a window of no owner open") << "close with an unowned window";
}

void tst_MainWindow::programEnds()
{
    QFETCH(QString, how);
    WindowFixture game;
    game.window.show();
    if (how == QStringLiteral("close with others")) {
        game.openSettings();
        game.choose("mnuAbout");
    }
    // Any window still open, even one that no other window owns, must not keep the game alive.
    QWidget unowned;
    // This widget has no parent, so closing the main window does not close it. Qt by default quits
    // when the last window closes, which cannot happen while this one is open.
    if (how == QStringLiteral("close with an unowned window"))
        unowned.show();
    // A request to quit has no effect before the event loop runs. The zero timer fires once exec()
    // below has started, so the exit or close happens inside the loop.
    QTimer::singleShot(0, &game.window, [&] {
        if (how == QStringLiteral("exit"))
            game.choose("mnuExit");
        else
            game.window.close();
    });
    // If the program fails to end, this timer leaves the loop after 10 seconds with code 1. The
    // comparison with 0 then fails, where otherwise the test would hang.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
}

// The macro writes a main() that creates the application object and runs the slots. The moc file
// is included after it because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
