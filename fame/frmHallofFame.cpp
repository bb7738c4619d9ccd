/*
 * Builds a fixed-size window from controls placed at set positions and fills its rows with the
 * table of the chosen game length. The constructor makes the controls, connects them and ends with
 * Form_Load(), which picks the 60-second option and shows its table. From then on a click on an
 * option or on Clear leads to UpdateFame(), which loads through m_fame and passes the chosen table
 * to ShowTable(). The window keeps no table of its own: the labels hold only what was last shown.
 */
#include "frmHallofFame.h"

#include <QFontDatabase>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Twips to logical pixels, 15 twips a pixel.
constexpr int Px(int twips)
{
    // Integer division drops any remainder, so measures should be multiples of 15: 255 gives 17
    // pixels, but 100 would give 6.
    return twips / 15;
}

QRect TwipsRect(int left, int top, int width, int height)
{
    return {Px(left), Px(top), Px(width), Px(height)};
}

// MS Sans Serif where it is installed. Elsewhere Arial's face (Liberation Sans on Linux) stands in
// for it, as narrow as the face the window was laid out with: the desktop's own sans face is wider
// and would cut the headings off.
QFont Font(qreal points, bool bold)
{
    const QString face = QStringLiteral("MS Sans Serif");
    QFont font(QFontDatabase::hasFamily(face) ? face : QStringLiteral("Arial"));
    // The size is set as a real number because 8.25 points would not fit the whole-number setter.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Places a control at its position in twips and names it.
template <typename Control>
Control* Place(QWidget* parent, const QString& name, const QRect& geometry)
{
    // The parent owns the control and deletes it, so the pointers kept to it need no delete.
    auto* control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

QLabel* Label(QWidget* parent, const QString& name, const QRect& geometry, const QString& caption)
{
    auto* label = Place<QLabel>(parent, name, geometry);
    // Names typed by players end up in these labels. Left to detect the format, a label would take
    // a name such as "<b>Al</b>" for markup and hide its tags.
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    return label;
}

// A straight line three pixels wide between two points in twips, across or down.
void Line(QWidget* parent, const QString& name, int x1, int y1, int x2, int y2)
{
    constexpr int Width = 3;
    // A QRect made of two points includes both, so a line across has height 1, which tells it from
    // one down. normalized() allows the ends in either order: Line2 is given right end first.
    const QRect ends = QRect(QPoint(Px(x1), Px(y1)), QPoint(Px(x2), Px(y2))).normalized();
    const bool across = ends.height() == 1;
    auto* line = Place<QFrame>(parent, name,
                               across ? ends.adjusted(0, -Width / 2, 0, Width / 2)
                                      : ends.adjusted(-Width / 2, 0, Width / 2, 0));
    line->setFrameShape(across ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(Width);
}

} // namespace

frmHallofFame::frmHallofFame(Drill& drill, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_fame(drill)
{
    setObjectName(QStringLiteral("frmHallofFame"));
    // Closing deletes the window, so it must be created with new, and a pointer to it must not be
    // used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Hall of Fame"));
    // Without an icon of its own the window would take the application's. The fill is needed
    // because a new pixmap's contents are undefined.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
    setFixedSize(Px(6060), Px(3930));
    move(Px(2145), Px(2055));

    // The controls inherit this font; the three headings replace it with their own.
    setFont(Font(8.25, false));
    const QFont heading = Font(12, true);
    Label(this, QStringLiteral("lblName"), TwipsRect(120, 120, 1215, 255), QStringLiteral("Name:"))
        ->setFont(heading);
    Label(this, QStringLiteral("lblOperation"), TwipsRect(2760, 120, 1335, 255),
          QStringLiteral("Operation:"))
        ->setFont(heading);
    Label(this, QStringLiteral("lblScore"), TwipsRect(4320, 120, 1215, 255),
          QStringLiteral("Score:"))
        ->setFont(heading);

    Line(this, QStringLiteral("Line2"), 5880, 480, 120, 480);
    Line(this, QStringLiteral("Line3"), 2640, 480, 2640, 3000);
    Line(this, QStringLiteral("Line1"), 4200, 480, 4200, 3000);

    for (int k = 1; k <= FameRanks; ++k) {
        // Rows are 16 pixels apart: rank 3 starts at 600 + 480 = 1080 twips, or 72 pixels. The
        // tenth ends at 3015, just above the options at 3120, so another row would need the layout
        // moved.
        const int top = 600 + 240 * (k - 1);
        const QString rank = QString::number(k);
        Name[k - 1] =
            Label(this, QStringLiteral("Name") + rank, TwipsRect(120, top, 2415, 255), {});
        Oper[k - 1] =
            Label(this, QStringLiteral("Oper") + rank, TwipsRect(2760, top, 1335, 255), {});
        Score[k - 1] =
            Label(this, QStringLiteral("Score") + rank, TwipsRect(4320, top, 1575, 255), {});
        // For screen readers: each entry is described by its column and rank.
        Name[k - 1]->setAccessibleDescription(QStringLiteral("Name, rank ") + rank);
        Oper[k - 1]->setAccessibleDescription(QStringLiteral("Operation, rank ") + rank);
        Score[k - 1]->setAccessibleDescription(QStringLiteral("Score, rank ") + rank);
    }

    // Radio buttons with the same parent exclude one another, so choosing one clears the others
    // without further code.
    opt60 = Place<QRadioButton>(this, QStringLiteral("opt60"), TwipsRect(120, 3120, 1815, 255));
    opt60->setText(QStringLiteral("60 seconds"));
    opt120 = Place<QRadioButton>(this, QStringLiteral("opt120"), TwipsRect(120, 3360, 1815, 255));
    opt120->setText(QStringLiteral("120 seconds"));
    opt300 = Place<QRadioButton>(this, QStringLiteral("opt300"), TwipsRect(120, 3600, 1815, 255));
    opt300->setText(QStringLiteral("300 seconds"));
    cmdClear =
        Place<QPushButton>(this, QStringLiteral("cmdClear"), TwipsRect(2880, 3480, 1455, 375));
    cmdClear->setText(QStringLiteral("&Clear"));
    cmdDone = Place<QPushButton>(this, QStringLiteral("cmdDone"), TwipsRect(4440, 3480, 1455, 375));
    cmdDone->setText(QStringLiteral("&Done"));

    for (QRadioButton* option : {opt60, opt120, opt300})
        option->setAccessibleDescription(QStringLiteral("Table shown"));
    cmdClear->setAccessibleDescription(QStringLiteral("Empties all three tables"));
    cmdDone->setAccessibleDescription(QStringLiteral("Closes this window"));

    setTabOrder(opt60, opt120);
    setTabOrder(opt120, opt300);
    setTabOrder(opt300, cmdClear);
    setTabOrder(cmdClear, cmdDone);

    // The signal is clicked, not toggled, which would fire twice for a change: for the option left
    // and for the one chosen.
    for (QRadioButton* option : {opt60, opt120, opt300})
        connect(option, &QRadioButton::clicked, this, &frmHallofFame::UpdateFame);
    connect(cmdClear, &QPushButton::clicked, this, &frmHallofFame::cmdClear_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmHallofFame::close);

    // This comes last because it uses the options and labels made above.
    Form_Load();
}

void frmHallofFame::Form_Load()
{
    // Checking an option in code does not emit clicked, so the table has to be shown by the call
    // that follows.
    opt60->setChecked(true);
    UpdateFame();
}

void frmHallofFame::UpdateFame()
{
    m_fame.LoadFame();
    const modDeclarations& d = m_fame.declarations();
    // At most one option is checked, so at most one table is shown.
    if (opt60->isChecked())
        ShowTable(d.Fame60);
    if (opt120->isChecked())
        ShowTable(d.Fame120);
    if (opt300->isChecked())
        ShowTable(d.Fame300);
}

void frmHallofFame::ShowTable(const FameTable& table)
{
    // Every label is overwritten, free places included, so nothing of the table shown before
    // remains. Index 0 is rank 1.
    for (int rank = 0; rank < FameRanks; ++rank) {
        Name[rank]->setText(table[rank].name);
        Oper[rank]->setText(table[rank].operation);
        Score[rank]->setText(table[rank].score);
    }
}

void frmHallofFame::cmdClear_Click()
{
    m_fame.ClearFame();
    // The labels do not follow the tables by themselves; this refreshes them, still for the chosen
    // length.
    UpdateFame();
}
