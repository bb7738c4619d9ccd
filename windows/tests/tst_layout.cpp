// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"
#include "forms/Controls.h"
#include "forms/Line.h"
#include "windows/GameSettingsLayout.h"
#include "windows/Picture.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

// The three windows against their layout tables: window sizes and places, and the place, size,
// font and alignment of their controls, the lines, the pictures and the red background.
class tst_Layout : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these two by name and runs them around each data row, not once per test
    // function, so no row sees what another one changed. The _data functions run before init(),
    // while m_game is still empty, so they can take expected values from constants and tables but
    // not from widgets.
    void init();
    void cleanup();

    // A function named like a test with _data after it supplies that test's rows. The pairing is
    // by name alone, so the two have to be renamed together.
    void windows_data();
    void windows();
    void mainClientAreaIsUnderTheMenuBar();
    void settingsTables_data();
    void settingsTables();
    void controls_data();
    void controls();
    void captions_data();
    void captions();
    void fontsResolve_data();
    void fontsResolve();
    void installedFaces_data();
    void installedFaces();
    void lines_data();
    void lines();
    void redShowsBehindTheLabels_data();
    void redShowsBehindTheLabels();
    void banner_data();
    void banner();
    void pictureFiles();

private:
    // Both lookups give null for a name that is not found, and the tests check for it before they
    // use the widget.
    QWidget* topLevel(const QString& name) const;
    QWidget* control(const QString& window, const QString& name) const;

    // Owns the main window, under which the settings and About windows are looked up. It is set
    // only between init() and cleanup().
    std::unique_ptr<WindowFixture> m_game;
};

// All three windows are made for every row, whichever one the row looks at, so that topLevel() can
// find any of them by name.
void tst_Layout::init()
{
    m_game = std::make_unique<WindowFixture>();
    m_game->openSettings();
    m_game->choose("mnuAbout");
}

void tst_Layout::cleanup()
{
    // The old fixture goes before init() builds the next. Without this, the assignment in init()
    // would construct the new windows while the old ones still existed, as the old pointer is
    // released only after make_unique has returned.
    m_game.reset();
}

QWidget* tst_Layout::topLevel(const QString& name) const
{
    // findChild() searches below the main window and so never returns the window itself, which is
    // why its name is answered separately. The other two are found as its descendants.
    if (name == QStringLiteral("frmZorbel"))
        return &m_game->window;
    return m_game->window.findChild<QWidget*>(name);
}

QWidget* tst_Layout::control(const QString& window, const QString& name) const
{
    // The search starts at the named window and goes down through all levels, so an option inside
    // a frame is found as well as a control placed directly. A missing window gives null, like a
    // missing control.
    QWidget* top = topLevel(window);
    return top ? top->findChild<QWidget*>(name) : nullptr;
}

void tst_Layout::windows_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("icon");
    // Sizes and places in twips, as the windows give them.
    using Controls::toPixels;
    auto place = [](int left, int top) { return QPoint(toPixels(left), toPixels(top)); };
    // Fifteen twips make a pixel here: the client area of 6390 by 4740 twips is 426 by 316 pixels,
    // and the window stands at 193, 143.
    QTest::newRow("main") << "frmZorbel"
                          << "Zorbel 2" << toPixels(QSize(6390, 4740)) << place(2895, 2145) << true;
    QTest::newRow("settings") << "frmGameSettings"
                              << "Game Settings" << toPixels(QSize(3960, 2535)) << place(3480, 2625)
                              << false;
    QTest::newRow("about") << "frmAbout"
                           << "About Zorbel 2" << toPixels(QSize(2985, 3945)) << place(4425, 2055)
                           << false;
}

