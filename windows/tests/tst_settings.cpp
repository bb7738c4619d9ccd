// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"
#include "forms/testing/Accessibility.h"
#include "windows/GameSettingsLayout.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

// The game settings window and the About window: their defaults, their keys, what OK and Cancel
// do, and how the menu shows them.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    // Each test builds its own WindowFixture, so no choice, range or log entry carries over from
    // one test or row to the next.
    void defaults();
    void toolTips();
    void tabOrder();
    void rangeBoxesTakeTwoCharacters_data();
    void rangeBoxesTakeTwoCharacters();
    void okWithTheDefaultsStartsAGame();
    void choicesReachTheGame_data();
    void choicesReachTheGame();
    void closingThenReopeningShowsTheDefaults_data();
    void closingThenReopeningShowsTheDefaults();
    void rejectedRangeKeepsTheWindowOpen_data();
    void rejectedRangeKeepsTheWindowOpen();
    void showingAnOpenWindowKeepsWhatItHolds();
    void keysCloseNoWindow_data();
    void keysCloseNoWindow();
    void enterPressesTheButtonWithTheFocus_data();
    void enterPressesTheButtonWithTheFocus();
    void optionsChosenThroughTheToggleAction_data();
    void optionsChosenThroughTheToggleAction();
    void timedGameCountsDownWhileTheWindowIsOpen();
    void aboutButtonClosesIt();
};

namespace {

// The object names of both frames' options, in the order of their tables: the lengths', then the
// operations'.
QStringList optionNames()
{
    QStringList names;
    for (const auto& option : GameSettingsLayout::LengthOptions)
        names << QString::fromLatin1(option.name);
    // The operations must come after the lengths, because tabOrder() uses this list as the
    // expected order of the Tab key.
    for (const auto& option : GameSettingsLayout::OperationOptions)
        names << QString::fromLatin1(option.name);
    return names;
}

// Returns the checked options in the order of optionNames(), not in the order of clicking, so the
// length comes before the operation. A frame with no option checked, or with two, shows up as a
// list of the wrong length.
QStringList chosen(const WindowFixture& game, QWidget* window)
{
    QStringList chosen;
    for (const QString& name : optionNames())
        if (game.control<QRadioButton>(qPrintable(name), window)->isChecked())
            chosen << name;
    return chosen;
}

// Joins both boxes into one string, such as 0|9, so that one comparison covers the whole range.
QString rangeOf(const WindowFixture& game, QWidget* window)
{
    return game.control<QLineEdit>("txtRange1", window)->text() + u'|' +
           game.control<QLineEdit>("txtRange2", window)->text();
}

void typeRange(const WindowFixture& game, QWidget* window, const QString& from, const QString& to)
{
    for (auto [name, text] : {std::pair{"txtRange1", from}, std::pair{"txtRange2", to}}) {
        auto* box = game.control<QLineEdit>(name, window);
        // The selected text is replaced by the first key. Without this, typing 12 after the
        // default 0 would run into the limit of two characters. An empty text sends no key at all
        // and leaves the box as it was.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
}

} // namespace

void tst_Settings::defaults()
{
    WindowFixture game;
    GameSettingsWindow* window = game.openSettings();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(chosen(game, window), QStringList({"opt60sec", "optAdd"}));
    QCOMPARE(rangeOf(game, window), QStringLiteral("0|9"));
}

void tst_Settings::toolTips()
{
    WindowFixture game;
    GameSettingsWindow* window = game.openSettings();
    QStringList tipped;
    // The search goes through children at every depth, so a tip on a control that should have none
    // is found as well as a missing one.
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (!widget->toolTip().isEmpty()) {
            QCOMPARE(widget->toolTip(),
                     QStringLiteral("Note: Range can be set anywhere from 0 to 15."));
            tipped << widget->objectName();
        }
    // The order in which findChildren() returns widgets is of no interest here, so the names are
    // sorted. Capitals sort before small letters, which puts Label1 ahead of lblDash.
    tipped.sort();
    QCOMPARE(tipped, QStringList({"Label1", "lblDash", "txtRange1", "txtRange2"}));
}

void tst_Settings::tabOrder()
{
    WindowFixture game;
    GameSettingsWindow* window = game.openSettings();
    QStringList chain;
    // Follows the ring of widgets from the window back to itself and keeps those that the Tab key
    // can reach. Widgets that take the focus by a click alone, or not at all, are passed over.
    for (QWidget* widget = window->nextInFocusChain(); widget != window;
         widget = widget->nextInFocusChain())
        if (widget->focusPolicy() & Qt::TabFocus)
            chain << widget->objectName();
    // Cancel comes before OK in the order. The options are listed one by one, whether or not they
    // are checked, since the chain itself does not depend on that.
    QCOMPARE(chain, optionNames() + QStringList({"txtRange1", "txtRange2", "cmdCancel", "cmdOK"}));
}

void tst_Settings::rangeBoxesTakeTwoCharacters_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("start") << "txtRange1";
    QTest::newRow("end") << "txtRange2";
}

