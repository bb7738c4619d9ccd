// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "fame/HallOfFameLayout.h"
#include "fame/HallOfFameWindow.h"
#include "forms/Controls.h"
#include "forms/Line.h"
#include "forms/testing/Accessibility.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks HallOfFameWindow against a real fame file, from its place on screen to what its keys and
// buttons do. Most tests write tables through a FameFixture, build the window on game.drill, act
// on it by control name, then compare the labels with the tables or the file with its expected
// lines. The file is written before the window is built, because the window shows what it read
// then until an option or Clear is used. Both sides of a comparison are first turned into
// "name|operation|score" rows. The fixture is declared before the window, so a window on the stack
// is gone before the fixture is.
class tst_FameWindow : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void optionTable();
    void controls_data();
    void controls();
    void lines_data();
    void lines();
    void opensOnFreePlaces_data();
    void opensOnFreePlaces();
    void showsEveryEntryAsStored_data();
    void showsEveryEntryAsStored();
    void reopensOnThe60SecondTable();
    void clearEmptiesEveryTableAndKeepsTheChoice();
    void optionRereadsTheFile();
    void optionShowsItsTableHoweverChosen_data();
    void optionShowsItsTableHoweverChosen();
    void escapeClosesNothing();
    void enterPressesTheButtonWithTheFocus_data();
    void enterPressesTheButtonWithTheFocus();
    void everyTextFits();
};

// Each string is table length, rank, then the entry. Rank 10 of the 120 second table is taken
// while ranks 2 to 9 are free, so a window that closed up gaps or stopped at the first free place
// would fail.
static const FameFile::Tables ThreeTables = tablesOf(
    {"60/1=Ann|Addition|1600", "60/2=Bob|Division|900", "120/1=Cy|Subtraction|2500",
     "120/10=Di|Multiplication|5", "300/1=Ed|Multiplication|7000", "300/2=Flo|Addition|6000"});

// The three labels of every rank as "name|operation|score", ranks 1 to 10.
static QStringList shownRows(const QWidget& window)
{
    // Labels are found by object name, column and rank together, as in "Name1" or "Score10". One
    // that isn't there gives "missing", so the comparison fails with a readable row instead of a
    // null pointer being used.
    QStringList rows;
    for (int rank = 1; rank <= FameRanks; ++rank) {
        QStringList row;
        for (const char* column : {"Name", "Oper", "Score"}) {
            const auto* label = window.findChild<QLabel*>(column + QString::number(rank));
            row << (label ? label->text() : QStringLiteral("missing"));
        }
        rows << row.join(u'|');
    }
    return rows;
}

// Must join the fields just as shownRows does, since the two lists are compared as plain strings.
static QStringList rowsOf(const FameTable& table)
{
    QStringList rows;
    for (const FameEntry& entry : table)
        rows << entry.name + u'|' + entry.operation + u'|' + entry.score;
    return rows;
}

