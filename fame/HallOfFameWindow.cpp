// SPDX-License-Identifier: GPL-3.0-or-later

#include "HallOfFameWindow.h"

#include "HallOfFameLayout.h"
#include "forms/Announcer.h"
#include "forms/Controls.h"
#include "forms/Line.h"
#include "forms/SpokenHints.h"

#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <iterator>
#include <utility>

using namespace Controls;
using namespace HallOfFameLayout;

namespace {

// How many tables the Clear button empties, in words.
QString countInWords(std::size_t count)
{
    static constexpr const char* Words[] = {"no", "one", "two", "three", "four", "five", "six"};
    // Counts beyond the words fall back to digits, so 7 reads as "7".
    return count < std::size(Words) ? QString::fromLatin1(Words[count]) : QString::number(count);
}

} // namespace

HallOfFameWindow::HallOfFameWindow(Drill& drill, QWidget* parent) : QWidget(parent), m_fame(drill)
{
    setObjectName(QStringLiteral("frmHallofFame"));
    setFixedSize(toPixels(WindowSize));
    makeFixedSecondaryWindow(this, QStringLiteral("Hall of Fame"), {2145, 2055});
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(defaultFont());

    const QFont heading = makeFont(QStringLiteral("MS Sans Serif"), 12, Bold);
    makeLabel(this, "lblName", {120, 120, 1215, 255}, QStringLiteral("Name:"))->setFont(heading);
    makeLabel(this, "lblOperation", {2760, 120, 1335, 255}, QStringLiteral("Operation:"))
        ->setFont(heading);
    makeLabel(this, "lblScore", {4320, 120, 1215, 255}, QStringLiteral("Score:"))->setFont(heading);

    // The line under the headings, then the lines between the columns.
    new Line(this, "Line2", {5880, 480}, {120, 480}, 3);
    new Line(this, "Line3", {2640, 480}, {2640, 3000}, 3);
    new Line(this, "Line1", {4200, 480}, {4200, 3000}, 3);

    for (int k = 1; k <= FameRanks; ++k) {
        const int top = FirstRankTop + RowSpacing * (k - 1);
        const QString rank = QString::number(k);
        // A long name is cut off at its column's edge, and stays in its row.
        Name[k - 1] = makeRowLabel(this, QStringLiteral("Name") + rank, {120, top, 2415, 255});
        Oper[k - 1] = makeRowLabel(this, QStringLiteral("Oper") + rank, {2760, top, 1335, 255});
        Score[k - 1] = makeRowLabel(this, QStringLiteral("Score") + rank, {4320, top, 1575, 255});
        // The rank, which the window does not show, stands left of the row for screen readers, so
        // that a review of the window's lines reads one place at a time ("1. Ann Addition 1600").
        auto* mark = new QWidget(this);
        mark->setObjectName(QStringLiteral("Rank") + rank);
        mark->setGeometry(Twips{0, top, 120, 255}.pixels());
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark->setAccessibleName(rank + u'.');
        mark->setAccessibleDescription(QStringLiteral("Rank"));
        Name[k - 1]->setAccessibleDescription(QStringLiteral("Name, rank ") + rank);
        Oper[k - 1]->setAccessibleDescription(QStringLiteral("Operation, rank ") + rank);
        Score[k - 1]->setAccessibleDescription(QStringLiteral("Score, rank ") + rank);
    }

    for (std::size_t i = 0; i < TableOptions.size(); ++i) {
        const Option<GameLength>& option = TableOptions[i];
        m_tableOptions[i] = {makeOption(this, option.name, option.place,
                                        QString::fromLatin1(rulesOf(option.key).caption)),
                             option.key};
    }
    clearButton = makeButton(this, "cmdClear", ClearButton, QStringLiteral("&Clear"));
    doneButton = makeButton(this, "cmdDone", DoneButton, QStringLiteral("&Done"));

    for (const auto& shown : m_tableOptions)
        shown.first->setAccessibleDescription(QStringLiteral("Table shown"));
    clearButton->setAccessibleDescription(
        QStringLiteral("Empties all %1 tables").arg(countInWords(TimedLengthCount)));
    doneButton->setAccessibleDescription(QStringLiteral("Closes this window"));

    for (std::size_t i = 1; i < m_tableOptions.size(); ++i)
        setTabOrder(m_tableOptions[i - 1].first, m_tableOptions[i].first);
    setTabOrder(m_tableOptions.back().first, clearButton);
    setTabOrder(clearButton, doneButton);

    // A screen reader says what a dialog's notification tells after the dialog's name and
    // description; the main window's announcer, when there is one, says it alone.
    m_announcer = SpokenHints::announcerFor(this);
    QList<QRadioButton*> options;
    for (const auto& shown : m_tableOptions) {
        options << shown.first;
        shown.first->installEventFilter(this);
    }
    SpokenHints::sayAtTheEnds(options, m_announcer, QStringLiteral("length"));
    SpokenHints::sayOnEscape(this, m_announcer,
                             QStringLiteral("Escape does nothing here: Tab to Done."));

    connect(clearButton, &QPushButton::clicked, this, &HallOfFameWindow::onClearClicked);
    connect(doneButton, &QPushButton::clicked, this, &HallOfFameWindow::close);

    onLoad();
}