void tst_Settings::rangeBoxesTakeTwoCharacters()
{
    QFETCH(QString, box);
    WindowFixture game;
    auto* range = game.control<QLineEdit>(qPrintable(box), game.openSettings());
    // The default digit is selected first, so the box starts over: 1 and 2 fit, and the 3 is
    // dropped.
    range->selectAll();
    QTest::keyClicks(range, "123");
    QCOMPARE(range->text(), QStringLiteral("12"));
    // Moves the cursor to the end without selecting anything. The 4 would then be added after 12,
    // not typed over it, and the full box must refuse it.
    range->end(false);
    QTest::keyClicks(range, "4");
    QCOMPARE(range->text(), QStringLiteral("12"));
}

void tst_Settings::okWithTheDefaultsStartsAGame()
{
    WindowFixture game;
    // A QPointer turns null when its window is deleted. The deletion happens in the event loop
    // after the click, so the test waits for the null and does not look for it at once.
    QPointer<GameSettingsWindow> window = game.openSettings();
    game.control<QPushButton>("cmdOK", window)->click();
    QTRY_VERIFY(window.isNull());
    QCOMPARE(game.text("lblSetOper"), QStringLiteral("Addition"));
    QCOMPARE(game.text("lblSetRange"), QStringLiteral("Numbers 0 - 9"));
    QCOMPARE(game.text("lblCounter"), QStringLiteral("60"));
    QCOMPARE(game.text("lblSeconds"), QStringLiteral("SECONDS"));
    QCOMPARE(game.text("lblOper"), QStringLiteral("+"));
    QVERIFY(game.text("lblNum1").toInt() > 0);
    // The fixture's platform records messages for the user in this list. An empty list means that
    // the default range was accepted without complaint.
    QVERIFY(game.platform.messages.isEmpty());
}

// The rows leave out the defaults, 60 seconds and addition, which okWithTheDefaultsStartsAGame()
// covers. Practice has no time limit, so its counter shows dashes and its label reads PRACTICE.
void tst_Settings::choicesReachTheGame_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("lengthLabel");
    QTest::addColumn<QString>("settingsOperation");
    QTest::newRow("120, subtraction") << "opt120sec"
                                      << "optSub"
                                      << "120"
                                      << "SECONDS"
                                      << "Subtraction";
    QTest::newRow("300, multiplication") << "opt300sec"
                                         << "optMul"
                                         << "300"
                                         << "SECONDS"
                                         << "Multiplication";
    QTest::newRow("practice, division") << "optPractice"
                                        << "optDiv"
                                        << "--"
                                        << "PRACTICE"
                                        << "Division";
}

void tst_Settings::choicesReachTheGame()
{
    QFETCH(QString, length);
    QFETCH(QString, operation);
    QFETCH(QString, counter);
    QFETCH(QString, lengthLabel);
    QFETCH(QString, settingsOperation);
    WindowFixture game;
    GameSettingsWindow* window = game.openSettings();
    // The range is typed before startGame() makes the other choices. The expected text, Numbers 2
    // - 12, holds only if the game is started from this same window, with its boxes left alone.
    typeRange(game, window, QStringLiteral("2"), QStringLiteral("12"));
    game.startGame(qPrintable(length), qPrintable(operation));
    QCOMPARE(game.text("lblCounter"), counter);
    QCOMPARE(game.text("lblSeconds"), lengthLabel);
    QCOMPARE(game.text("lblSetOper"), settingsOperation);
    QCOMPARE(game.text("lblSetRange"), QStringLiteral("Numbers 2 - 12"));
}