// QVERIFY2 returns from this helper only: with no such button the failure is recorded, but the
// calling test runs on to its next check.
static void click(const QWidget& window, const char* name)
{
    auto* button = window.findChild<QAbstractButton*>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// An option that doesn't exist counts as not chosen.
static bool chosen(const QWidget& window, const char* name)
{
    const auto* option = window.findChild<QRadioButton*>(name);
    return option && option->isChecked();
}

void tst_FameWindow::window()
{
    FameFixture game;
    QWidget main;
    QPixmap icon(32, 32);
    // The parent gets an icon so that the check for a null icon below can fail: a window that took
    // over its parent's icon would show this red one.
    icon.fill(Qt::red);
    main.setWindowIcon(icon);
    auto* window = new HallOfFameWindow(game.drill, &main);
    QCOMPARE(window->windowTitle(), QStringLiteral("Hall of Fame"));
    // Sizes and places are given in twips, 15 to a pixel at 96 dots an inch: 6060 by 3930 is 404
    // by 262 pixels, and the corner is at 143, 137. Equal minimum and maximum sizes mean that the
    // window can't be resized.
    QCOMPARE(window->size(), QSize(6060 / 15, 3930 / 15));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QCOMPARE(window->pos(), QPoint(2145 / 15, 2055 / 15));
    QVERIFY(window->isWindow());
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(window->windowIcon().isNull());

    const QStringList expected{"opt60", "opt120", "opt300", "cmdClear", "cmdDone"};
    QStringList order;
    QWidget* widget = window->findChild<QWidget*>("opt60");
    // The focus chain is a ring that also holds widgets Tab passes over, such as labels, so the
    // inner loop skips to the next one that takes Tab. If fewer than five took it, the walk would
    // come round to opt60 again and the order would differ.
    for (qsizetype i = 0; i < expected.size(); ++i, widget = widget->nextInFocusChain()) {
        while (!(widget->focusPolicy() & Qt::TabFocus))
            widget = widget->nextInFocusChain();
        order << widget->objectName();
    }
    QCOMPARE(order, expected);
}

static QRect twipsOf(Controls::Twips place)
{
    // QRect's four numbers are left, top, width and height here, not two corners.
    return {place.left, place.top, place.width, place.height};
}

// The place of the option of that name in the window's table, in twips.
static QRect optionPlace(const char* name)
{
    for (const auto& option : HallOfFameLayout::TableOptions) {
        if (name == QLatin1String(option.name))
            return twipsOf(option.place);
    }
    // An unknown name gives an empty rectangle, which no visible control matches, so controls()
    // would fail for that row.
    return {};
}

// The options as the layout documents them, in twips and in their order on screen: the window's
// table, which its options are made from, holds them.
void tst_FameWindow::optionTable()
{
    QStringList names;
    QList<QRect> places;
    for (const auto& option : HallOfFameLayout::TableOptions) {
        names << QString::fromLatin1(option.name);
        places << twipsOf(option.place);
    }
    QCOMPARE(names, QStringList({"opt60", "opt120", "opt300"}));
    QCOMPARE(places, QList<QRect>(
                         {{120, 3120, 1815, 255}, {120, 3360, 1815, 255}, {120, 3600, 1815, 255}}));
}

void tst_FameWindow::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    // The control's name is also the name of its data row. The defaults, 8.25 points and not bold,
    // hold for everything but the three headings.
    auto row = [](const QString& name, QRect twips, const char* caption, qreal points = 8.25,
                  bool bold = false) {
        QTest::newRow(qPrintable(name))
            << name << twips << QString::fromLatin1(caption) << points << bold;
    };
    row("lblName", {120, 120, 1215, 255}, "Name:", 12, true);
    row("lblOperation", {2760, 120, 1335, 255}, "Operation:", 12, true);
    row("lblScore", {4320, 120, 1215, 255}, "Score:", 12, true);
    for (int k = 1; k <= FameRanks; ++k) {
        // Rows are 240 twips apart but 255 high, so rank 1 is at 600, rank 10 at 2760, and each
        // row overlaps the next by 15 twips, one pixel.
        const int top = 600 + 240 * (k - 1);
        const QString rank = QString::number(k);
        row("Name" + rank, {120, top, 2415, 255}, "None");
        row("Oper" + rank, {2760, top, 1335, 255}, "None");
        row("Score" + rank, {4320, top, 1575, 255}, "None");
    }
    // The options as their table places them (see optionTable).
    row("opt60", optionPlace("opt60"), "60 seconds");
    row("opt120", optionPlace("opt120"), "120 seconds");
    row("opt300", optionPlace("opt300"), "300 seconds");
    row("cmdClear", {2880, 3480, 1455, 375}, "&Clear");
    row("cmdDone", {4440, 3480, 1455, 375}, "&Done");
}