void tst_Layout::windows()
{
    QFETCH(QString, window);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QFETCH(QPoint, position);
    QFETCH(bool, icon);

    QWidget* top = topLevel(window);
    QVERIFY(top);
    QVERIFY(top->isWindow());
    QCOMPARE(top->windowTitle(), caption);
    QCOMPARE(top->pos(), position);
    // Equal limits mean that the window has one fixed size and the user cannot resize it.
    QCOMPARE(top->minimumSize(), top->maximumSize());

    // The main window is taller than its client area by the menu bar, so the child that holds the
    // controls is measured instead. The other two windows are client area throughout.
    QWidget* area = window == QStringLiteral("frmZorbel") ? m_game->control("ClientArea") : top;
    QCOMPARE(area->size(), client);

    const Qt::WindowFlags flags = top->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));

    // The icon column works both ways: the main window must have an icon, and the other two must
    // have none of their own. The size asked for below is that of icon.png, which pictureFiles()
    // checks.
    QCOMPARE(!top->windowIcon().isNull(), icon);
    if (icon)
        QVERIFY(top->windowIcon().availableSizes().contains(QSize(32, 32)));
}

void tst_Layout::mainClientAreaIsUnderTheMenuBar()
{
    QWidget* area = m_game->control("ClientArea");
    QMenuBar* menu = m_game->window.menuBar();
    // The menu bar has its final height only once the window has been laid out and shown, so the
    // geometry is read after the window is exposed.
    m_game->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_game->window));
    QVERIFY(menu->height() > 0);
    const QSize client = Controls::toPixels(QSize(6390, 4740));
    // QRect::bottom() is the last row inside the rectangle, hence the 1 added to reach the first
    // row below it. A menu bar 22 pixels high at the top ends in row 21, and the client area
    // starts at 22.
    QCOMPARE(area->geometry(), QRect(QPoint(0, menu->geometry().bottom() + 1), client));
    QCOMPARE(m_game->window.size(), client + QSize(0, menu->height()));
}

// The result still counts in twips, unlike that of Twips::pixels(). Compare it with other twips,
// not with a widget's geometry.
static QRect twipsOf(Controls::Twips place)
{
    return {place.left, place.top, place.width, place.height};
}

// Names come out in table order, so comparing the lists checks the order of the options as well as
// their spelling. This and placesOf() turn either table into the same list type, which lets
// settingsTables() choose between the two in one expression.
template <typename Table> static QStringList namesOf(const Table& table)
{
    QStringList names;
    for (const auto& option : table)
        names << QString::fromLatin1(option.name);
    return names;
}

template <typename Table> static QList<QRect> placesOf(const Table& table)
{
    QList<QRect> places;
    for (const auto& option : table)
        places << twipsOf(option.place);
    return places;
}

// The place of the game settings window's frame or option of that name in its table.
static Controls::Twips settingsPlace(const char* name)
{
    using namespace GameSettingsLayout;
    // The frames are single constants outside the option tables, so they are matched before the
    // tables are searched.
    if (name == QLatin1String("Frame1"))
        return LengthFrame;
    if (name == QLatin1String("Frame2"))
        return OperationFrame;
    for (const auto& option : LengthOptions) {
        if (name == QLatin1String(option.name))
            return option.place;
    }
    for (const auto& option : OperationOptions) {
        if (name == QLatin1String(option.name))
            return option.place;
    }
    // An unknown name is not reported here. A misspelt one shows up when controls() looks for a
    // widget of that name and finds none.
    return {};
}

// The places of the game settings window's frames and options as the layout documents them, in
// twips and in their order on screen: the window's tables, which its controls are made from,
// hold them.
void tst_Layout::settingsTables_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QList<QRect>>("places");
    // An option's place counts from the corner of its frame, not of the window: optAdd is at 120
    // from the left although Frame2 itself begins at 1920.
    QTest::newRow("Frame1") << "Frame1" << QRect(120, 120, 1695, 1695)
                            << QStringList{"opt60sec", "opt120sec", "opt300sec", "optPractice"}
                            << QList<QRect>{{120, 240, 1215, 435},
                                            {120, 600, 1335, 375},
                                            {120, 960, 1335, 315},
                                            {120, 1320, 1335, 255}};
    QTest::newRow("Frame2") << "Frame2" << QRect(1920, 120, 1935, 1695)
                            << QStringList{"optAdd", "optSub", "optMul", "optDiv"}
                            << QList<QRect>{{120, 360, 1095, 255},
                                            {120, 600, 1335, 375},
                                            {120, 960, 1455, 255},
                                            {120, 1320, 1215, 255}};
}

