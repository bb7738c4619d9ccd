// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameSettingsWindow.h"

#include "GameSettingsLayout.h"
#include "engine/Drill.h"
#include "forms/Announcer.h"
#include "forms/Controls.h"
#include "forms/SpokenHints.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace Controls;
using namespace GameSettingsLayout;

namespace {

// Two digits hold the largest number of the range, 15, but 16 to 99 fit as well, so this limit
// alone does not keep an entry in range; entries go to the drill when OK is pressed.
constexpr int RangeLength = 2;

// Takes the place in twips within the parent and converts it to pixels. The parent owns the frame,
// and the options made in it are placed from the frame's own corner.
QGroupBox* makeFrame(QWidget* parent, const char* name, Twips place, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place.pixels());
    return frame;
}

} // namespace

// Builds the controls, describes them to screen readers, groups the options and connects the
// buttons, in that order, as each step uses what the one before made. The drill is held by
// reference and must outlive the window.
GameSettingsWindow::GameSettingsWindow(Drill& drill, QWidget* parent)
    : QWidget(parent), m_drill(drill)
{
    setObjectName(QStringLiteral("frmGameSettings"));
    setFixedSize(toPixels(WindowSize));
    makeFixedSecondaryWindow(this, QStringLiteral("Game Settings"), {3480, 2625});
    setFont(defaultFont());

    // Both the range texts and the options checked below come from this one object, so the window
    // opens with the defaults of GameSettings itself.
    const GameSettings defaults;

    // Created in the order of the tab stops.
    lengthFrame = makeFrame(this, "Frame1", LengthFrame, QStringLiteral("Length"));
    // Keeps the buttons in the order of the layout's table: the button group below pairs button i
    // with table entry i to find its id, so no entry may be skipped or moved here.
    QList<QRadioButton*> lengthOptions;
    for (const Option<GameLength>& option : LengthOptions) {
        lengthOptions += makeOption(lengthFrame, option.name, option.place,
                                    QString::fromLatin1(rulesOf(option.key).caption));
    }

    operationFrame = makeFrame(this, "Frame2", OperationFrame, QStringLiteral("Operation"));
    QList<QRadioButton*> operationOptions;
    for (const Option<Operation>& option : OperationOptions) {
        operationOptions += makeOption(operationFrame, option.name, option.place,
                                       QString::fromLatin1(rulesOf(option.key).name));
    }

    rangeLabel = makeLabel(this, "Label1", RangeLabel, QStringLiteral("Range (0-15):"));
    rangeStartBox = makeTextBox(this, "txtRange1", RangeStartBox, defaults.startText);
    rangeDash = makeLabel(this, "lblDash", RangeDash, QStringLiteral("-"), Qt::AlignHCenter);
    rangeDash->setFont(makeFont(QStringLiteral("Arial"), 12, Bold));
    rangeEndBox = makeTextBox(this, "txtRange2", RangeEndBox, defaults.endText);
    cancelButton = makeButton(this, "cmdCancel", CancelButton, QStringLiteral("Cancel"));
    okButton = makeButton(this, "cmdOK", OkButton, QStringLiteral("OK"));

    // Qt also cuts a text already in the box to this length, so the default texts have to fit in
    // it too.
    for (QLineEdit* range : {rangeStartBox, rangeEndBox})
        range->setMaxLength(RangeLength);
    // The casts give the list a single element type, which the compiler cannot deduce from labels
    // and line edits together.
    for (QWidget* control :
         {static_cast<QWidget*>(rangeLabel), static_cast<QWidget*>(rangeStartBox),
          static_cast<QWidget*>(rangeDash), static_cast<QWidget*>(rangeEndBox)})
        control->setToolTip(QStringLiteral("Note: Range can be set anywhere from 0 to 15."));

    // An option needs no description, as a screen reader names its frame as the focus enters it.
    // The range boxes are described by what each holds, not by the tool tip, which would repeat
    // the label's "0-15" in both.
    lengthFrame->setAccessibleDescription(QStringLiteral("How long the game lasts"));
    operationFrame->setAccessibleDescription(QStringLiteral("The operation the problems drill"));
    rangeLabel->setBuddy(rangeStartBox);
    rangeStartBox->setAccessibleName(QStringLiteral("Range start"));
    rangeEndBox->setAccessibleName(QStringLiteral("Range end"));
    rangeStartBox->setAccessibleDescription(
        QStringLiteral("The first number of the range, not above its end"));
    rangeEndBox->setAccessibleDescription(QStringLiteral("The last number of the range"));
    cancelButton->setAccessibleDescription(QStringLiteral("Closes this window without a new game"));
    okButton->setAccessibleDescription(QStringLiteral("Starts a game with these settings"));

    // The enum value serves as the button's id, and onOkClicked casts it back. A value of -1 would
    // not do, as Qt takes it as a request to assign an id itself.
    m_lengths = new QButtonGroup(this);
    for (qsizetype i = 0; i < lengthOptions.size(); ++i)
        m_lengths->addButton(lengthOptions[i], static_cast<int>(LengthOptions[std::size_t(i)].key));
    m_operations = new QButtonGroup(this);
    for (qsizetype i = 0; i < operationOptions.size(); ++i)
        m_operations->addButton(operationOptions[i],
                                static_cast<int>(OperationOptions[std::size_t(i)].key));
    // One option in each group is checked from the start, and an exclusive group keeps one
    // checked, so checkedId() does not return -1 for OK to cast. The layout's static assertions
    // ensure that button() finds an option for the default.
    m_lengths->button(static_cast<int>(defaults.length))->setChecked(true);
    m_operations->button(static_cast<int>(defaults.operation))->setChecked(true);

    Announcer* announcer = SpokenHints::announcerFor(this);
    SpokenHints::sayAtTheEnds(lengthOptions, announcer, QStringLiteral("length"));
    SpokenHints::sayAtTheEnds(operationOptions, announcer, QStringLiteral("operation"));
    SpokenHints::sayOnEscape(this, announcer,
                             QStringLiteral("Escape does nothing here: Tab to Cancel or OK."));

    connect(okButton, &QPushButton::clicked, this, &GameSettingsWindow::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &GameSettingsWindow::onCancelClicked);
}

void GameSettingsWindow::onOkClicked()
{
    const GameSettings settings{static_cast<GameLength>(m_lengths->checkedId()),
                                static_cast<Operation>(m_operations->checkedId()),
                                rangeStartBox->text(), rangeEndBox->text()};
    // The window can be gone when the message returns: one closed to start the last game is
    // deleted once the events of its closing are handled, which the message's loop may do.
    const QPointer<GameSettingsWindow> window(this);
    // A local reference, so that using the drill does not depend on a member of a window that may
    // be deleted during the call.
    Drill& drill = m_drill;
    // The pointer is tested after startGame returns, since it is during that call that the window
    // can go; the lines below touch its boxes.
    if (drill.startGame(settings, [this] { close(); }) || !window)
        return;
    // Back from the message, the player corrects the box it named.
    if (const std::optional<Drill::RangeBox> box = drill.refusedBox()) {
        QLineEdit* wrong = *box == Drill::RangeBox::Start ? rangeStartBox : rangeEndBox;
        wrong->setFocus(Qt::OtherFocusReason);
        // With the entry selected, the next key replaces it: 7 typed over a selected 20 gives 7.
        // Unselected, a box already holding two characters would take no further digit.
        wrong->selectAll();
    }
}

// Reads no settings and does not call the drill, so a game in progress is left as it is.
void GameSettingsWindow::onCancelClicked()
{
    close();
}