// Each control's name, its place in twips, its caption with its access key, and its font.
void tst_FameWindow::controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    FameFixture game;
    HallOfFameWindow window(game.drill);
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control);
    // For opt60, 120, 3120, 1815, 255 in twips becomes 8, 208, 121, 17 in pixels. The numbers in
    // the table are multiples of 15, so the whole-number division loses nothing.
    QCOMPARE(control->geometry(),
             QRect(twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15));
    // Labels and buttons both have a "text" property, so one read serves either kind, and the
    // access key's mark is still in it.
    QCOMPARE(control->property("text").toString(), caption);
    QCOMPARE(control->font().family(), Controls::installedFace(QStringLiteral("MS Sans Serif")));
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(caption) <= label->width(),
                 "the caption is cut off");
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        // In a dialog, a default or auto-default button is pressed by Enter while another control
        // has the focus; here Enter may press only the button that has it.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
}

void tst_FameWindow::lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLine>("twips");
    // Line2 runs from right to left. QLine compares its two ends in order, so swapping them here
    // would fail although the line looks the same.
    QTest::newRow("Line2") << "Line2" << QLine(5880, 480, 120, 480);
    QTest::newRow("Line3") << "Line3" << QLine(2640, 480, 2640, 3000);
    QTest::newRow("Line1") << "Line1" << QLine(4200, 480, 4200, 3000);
}

void tst_FameWindow::lines()
{
    QFETCH(QString, name);
    QFETCH(QLine, twips);
    FameFixture game;
    HallOfFameWindow window(game.drill);
    auto* line = window.findChild<Line*>(name);
    QVERIFY(line);
    // Dividing a QPoint rounds to the nearest pixel, but these ends are multiples of 15: Line2
    // goes from 392, 32 to 8, 32.
    QCOMPARE(line->line(), QLine(twips.p1() / 15, twips.p2() / 15));
    QCOMPARE(line->lineWidth(), 3);
}

void tst_FameWindow::opensOnFreePlaces_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cleared file") << true;
    QTest::newRow("no file") << false;
}

void tst_FameWindow::opensOnFreePlaces()
{
    QFETCH(bool, cleared);
    FameFixture game;
    if (cleared)
        QVERIFY(game.writeFame({}));
    HallOfFameWindow window(game.drill);
    QVERIFY(chosen(window, "opt60"));
    QCOMPARE(shownRows(window), QStringList(FameRanks, "None|None|None"));
    // Opening the window must not create the file: where there was none, there is still none
    // afterwards.
    QCOMPARE(QFileInfo::exists("fame.dat"), cleared);
}

void tst_FameWindow::showsEveryEntryAsStored_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    // A lower-case operation, an unknown one and scores that aren't plain numbers are shown letter
    // for letter, neither corrected nor dropped. The rows list only the first places; the test
    // fills up the rest.
    QTest::newRow("entries the game could not have written")
        << fameFileStartingWith({R"("Di","multiplication","1,600")", R"("Ed","Juggling","lots")",
                                 R"("Flo","None","7")"})
        << QStringList{"Di|multiplication|1,600", "Ed|Juggling|lots", "Flo|None|7"};
    QTest::newRow("names in an 8-bit code page")
        << readBytes(QStringLiteral(":/fixtures/eight-bit.dat"))
        << QStringList{u"Jos\u00e9|Multiplication|1600"_s, u"Ren\u00e9e|Addition|900"_s};
}

void tst_FameWindow::showsEveryEntryAsStored()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    FameFixture game;
    QVERIFY(writeBytes("fame.dat", file));
    HallOfFameWindow window(game.drill);
    // The expected rows are filled up to ten with free places, since shownRows always gives one
    // row for each rank.
    while (rows.size() < FameRanks)
        rows << "None|None|None";
    QCOMPARE(shownRows(window), rows);
}

void tst_FameWindow::reopensOnThe60SecondTable()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    // The QPointer turns null when the window is deleted, which is how the test sees that Done has
    // closed it for good.
    QPointer<HallOfFameWindow> window = new HallOfFameWindow(game.drill);
    window->show();
    QCOMPARE(shownRows(*window), rowsOf(ThreeTables[GameLength::Seconds60]));

    click(*window, "opt300");
    QCOMPARE(shownRows(*window), rowsOf(ThreeTables[GameLength::Seconds300]));
    click(*window, "cmdDone");
    // The window is deleted on close, which may happen only once events are handled, so this waits
    // instead of checking at once.
    QTRY_VERIFY(window.isNull());

    window = new HallOfFameWindow(game.drill);
    // The second window is built on the same game, so a choice of 300 seconds remembered there
    // would show up here.
    QVERIFY(chosen(*window, "opt60"));
    QVERIFY(!chosen(*window, "opt300"));
    QCOMPARE(shownRows(*window), rowsOf(ThreeTables[GameLength::Seconds60]));
    delete window;
}