// controls() takes its expected places for the frames and options from the very tables the window
// is made from, so a wrong number in a table would pass there. Here the tables are held against
// numbers written out by hand. A deliberate change of the layout has to be made in both.
void tst_Layout::settingsTables()
{
    QFETCH(QString, frame);
    QFETCH(QRect, place);
    QFETCH(QStringList, options);
    QFETCH(QList<QRect>, places);
    using namespace GameSettingsLayout;
    // Any frame name other than Frame1 selects the operation table.
    const bool lengths = frame == QStringLiteral("Frame1");
    QCOMPARE(twipsOf(lengths ? LengthFrame : OperationFrame), place);
    QCOMPARE(lengths ? namesOf(LengthOptions) : namesOf(OperationOptions), options);
    QCOMPARE(lengths ? placesOf(LengthOptions) : placesOf(OperationOptions), places);
}

void tst_Layout::controls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("underline");
    // The horizontal alignment, or -1 for a control whose alignment is not checked. Labels are
    // compared whatever the value, so a label's row needs a real one.
    QTest::addColumn<int>("alignment");

    const QString main = QStringLiteral("frmZorbel");
    const QString settings = QStringLiteral("frmGameSettings");
    const QString about = QStringLiteral("frmAbout");
    const QString arial = QStringLiteral("Arial");
    const QString sans = QStringLiteral("MS Sans Serif");
    const int left = Qt::AlignLeft;
    const int right = Qt::AlignRight;
    const int centre = Qt::AlignHCenter;
    // Each control's place in twips, as the windows lay it out.
    auto row = [](const QString& window, const char* name, Controls::Twips place,
                  const QString& family, qreal points, bool bold, bool underline, int alignment) {
        // The window's name is part of the row's name, so a failure tells which window to look at.
        // The lambda's parameter types matter too: a column takes exactly its declared type, and
        // passing 48 through a qreal parameter makes it one.
        QTest::addRow("%s %s", qPrintable(window), name)
            << window << QString::fromLatin1(name) << place.pixels() << family << points << bold
            << underline << alignment;
    };

    // For example, lblNum1 is expected at 152, 8 with a size of 73 by 65 pixels.
    row(main, "lblNum1", {2280, 120, 1095, 975}, arial, 48, true, false, right);
    row(main, "lblOper", {1440, 1080, 975, 855}, arial, 48, true, false, left);
    row(main, "lblNum2", {2280, 1080, 1095, 975}, arial, 48, true, false, right);
    row(main, "txtAnswer", {1920, 2280, 1575, 855}, arial, 36, true, false, right);
    row(main, "txtDivAns", {1680, 360, 1575, 855}, arial, 36, true, false, right);
    row(main, "lblDivNum2", {360, 1320, 975, 975}, arial, 48, true, false, right);
    row(main, "lblDivNum1", {1920, 1320, 1335, 975}, arial, 48, true, false, right);
    row(main, "lblCorrect", {3840, 240, 975, 255}, sans, 8.25, false, false, left);
    row(main, "lblCorrectNum", {4800, 120, 1335, 375}, arial, 15, true, false, centre);
    row(main, "lblWrong", {3840, 720, 975, 255}, sans, 8.25, false, false, left);
    row(main, "lblWrongNum", {4800, 600, 1335, 375}, arial, 15, true, false, centre);
    row(main, "lblTotal", {3840, 1200, 975, 255}, sans, 8.25, false, false, left);
    row(main, "lblTotalNum", {4800, 1080, 1335, 375}, arial, 15, true, false, centre);
    row(main, "lblPercent", {3840, 1680, 975, 255}, sans, 8.25, false, false, left);
    row(main, "lblPercentNum", {4800, 1560, 1335, 375}, arial, 15, true, false, centre);
    row(main, "lblScore", {3840, 2160, 975, 255}, sans, 8.25, false, false, left);
    row(main, "lblScoreNum", {4800, 2040, 1335, 375}, arial, 15, true, false, centre);
    row(main, "lblCurSet", {3840, 2520, 2055, 255}, sans, 8.25, true, true, left);
    row(main, "lblSetOper", {3840, 2760, 2175, 255}, sans, 8.25, false, false, left);
    row(main, "lblSetRange", {3840, 3000, 1935, 255}, sans, 8.25, false, false, left);
    row(main, "lblCounter", {4200, 3360, 1815, 735}, arial, 36, true, false, centre);
    row(main, "lblSeconds", {4200, 4080, 1815, 375}, arial, 18, true, false, centre);
    row(main, "imgZorbel2", {0, 3240, 3750, 1500}, sans, 8.25, false, false, -1);

    // The frames and options as their tables place them (see settingsTables).
    for (const char* name : {"Frame1", "opt60sec", "opt120sec", "opt300sec", "optPractice",
                             "Frame2", "optAdd", "optSub", "optMul", "optDiv"})
        row(settings, name, settingsPlace(name), sans, 8.25, false, false, -1);
    // These places count from the window's corner again, as the controls stand outside the frames.
    row(settings, "Label1", {120, 1920, 1215, 255}, sans, 8.25, false, false, left);
    row(settings, "txtRange1", {120, 2160, 495, 285}, sans, 8.25, false, false, -1);
    row(settings, "lblDash", {600, 2160, 255, 255}, arial, 12, true, false, centre);
    row(settings, "txtRange2", {840, 2160, 495, 285}, sans, 8.25, false, false, -1);
    row(settings, "cmdCancel", {1800, 2040, 975, 375}, sans, 8.25, false, false, -1);
    row(settings, "cmdOK", {2880, 2040, 975, 375}, sans, 8.25, false, false, -1);

    row(about, "Image1", {0, 0, 3015, 1020}, sans, 8.25, false, false, -1);
    row(about, "lblVersion", {120, 1200, 2655, 255}, arial, 11.25, true, false, centre);
    row(about, "lblCredit", {120, 1680, 2655, 375}, sans, 8.25, true, false, centre);
    row(about, "lblEmail", {120, 2160, 2655, 255}, sans, 8.25, false, false, centre);
    row(about, "lblFreeware", {120, 2640, 2655, 615}, sans, 8.25, false, false, centre);
    row(about, "Command1", {120, 3360, 2775, 495}, sans, 8.25, false, false, -1);
}