void tst_Settings::closingThenReopeningShowsTheDefaults_data()
{
    QTest::addColumn<bool>("cancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("close box") << false;
}

void tst_Settings::closingThenReopeningShowsTheDefaults()
{
    QFETCH(bool, cancel);
    WindowFixture game;
    QPointer<GameSettingsWindow> window = game.openSettings();
    // All the settings are moved away from their defaults, so that anything the next window took
    // over from this one would show in the comparisons at the end.
    game.control<QRadioButton>("optDiv", window)->click();
    game.control<QRadioButton>("opt300sec", window)->click();
    typeRange(game, window, QStringLiteral("3"), QStringLiteral("5"));
    if (cancel)
        game.control<QPushButton>("cmdCancel", window)->click();
    else
        window->close();
    // The old window has to be gone before the next openSettings(), which returns a window that is
    // still open instead of making a fresh one, as showingAnOpenWindowKeepsWhatItHolds() checks.
    QTRY_VERIFY(window.isNull());
    // The label still has its start-up text, so neither way of closing has started a game.
    QCOMPARE(game.text("lblSetOper"), QStringLiteral("Thanks for downloading"));

    window = game.openSettings();
    QCOMPARE(chosen(game, window), QStringList({"opt60sec", "optAdd"}));
    QCOMPARE(rangeOf(game, window), QStringLiteral("0|9"));
}

// The first row fails only if the values are compared as numbers: as text, 10 sorts before 9 and
// would pass. In the second row, 16 is the first value beyond the limit of 15.
void tst_Settings::rejectedRangeKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("start beyond end") << "10"
                                      << "9";
    QTest::newRow("end beyond 15") << "0"
                                   << "16";
}

void tst_Settings::rejectedRangeKeepsTheWindowOpen()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    WindowFixture game;
    QPointer<GameSettingsWindow> window = game.openSettings();
    // Subtraction is not the default, so the later check can tell a window that kept its choices
    // from one that was reset.
    game.control<QRadioButton>("optSub", window)->click();
    typeRange(game, window, from, to);
    game.control<QPushButton>("cmdOK", window)->click();
    QCOMPARE(game.platform.messages, QStringList{"Incorrect Range Usage"});

    // Lets pending events run, including a deferred deletion. A window that had been closed by
    // mistake would be gone after this, and the checks below would notice.
    QTest::qWait(0);
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());
    QCOMPARE(chosen(game, window), QStringList({"opt60sec", "optSub"}));
    QCOMPARE(rangeOf(game, window), from + u'|' + to);
    // Both labels still have their start-up texts: a rejected range must not reach the main window
    // or start a game.
    QCOMPARE(game.text("lblSetRange"), QStringLiteral("Zorbel 2"));
    QCOMPARE(game.text("lblCounter"), QStringLiteral("00.0"));
}

void tst_Settings::showingAnOpenWindowKeepsWhatItHolds()
{
    WindowFixture game;
    GameSettingsWindow* window = game.openSettings();
    game.control<QRadioButton>("optMul", window)->click();
    // Asking for the settings again must give back the same window, not a second one. The count of
    // children and the option still checked show that it was neither doubled nor reset.
    QCOMPARE(game.openSettings(), window);
    QCOMPARE(game.window.findChildren<GameSettingsWindow*>().size(), 1);
    QCOMPARE(chosen(game, window), QStringList({"opt60sec", "optMul"}));

    game.choose("mnuAbout");
    AboutWindow* about = game.about();
    game.choose("mnuAbout");
    QCOMPARE(game.about(), about);
    QCOMPARE(game.window.findChildren<AboutWindow*>().size(), 1);
}