void tst_FameWindow::clearEmptiesEveryTableAndKeepsTheChoice()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    HallOfFameWindow window(game.drill);
    click(window, "opt120");
    QCOMPARE(shownRows(window), rowsOf(ThreeTables[GameLength::Seconds120]));

    click(window, "cmdClear");

    QCOMPARE(shownRows(window), QStringList(FameRanks, "None|None|None"));
    QVERIFY(chosen(window, "opt120"));
    // The other two tables must be empty in the file as well, although only the 120 second one was
    // on screen.
    QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format({})));
    QVERIFY(game.platform.log.isEmpty());
}

void tst_FameWindow::optionRereadsTheFile()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    HallOfFameWindow window(game.drill);

    const FameFile::Tables later = tablesOf({"60/1=Gus|Division|9999"});
    QVERIFY(game.writeFame(later));
    // The window doesn't follow the file by itself: the old entries stay until an option is
    // clicked. Clicking opt60, already chosen, emits clicked but not toggled, so the reading can't
    // depend on toggled alone.
    QCOMPARE(shownRows(window), rowsOf(ThreeTables[GameLength::Seconds60]));
    click(window, "opt60");
    QCOMPARE(shownRows(window), rowsOf(later[GameLength::Seconds60]));
}

void tst_FameWindow::optionShowsItsTableHoweverChosen_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // Each row names the way, the option chosen at first and the option to end on. Where the two
    // are the same, no change of choice takes place and the table must still be read again.
    QTest::newRow("mouse") << "mouse"
                           << "opt60"
                           << "opt300";
    QTest::newRow("mouse, the chosen one") << "mouse"
                                           << "opt120"
                                           << "opt120";
    QTest::newRow("Space") << "Space"
                           << "opt60"
                           << "opt120";
    QTest::newRow("Space, the chosen one") << "Space"
                                           << "opt300"
                                           << "opt300";
    QTest::newRow("Down") << "Down"
                          << "opt60"
                          << "opt120";
    QTest::newRow("Up") << "Up"
                        << "opt120"
                        << "opt60";
    QTest::newRow("toggle action, 60") << "toggle"
                                       << "opt300"
                                       << "opt60";
    QTest::newRow("toggle action, 120") << "toggle"
                                        << "opt60"
                                        << "opt120";
    QTest::newRow("toggle action, 300") << "toggle"
                                        << "opt60"
                                        << "opt300";
    QTest::newRow("code") << "code"
                          << "opt60"
                          << "opt300";
}

// However an option becomes the chosen one, the table shown is its own, read afresh from the
// file; clicked while it is chosen, it reads the file again.
void tst_FameWindow::optionShowsItsTableHoweverChosen()
{
    QFETCH(QString, way);
    QFETCH(QString, from);
    QFETCH(QString, to);
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    HallOfFameWindow window(game.drill);
    window.show();
    // Key presses depend on the focus, which a widget holds only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* start = window.findChild<QRadioButton*>(from);
    if (!start->isChecked())
        click(window, qPrintable(from));
    const FameFile::Tables later =
        tablesOf({"60/1=Gus|Division|9999", "120/2=Hal|Addition|99", "300/3=Ida|Subtraction|9"});
    // Written after the first option is chosen, so a table kept in memory would be caught: going
    // from opt60 to opt300 must show Ida at rank 3, not Ed and Flo.
    QVERIFY(game.writeFame(later));

    auto* option = window.findChild<QRadioButton*>(to);
    if (way == QStringLiteral("mouse")) {
        QTest::mouseClick(option, Qt::LeftButton);
    } else if (way == QStringLiteral("Space")) {
        option->setFocus();
        QTest::keyClick(option, Qt::Key_Space);
    } else if (way == QStringLiteral("Down") || way == QStringLiteral("Up")) {
        // The arrow key goes to the option chosen at first, because arrows move the choice on from
        // the option that has the focus.
        start->setFocus();
        QTest::keyClick(start, way == QStringLiteral("Down") ? Qt::Key_Down : Qt::Key_Up);
    } else if (way == QStringLiteral("toggle")) {
        QVERIFY(toggle(option));
    } else {
        // The way named "code". setChecked emits toggled but not clicked, the reverse of a click
        // on the chosen option, so the window has to answer to both.
        option->setChecked(true);
    }

    QVERIFY(option->isChecked());
    const FameTable& shown = to == QStringLiteral("opt60")    ? later[GameLength::Seconds60]
                             : to == QStringLiteral("opt120") ? later[GameLength::Seconds120]
                                                              : later[GameLength::Seconds300];
    QCOMPARE(shownRows(window), rowsOf(shown));
}