void tst_Layout::controls()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(bool, bold);
    QFETCH(bool, underline);
    QFETCH(int, alignment);

    QWidget* widget = control(window, name);
    QVERIFY(widget);
    // geometry() is relative to the parent widget. An option therefore matches its table only as a
    // child of its frame, and would be off by the frame's own position if it were placed on the
    // window.
    QCOMPARE(widget->geometry(), geometry);
    const QFont font = widget->font();
    // The layout's face where it is installed, else its stand-in: a face Qt finds as asked.
    QCOMPARE(font.family(), Controls::installedFace(family));
    // QFont keeps whatever family name it was given, installed or not. A family that has styles in
    // the font database is really there, so the text is not left to a silent substitution.
    QVERIFY2(!QFontDatabase::styles(font.family()).isEmpty(), qPrintable(font.family()));
    QCOMPARE(font.pointSizeF(), points);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.underline(), underline);

    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // alignment() holds the horizontal and vertical flags together. The mask leaves the
        // horizontal part to compare with the row, and the vertical part is tested by itself
        // below.
        QCOMPARE(int(label->alignment() & Qt::AlignHorizontal_Mask), alignment);
        QVERIFY(label->alignment() & Qt::AlignTop);
        // A label that filled its own background would cover the window's red, which
        // redShowsBehindTheLabels() looks for in the main window.
        QVERIFY(!label->autoFillBackground());
    }
    // Only the text boxes with an alignment in their row are checked: the two answer boxes are,
    // the two range boxes carry -1.
    if (auto* box = qobject_cast<QLineEdit*>(widget); box && alignment >= 0)
        QCOMPARE(int(box->alignment() & Qt::AlignHorizontal_Mask), alignment);
}