// In an ordinary Qt dialog, Escape closes it and Enter can press a default button from another
// control. These rows check that neither happens here, with the focus on an option, in a range box
// and on a button.
void tst_Settings::keysCloseNoWindow_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::newRow("settings, Enter on an option") << "mnuStart"
                                                  << "opt60sec" << int(Qt::Key_Return);
    QTest::newRow("settings, keypad Enter in a range") << "mnuStart"
                                                       << "txtRange2" << int(Qt::Key_Enter);
    QTest::newRow("settings, Escape") << "mnuStart"
                                      << "optAdd" << int(Qt::Key_Escape);
    QTest::newRow("settings, Escape on Cancel") << "mnuStart"
                                                << "cmdCancel" << int(Qt::Key_Escape);
    QTest::newRow("About, Escape") << "mnuAbout"
                                   << "Command1" << int(Qt::Key_Escape);
}

void tst_Settings::keysCloseNoWindow()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, focus);
    QFETCH(int, key);
    WindowFixture game;
    game.window.show();
    game.choose(qPrintable(menuItem));
    // The menu item has opened one of the two windows, so whichever is found is the one under
    // test. The casts give both branches the common type QWidget, which the conditional operator
    // needs.
    QPointer<QWidget> window = game.settings() ? static_cast<QWidget*>(game.settings())
                                               : static_cast<QWidget*>(game.about());
    QVERIFY(QTest::qWaitForWindowActive(window));
    // An auto-default or default button in a dialog answers Enter even when the focus is
    // elsewhere, so no button in either window may be one.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        QVERIFY(!button->autoDefault());
        QVERIFY(!button->isDefault());
    }
    QWidget* target = window->findChild<QWidget*>(focus);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QTest::qWait(0);
    QVERIFY(!window.isNull());
    QVERIFY(window->isVisible());
    QCOMPARE(game.text("lblSetOper"), QStringLiteral("Thanks for downloading"));
}

void tst_Settings::enterPressesTheButtonWithTheFocus_data()
{
    QTest::addColumn<QString>("menuItem");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("settingsOperation");
    // This is the start-up text of the label, which stands for no game started. The rows for OK
    // expect Subtraction instead.
    const QString none = QStringLiteral("Thanks for downloading");
    QTest::newRow("settings, Enter on OK") << "mnuStart"
                                           << "cmdOK" << int(Qt::Key_Return) << "Subtraction";
    QTest::newRow("settings, keypad Enter on OK") << "mnuStart"
                                                  << "cmdOK" << int(Qt::Key_Enter) << "Subtraction";
    QTest::newRow("settings, Enter on Cancel") << "mnuStart"
                                               << "cmdCancel" << int(Qt::Key_Return) << none;
    QTest::newRow("About, Enter") << "mnuAbout"
                                  << "Command1" << int(Qt::Key_Return) << none;
    QTest::newRow("About, keypad Enter") << "mnuAbout"
                                         << "Command1" << int(Qt::Key_Enter) << none;
}

// Enter presses the button that has the focus, as Space does: the window closes, and OK starts
// the game chosen.
void tst_Settings::enterPressesTheButtonWithTheFocus()
{
    QFETCH(QString, menuItem);
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QString, settingsOperation);
    WindowFixture game;
    game.window.show();
    game.choose(qPrintable(menuItem));
    QPointer<QWidget> window = game.settings() ? static_cast<QWidget*>(game.settings())
                                               : static_cast<QWidget*>(game.about());
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Only the settings window has options. Subtraction is chosen because it differs from the
    // default, so the label at the end proves that OK passed on the choice and not just the
    // defaults.
    if (game.settings())
        game.control<QRadioButton>("optSub", window)->click();
    QWidget* target = window->findChild<QWidget*>(button);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    QTRY_VERIFY(window.isNull());
    QCOMPARE(game.text("lblSetOper"), settingsOperation);
}