// Neither Escape nor Enter on an option closes the window or presses a button.
void tst_FameWindow::escapeClosesNothing()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    HallOfFameWindow window(game.drill);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A key that a control doesn't use is passed on to its parent, so Escape is tried from an
    // option and from both buttons.
    for (const char* name : {"opt60", "cmdClear", "cmdDone"}) {
        auto* control = window.findChild<QWidget*>(name);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QVERIFY2(window.isVisible(), name);
    }
    auto* option = window.findChild<QWidget*>("opt120");
    option->setFocus();
    QTest::keyClick(option, Qt::Key_Return);
    QTest::keyClick(option, Qt::Key_Enter);
    QVERIFY(window.isVisible());
    // Focus alone doesn't choose opt120, and neither does Enter. The window still being visible
    // shows that Done wasn't pressed, and the unchanged file shows the same for Clear.
    QVERIFY(chosen(window, "opt60"));
    QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(ThreeTables)));
}

void tst_FameWindow::enterPressesTheButtonWithTheFocus_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    // Qt has two codes for this key, Key_Return for the main one and Key_Enter for the keypad, and
    // both must work. They travel as int and are cast back in the test.
    QTest::newRow("Enter on Clear") << "cmdClear" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter on Clear") << "cmdClear" << int(Qt::Key_Enter);
    QTest::newRow("Enter on Done") << "cmdDone" << int(Qt::Key_Return);
    QTest::newRow("keypad Enter on Done") << "cmdDone" << int(Qt::Key_Enter);
}

void tst_FameWindow::enterPressesTheButtonWithTheFocus()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    QPointer<HallOfFameWindow> window = new HallOfFameWindow(game.drill);
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto* target = window->findChild<QWidget*>(button);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));
    if (button == QStringLiteral("cmdClear")) {
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format({})));
        QCOMPARE(shownRows(*window), QStringList(FameRanks, "None|None|None"));
        QVERIFY(window->isVisible());
        // After Clear the window is still open and has no parent, so the test deletes it; after
        // Done it deletes itself.
        delete window;
    } else {
        QTRY_VERIFY(window.isNull());
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(ThreeTables)));
    }
}

void tst_FameWindow::everyTextFits()
{
    FameFixture game;
    QVERIFY(game.writeFame(tablesOf({"60/1=Ann|Multiplication|1600"})));
    HallOfFameWindow window(game.drill);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    // Guards against a loop that checks next to nothing: controls_data alone lists 38 controls, 3
    // headings, 30 places, 3 options and 2 buttons.
    QVERIFY2(controls.size() > 35,
             qPrintable(QStringLiteral("only %1 controls").arg(controls.size())));
    for (const QWidget* control : controls) {
        // The size hint also counts what surrounds the text, such as an option's round mark, so
        // this asks more than the caption width measured in controls(). Lines have no text and are
        // passed over.
        if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control))
            QVERIFY2(control->sizeHint().width() <= control->width(),
                     qPrintable(control->objectName()));
    }
}

QTEST_MAIN(tst_FameWindow)
#include "tst_fame_window.moc"