void tst_Layout::captions_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    // Rows are named after the control alone, which is enough because no control name occurs twice
    // in this table.
    auto row = [](const char* window, const char* name, const char* caption) {
        QTest::addRow("%s", name) << QString::fromLatin1(window) << QString::fromLatin1(name)
                                  << QString::fromLatin1(caption);
    };
    row("frmZorbel", "lblCorrect", "CORRECT:");
    row("frmZorbel", "lblWrong", "WRONG:");
    row("frmZorbel", "lblTotal", "TOTAL:");
    row("frmZorbel", "lblPercent", "PERCENT:");
    row("frmZorbel", "lblScore", "SCORE:");
    row("frmZorbel", "lblCurSet", "CURRENT SETTINGS");
    row("frmGameSettings", "Frame1", "Length");
    row("frmGameSettings", "opt60sec", "60 seconds");
    row("frmGameSettings", "opt120sec", "120 seconds");
    row("frmGameSettings", "opt300sec", "300 seconds");
    row("frmGameSettings", "optPractice", "Practice");
    row("frmGameSettings", "Frame2", "Operation");
    row("frmGameSettings", "optAdd", "Addition");
    row("frmGameSettings", "optSub", "Subtraction");
    row("frmGameSettings", "optMul", "Multiplication");
    row("frmGameSettings", "optDiv", "Division");
    row("frmGameSettings", "Label1", "Range (0-15):");
    // The two range boxes are text fields, so their caption is the text they hold when the window
    // has just been opened: the range 0 to 9.
    row("frmGameSettings", "txtRange1", "0");
    row("frmGameSettings", "lblDash", "-");
    row("frmGameSettings", "txtRange2", "9");
    row("frmGameSettings", "cmdCancel", "Cancel");
    row("frmGameSettings", "cmdOK", "OK");
    row("frmAbout", "lblVersion", "Zorbel Version 2.0");
    row("frmAbout", "lblCredit", "Made by the Zorbel 2 team");
    row("frmAbout", "lblEmail", "Project home: see the README");
    row("frmAbout", "lblFreeware", "");
    row("frmAbout", "Command1", "Ok, Ok, let me play some more!");
}

void tst_Layout::captions()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QWidget* widget = control(window, name);
    QVERIFY(widget);
    // Each kind of widget keeps its caption in a different property, so the kinds are tried in
    // turn. A widget of none of these kinds leaves this empty, which fails every row that expects
    // a text.
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(widget))
        shown = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        shown = button->text();
    else if (auto* box = qobject_cast<QLineEdit*>(widget))
        shown = box->text();
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        shown = frame->title();
    // An ampersand that marks a shortcut key would be part of a button's text() and of a group
    // box's title(), so a caption given one no longer equals its row.
    QCOMPARE(shown, caption);
}

// Arial must come out as Arial or a face with its metrics, so that the texts fit their frames.
void tst_Layout::fontsResolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("problem") << "lblNum1";
    QTest::newRow("counter") << "lblCounter";
    QTest::newRow("answer") << "txtAnswer";
}

void tst_Layout::fontsResolve()
{
    QFETCH(QString, name);
    const QFontInfo face(m_game->window.findChild<QWidget*>(name)->font());
    const QStringList arialMetrics = {"Arial", "Liberation Sans", "Arimo"};
    QVERIFY2(arialMetrics.contains(face.family()), qPrintable(face.family()));
    QVERIFY(face.bold());
}

void tst_Layout::installedFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QStringList>("faces");
    const QStringList arialMetrics = {"Arial", "Liberation Sans", "Arimo"};
    QTest::newRow("the layouts' face")
        << "MS Sans Serif" << QStringList{"MS Sans Serif"} + arialMetrics;
    QTest::newRow("Arial") << "Arial" << arialMetrics;
    QTest::newRow("a face installed") << "Liberation Sans" << QStringList{"Liberation Sans"};
    QTest::newRow("a face not installed, with no stand-in")
        << "No Such Face" << QStringList{"No Such Face"};
}