void HallOfFameWindow::onLoad()
{
    // The first option is chosen before the signals are connected, so opening the window reads the
    // file once and announces nothing; the description set by updateFame tells the table instead.
    m_tableOptions.front().first->setChecked(true);
    updateFame();
    // From here on, an option shows its table whenever it becomes the chosen one, however that
    // happens (mouse, keys, an assistive technology, code), and again, read afresh, when clicked.
    for (const auto& [option, length] : m_tableOptions) {
        connect(option, &QRadioButton::pressed, this,
                [this, option = option] { onTableOptionPressed(option); });
        connect(option, &QRadioButton::toggled, this, &HallOfFameWindow::onTableOptionToggled);
        connect(option, &QRadioButton::clicked, this, &HallOfFameWindow::onTableOptionClicked);
    }
}

// The places are read again when Tab brings the focus back to the option of the table shown; the
// window's description read them as it opened.
bool HallOfFameWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            announceTable();
    }
    return QWidget::eventFilter(watched, event);
}

void HallOfFameWindow::onTableOptionPressed(QRadioButton* option)
{
    // The signal comes before the click changes the button, so this still tells whether the option
    // was chosen beforehand. In that case the click toggles nothing, and onTableOptionClicked has
    // to do the refresh.
    m_pressedWhileChosen = option->isChecked();
}

void HallOfFameWindow::onTableOptionToggled(bool chosen)
{
    // A change of option sends this signal twice, once from the option left and once from the one
    // chosen. Only the second may show and announce a table.
    if (!chosen)
        return;
    updateFame();
    announceTable();
}

void HallOfFameWindow::onTableOptionClicked()
{
    // With the first option chosen, a click on the second is handled by the toggle and returns
    // here; a second click on it finds the flag set and reads the file again. The exchange resets
    // the flag, so one press counts for one click only.
    if (!std::exchange(m_pressedWhileChosen, false))
        return;
    updateFame();
    announceTable();
}

void HallOfFameWindow::updateFame()
{
    // The file is read each time, so entries saved by another game appear. If it cannot be read,
    // the table shows free places.
    m_fame.loadFame();
    const GameState& state = m_fame.state();
    for (const auto& [option, length] : m_tableOptions) {
        if (option->isChecked())
            showTable(state.fame[length]);
    }
    // The description is built from the label texts, so it has to follow showTable.
    describe();
}

QString HallOfFameWindow::tableInWords() const
{
    const QRadioButton* shown = m_tableOptions.back().first;
    for (const auto& [option, length] : m_tableOptions) {
        if (option->isChecked()) {
            shown = option;
            break;
        }
    }
    QString words = QStringLiteral("Showing %1.").arg(shown->text());
    const QString none = QStringLiteral("None");
    // A place counts as free only when all three columns say "None", so a player who enters that
    // as a name is still read out.
    auto free = [&](int rank) {
        return Name[rank]->text() == none && Oper[rank]->text() == none &&
               Score[rank]->text() == none;
    };
    for (int rank = 0; rank < FameRanks; ++rank) {
        if (!free(rank)) {
            // The texts go in with one arg call, so a name holding "%3" is read out as it stands.
            words += QStringLiteral(" %1. %2, %3, %4.")
                         .arg(QString::number(rank + 1), Name[rank]->text(), Oper[rank]->text(),
                              Score[rank]->text());
            continue;
        }
        // Neighbouring free places are told as one run. With only rank 1 taken, rank is 1 here,
        // last moves on to 9 and the words are "Places 2 to 10 free."; setting rank to last then
        // ends the loop.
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
void HallOfFameWindow::describe()
{
    setAccessibleDescription(tableInWords());
}

void HallOfFameWindow::announceTable()
{
    m_announcer->announce(tableInWords());
}

void HallOfFameWindow::showTable(const FameTable& table)
{
    for (int rank = 0; rank < FameRanks; ++rank) {
        Name[rank]->setText(table[rank].name);
        Oper[rank]->setText(table[rank].operation);
        Score[rank]->setText(table[rank].score);
    }
}

void HallOfFameWindow::onClearClicked()
{
    m_fame.clearFame();
    // Clearing leaves the tables in memory alone, so the file is read again. If it could not be
    // cleared, the entries it still holds are shown and announced.
    updateFame();
    announceTable();
}