void tst_Settings::optionsChosenThroughTheToggleAction_data()
{
    QTest::addColumn<QStringList>("toggled");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("settingsOperation");
    // Each option, the first of a frame after another one, so that its toggle is what chooses it.
    const auto& lengths = GameSettingsLayout::LengthOptions;
    for (const auto& option : lengths) {
        const LengthRules& rules = rulesOf(option.key);
        QStringList toggled{QString::fromLatin1(option.name)};
        // The loop variable is a reference into the table, so comparing addresses finds the first
        // element. That option is the one already checked in a new window; toggling the last one
        // first unchecks it, and its own toggle then has something to do.
        if (&option == &lengths[0])
            toggled.prepend(QString::fromLatin1(lengths[lengths.size() - 1].name));
        // A length with seconds expects that number as the counter, so 120 gives the text 120. A
        // length without any expects dashes. The operation is not touched and stays at Addition.
        QTest::newRow(option.name)
            << toggled
            << (rules.seconds > 0 ? QString::number(rules.seconds) : QStringLiteral("--"))
            << "Addition";
    }
    const auto& operations = GameSettingsLayout::OperationOptions;
    for (const auto& option : operations) {
        QStringList toggled{QString::fromLatin1(option.name)};
        if (&option == &operations[0])
            toggled.prepend(QString::fromLatin1(operations[operations.size() - 1].name));
        // Only the operation changes here, so the counter is that of the default length, 60.
        QTest::newRow(option.name) << toggled << "60" << rulesOf(option.key).name;
    }
    QTest::newRow("both frames") << QStringList{"optPractice", "optMul"} << "--"
                                 << "Multiplication";
}

// An assistive technology chooses an option with its toggle action, which clicks nothing: the
// game that OK starts is still the one chosen.
void tst_Settings::optionsChosenThroughTheToggleAction()
{
    QFETCH(QStringList, toggled);
    QFETCH(QString, counter);
    QFETCH(QString, settingsOperation);
    WindowFixture game;
    GameSettingsWindow* window = game.openSettings();
    for (const QString& name : toggled) {
        auto* option = game.control<QRadioButton>(qPrintable(name), window);
        QVERIFY(toggle(option));
        // The state is checked after each toggle, so a failure points to the option that did not
        // respond and not to the game started later.
        QVERIFY(option->isChecked());
    }
    game.control<QPushButton>("cmdOK", window)->click();
    QCOMPARE(game.text("lblCounter"), counter);
    QCOMPARE(game.text("lblSetOper"), settingsOperation);
}

// The window is modeless: the main window's timer goes on while it is open and has the focus.
void tst_Settings::timedGameCountsDownWhileTheWindowIsOpen()
{
    WindowFixture game;
    game.window.show();
    game.startGame();
    QCOMPARE(game.text("lblCounter"), QStringLiteral("60"));
    // The settings window that started the game is still closing. Waiting for it to go makes sure
    // that the window opened next is a new one.
    QTRY_VERIFY(!game.settings());
    QPointer<GameSettingsWindow> window = game.openSettings();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Three ticks of a tenth of a second take the counter from 60 to 59.7. The text is read as a
    // number, because the counter may already be lower by the time it is looked at.
    QTRY_VERIFY(game.text("lblCounter").toDouble() <= 59.7);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // The settings window must still be the active one, so the running countdown has not pulled
    // the main window to the front.
    QCOMPARE(QApplication::activeWindow(), window.data());
}

void tst_Settings::aboutButtonClosesIt()
{
    WindowFixture game;
    game.choose("mnuAbout");
    QPointer<AboutWindow> about = game.about();
    QVERIFY(about);
    QVERIFY(about->isVisible());
    QStringList focusTaking;
    for (QWidget* widget : about->findChildren<QWidget*>())
        if (widget->focusPolicy() != Qt::NoFocus)
            focusTaking << widget->objectName();
    // The button is the only widget that can take the focus, so the keyboard has a single place to
    // go in this window.
    QCOMPARE(focusTaking, QStringList{"Command1"});

    game.control<QPushButton>("Command1", about)->click();
    QTRY_VERIFY(about.isNull());
    // After the first window has been deleted, the menu item must be able to open another, so
    // nothing may hold on to the old one.
    game.choose("mnuAbout");
    QVERIFY(game.about());
}

QTEST_MAIN(tst_Settings)
#include "tst_settings.moc"