// The face asked for is the one named where it is installed, else a stand-in that is installed;
// a face with no stand-in is asked for as named, and Qt's own fallback applies.
void tst_Layout::installedFaces()
{
    QFETCH(QString, family);
    QFETCH(QStringList, faces);
    const QString face = Controls::installedFace(family);
    QVERIFY2(faces.contains(face), qPrintable(face));
    // What is right depends on the machine, so the test asks the font database first. Where Arial
    // is missing but Liberation Sans is there, Arial must give an installed face from its list.
    // "No Such Face" has a list of one and must come back unchanged.
    const bool installed = !QFontDatabase::styles(family).isEmpty();
    if (installed || faces.size() == 1)
        QCOMPARE(face, family);
    else
        QVERIFY2(!QFontDatabase::styles(face).isEmpty(), qPrintable(face));
}

void tst_Layout::lines_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QLine>("line");
    // In pixels, unlike the ends of the line, which the rows give in twips.
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("visible");
    // From end to end in twips, as the main window draws it.
    auto twips = [](int x1, int y1, int x2, int y2) {
        using Controls::toPixels;
        return QLine(toPixels(x1), toPixels(y1), toPixels(x2), toPixels(y2));
    };
    // The ends keep their order, since QLine compares first point with first point: this line runs
    // from right to left, from 232, 144 to 80, 144, and the same stroke written the other way
    // round would not match.
    QTest::newRow("AddSubMulLine") << "AddSubMulLine" << twips(3480, 2160, 1200, 2160) << 4 << true;
    QTest::newRow("DivLine2") << "DivLine2" << twips(3240, 1320, 1440, 1320) << 3 << false;
    QTest::newRow("DivLine1") << "DivLine1" << twips(1440, 1320, 1440, 2280) << 3 << false;
    // This line ends at 4800 twips, or 320 pixels, which is below the client area's 316.
    QTest::newRow("Line1") << "Line1" << twips(3720, 0, 3720, 4800) << 3 << true;
    QTest::newRow("Line2") << "Line2" << twips(6360, 3240, 0, 3240) << 3 << true;
}

void tst_Layout::lines()
{
    QFETCH(QString, name);
    QFETCH(QLine, line);
    QFETCH(int, width);
    QFETCH(bool, visible);

    auto* stroke = m_game->window.findChild<Line*>(name);
    QVERIFY(stroke);
    QCOMPARE(stroke->line(), line);
    QCOMPARE(stroke->lineWidth(), width);
    // isHidden() tells whether the line itself is hidden. isVisible() would also be false for a
    // line that is meant to show, as long as its window is not on the screen.
    QCOMPARE(!stroke->isHidden(), visible);

    // Drawn black across its whole length, over the banner where it crosses it.
    if (visible) {
        // grab() paints the widget into an image whether or not it is on the screen. The points
        // below are used directly as image pixels, so they suppose a pixel ratio of 1.
        const QImage client = m_game->control("ClientArea")->grab().toImage();
        const QPoint middle = (line.p1() + line.p2()) / 2;
        QCOMPARE(client.pixelColor(middle), QColor(Qt::black));
        // A tenth of the way back from the second end, as a line may end outside the image. Line1
        // ends at 248, 320 and is read at 248, 288; Line2 ends at 0, 216 and is read at 42, 216.
        // Both points lie on the banner, so they also show that the lines are painted above it.
        const QPoint nearEnd = line.p2() + (line.p1() - line.p2()) / 10;
        // The lower bound keeps the point inside the image for a line that runs past the bottom
        // edge.
        QCOMPARE(client.pixelColor(nearEnd.x(), qMin(nearEnd.y(), client.height() - 1)),
                 QColor(Qt::black));
    }
}

