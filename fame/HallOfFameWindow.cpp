// SPDX-License-Identifier: GPL-3.0-or-later

#include "frmHallofFame.h"

#include "Announcer.h"
#include "Controls.h"
#include "Line.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace Controls;

frmHallofFame::frmHallofFame(Drill& drill, QWidget* parent) : QWidget(parent), m_fame(drill)
{
    setObjectName(QStringLiteral("frmHallofFame"));
    setFixedSize(Pixels(QSize(6060, 3930)));
    FixedSecondaryWindow(this, QStringLiteral("Hall of Fame"), {2145, 2055});
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(DefaultFont());

    const QFont heading = Font(QStringLiteral("MS Sans Serif"), 12, Bold);
    Label(this, "lblName", {120, 120, 1215, 255}, QStringLiteral("Name:"))->setFont(heading);
    Label(this, "lblOperation", {2760, 120, 1335, 255}, QStringLiteral("Operation:"))
        ->setFont(heading);
    Label(this, "lblScore", {4320, 120, 1215, 255}, QStringLiteral("Score:"))->setFont(heading);

    new Line(this, "Line2", {5880, 480}, {120, 480}, 3);
    new Line(this, "Line3", {2640, 480}, {2640, 3000}, 3);
    new Line(this, "Line1", {4200, 480}, {4200, 3000}, 3);

    for (int k = 1; k <= FameRanks; ++k) {
        const int top = 600 + 240 * (k - 1);
        const QString rank = QString::number(k);
        // A long name is cut off at its column's edge, and stays in its row.
        Name[k - 1] = RowLabel(this, QStringLiteral("Name") + rank, {120, top, 2415, 255});
        Oper[k - 1] = RowLabel(this, QStringLiteral("Oper") + rank, {2760, top, 1335, 255});
        Score[k - 1] = RowLabel(this, QStringLiteral("Score") + rank, {4320, top, 1575, 255});
        // For screen readers: each entry is described by its column and rank.
        Name[k - 1]->setAccessibleDescription(QStringLiteral("Name, rank ") + rank);
        Oper[k - 1]->setAccessibleDescription(QStringLiteral("Operation, rank ") + rank);
        Score[k - 1]->setAccessibleDescription(QStringLiteral("Score, rank ") + rank);
    }

    opt60 = Option(this, "opt60", {120, 3120, 1815, 255}, QStringLiteral("60 seconds"));
    opt120 = Option(this, "opt120", {120, 3360, 1815, 255}, QStringLiteral("120 seconds"));
    opt300 = Option(this, "opt300", {120, 3600, 1815, 255}, QStringLiteral("300 seconds"));
    cmdClear = Button(this, "cmdClear", {2880, 3480, 1455, 375}, QStringLiteral("&Clear"));
    cmdDone = Button(this, "cmdDone", {4440, 3480, 1455, 375}, QStringLiteral("&Done"));

    for (QRadioButton* option : {opt60, opt120, opt300})
        option->setAccessibleDescription(QStringLiteral("Table shown"));
    cmdClear->setAccessibleDescription(QStringLiteral("Empties all three tables"));
    cmdDone->setAccessibleDescription(QStringLiteral("Closes this window"));

    setTabOrder(opt60, opt120);
    setTabOrder(opt120, opt300);
    setTabOrder(opt300, cmdClear);
    setTabOrder(cmdClear, cmdDone);

    // A screen reader says what a dialog's notification tells after the dialog's name and
    // description; the main window's announcer, when there is one, says it alone.
    m_announcer = parent ? parent->window()->findChild<Announcer*>() : nullptr;
    if (!m_announcer)
        m_announcer = new Announcer(this);

    connect(cmdClear, &QPushButton::clicked, this, &frmHallofFame::cmdClear_Click);
    connect(cmdDone, &QPushButton::clicked, this, &frmHallofFame::close);

    Form_Load();
}

void frmHallofFame::Form_Load()
{
    opt60->setChecked(true);
    UpdateFame();
    // From here on, an option shows its table whenever it becomes the chosen one, however that
    // happens: the mouse, Space, the arrow keys, an assistive technology's toggle action, or
    // code. Clicked while it is chosen already, it shows its table again, read afresh.
    for (QRadioButton* option : {opt60, opt120, opt300}) {
        connect(option, &QRadioButton::pressed, this, [this, option] { opt_Pressed(option); });
        connect(option, &QRadioButton::toggled, this, &frmHallofFame::opt_Toggled);
        connect(option, &QRadioButton::clicked, this, &frmHallofFame::opt_Click);
    }
}

void frmHallofFame::opt_Pressed(QRadioButton* option)
{
    m_pressedWhileChosen = option->isChecked();
}

void frmHallofFame::opt_Toggled(bool chosen)
{
    if (!chosen)
        return;
    UpdateFame();
    AnnounceTable();
}

void frmHallofFame::opt_Click()
{
    if (!std::exchange(m_pressedWhileChosen, false))
        return;
    UpdateFame();
    AnnounceTable();
}

void frmHallofFame::UpdateFame()
{
    m_fame.LoadFame();
    const modDeclarations& d = m_fame.declarations();
    if (opt60->isChecked())
        ShowTable(d.Fame60);
    if (opt120->isChecked())
        ShowTable(d.Fame120);
    if (opt300->isChecked())
        ShowTable(d.Fame300);
    Describe();
}

QString frmHallofFame::TableInWords() const
{
    const QRadioButton* shown = opt60->isChecked() ? opt60 : opt120->isChecked() ? opt120 : opt300;
    QString words = QStringLiteral("Showing %1.").arg(shown->text());
    const QString none = QStringLiteral("None");
    auto free = [&](int rank) {
        return Name[rank]->text() == none && Oper[rank]->text() == none &&
               Score[rank]->text() == none;
    };
    for (int rank = 0; rank < FameRanks; ++rank) {
        if (!free(rank)) {
            words += QStringLiteral(" %1. %2, %3, %4.")
                         .arg(QString::number(rank + 1), Name[rank]->text(), Oper[rank]->text(),
                              Score[rank]->text());
            continue;
        }
        int last = rank;
        while (last + 1 < FameRanks && free(last + 1))
            ++last;
        words += last == rank
                     ? QStringLiteral(" Place %1 free.").arg(rank + 1)
                     : QStringLiteral(" Places %1 to %2 free.").arg(rank + 1).arg(last + 1);
        rank = last;
    }
    return words;
}

// A screen reader reads the window's description as the window opens.
void frmHallofFame::Describe()
{
    setAccessibleDescription(TableInWords());
}

void frmHallofFame::AnnounceTable()
{
    m_announcer->announce(TableInWords());
}

void frmHallofFame::ShowTable(const FameTable& table)
{
    for (int rank = 0; rank < FameRanks; ++rank) {
        Name[rank]->setText(table[rank].name);
        Oper[rank]->setText(table[rank].operation);
        Score[rank]->setText(table[rank].score);
    }
}

void frmHallofFame::cmdClear_Click()
{
    m_fame.ClearFame();
    UpdateFame();
    AnnounceTable();
}