// Points inside the labels' frames but beside their texts.
void tst_Layout::redShowsBehindTheLabels_data()
{
    QTest::addColumn<QPoint>("point");
    // Pixels of the client area, chosen on the side the text leaves free. lblNum1 begins at 152, 8
    // and is aligned right, so its upper left corner is empty; lblOper is aligned left and ends at
    // 160, 128, so its lower right corner is used. When a label is moved or aligned differently,
    // its point has to follow.
    QTest::newRow("lblNum1") << QPoint(154, 10);
    QTest::newRow("lblOper") << QPoint(158, 126);
    QTest::newRow("lblCorrect") << QPoint(319, 31);
    QTest::newRow("lblCorrectNum") << QPoint(322, 30);
    QTest::newRow("lblSetRange") << QPoint(383, 214);
    QTest::newRow("lblCounter") << QPoint(282, 270);
    QTest::newRow("lblSeconds") << QPoint(282, 295);
    QTest::newRow("client area") << QPoint(10, 10);
}

void tst_Layout::redShowsBehindTheLabels()
{
    QFETCH(QPoint, point);
    const QImage client = m_game->control("ClientArea")->grab().toImage();
    // The colour must match exactly, so a point touched even by the smoothed edge of a letter
    // would fail.
    QCOMPARE(client.pixelColor(point), QColor(255, 0, 0));
}

void tst_Layout::banner_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("painted");
    // The picture's frame of 3750 by 1500 twips is just the banner's own 250 by 100 pixels. The
    // About window's 3015 by 1020 twips give 201 by 68, so the banner is scaled there without
    // keeping its proportions.
    QTest::newRow("main window, own size") << "frmZorbel"
                                           << "imgZorbel2" << QRect(0, 0, 250, 100);
    QTest::newRow("About, squeezed") << "frmAbout"
                                     << "Image1" << QRect(0, 0, 201, 68);
}

// The banner is painted from the image that suits the screen's pixel ratio.
void tst_Layout::banner()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QRect, painted);

    auto* picture = qobject_cast<Picture*>(control(window, name));
    QVERIFY(picture);
    QCOMPARE(picture->imageRect(), painted);

    QImage own(QStringLiteral(":/banner.png"));
    // Images are equal only in the same format. The file is palette-based, as pictureFiles()
    // checks, and a pixmap may hold it differently, so the file's image is converted first. Both
    // rows expect the same pixmaps: these depend on the ratio and not on the size the picture is
    // painted at.
    QCOMPARE(picture->pixmap(1).toImage(),
             own.convertToFormat(picture->pixmap(1).toImage().format()));
    const QPixmap sharp = picture->pixmap(2);
    QCOMPARE(sharp.size(), QSize(500, 200));
    // With this ratio the 500 by 200 pixels still count as 250 by 100 in the layout, only with
    // finer detail.
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QImage twice(QStringLiteral(":/banner@2x.png"));
    QCOMPARE(sharp.toImage(), twice.convertToFormat(sharp.toImage().format()));
    // For ratios without a file of their own only the size is checked, which is the banner's size
    // times the ratio: 250 by 100 at 1.5 gives 375 by 150.
    QCOMPARE(picture->pixmap(1.5).size(), QSize(375, 150));
    QCOMPARE(picture->pixmap(3).size(), QSize(750, 300));
}

void tst_Layout::pictureFiles()
{
    const QImage banner(QStringLiteral(":/banner.png"));
    QCOMPARE(banner.size(), QSize(250, 100));
    QCOMPARE(banner.format(), QImage::Format_Indexed8);
    const QImage icon(QStringLiteral(":/icon.png"));
    QCOMPARE(icon.size(), QSize(32, 32));
    // colorCount() is 0 for an image without a colour table, so the first half demands a palette
    // and the second limits it to 16 entries.
    QVERIFY(icon.colorCount() > 0 && icon.colorCount() <= 16);
}

// The tests create widgets, which need a QApplication, and this macro makes one before it runs
// them.
QTEST_MAIN(tst_Layout)
#include "tst_layout.moc"
