// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameSettingsWindow.h"

#include "engine/Drill.h"
#include "forms/Controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using namespace Controls;

namespace {

// Lets the player pick a length, an operation and a range, and hands them to the drill as one
// GameSettings. Two constant tables give the options their object names and places, and
// compile-time checks make sure that no listed length or operation lacks an entry. The constructor
// builds the option buttons from these tables and puts them in two button groups under their enum
// values, so that onOkClicked can turn the checked ids back into settings.
constexpr int RangeLength = 2;

// Each option's object name and place in its frame, in twips.
struct LengthOption
{
    GameLength length;
    const char* name;
    Twips place;
};

constexpr LengthOption LengthOptions[] = {
    {GameLength::Seconds60, "opt60sec", {120, 240, 1215, 435}},
    {GameLength::Seconds120, "opt120sec", {120, 600, 1335, 375}},
    {GameLength::Seconds300, "opt300sec", {120, 960, 1335, 315}},
    {GameLength::Practice, "optPractice", {120, 1320, 1335, 255}},
};

struct OperationOption
{
    Operation operation;
    const char* name;
    Twips place;
};

constexpr OperationOption OperationOptions[] = {
    {Operation::Addition, "optAdd", {120, 360, 1095, 255}},
    {Operation::Subtraction, "optSub", {120, 600, 1335, 375}},
    {Operation::Multiplication, "optMul", {120, 960, 1455, 255}},
    {Operation::Division, "optDiv", {120, 1320, 1215, 255}},
};

// Searches the table by value, so the order of its rows does not matter. A length without a row
// gives null; being constexpr, the search can also run in the static_assert below.
constexpr const LengthOption* optionOf(GameLength length)
{
    for (const LengthOption& option : LengthOptions) {
        if (option.length == length)
            return &option;
    }
    return nullptr;
}

constexpr const OperationOption* optionOf(Operation operation)
{
    for (const OperationOption& option : OperationOptions) {
        if (option.operation == operation)
            return &option;
    }
    return nullptr;
}

// The constructor dereferences the result of optionOf without a check, so a new length or
// operation without a row has to stop the build here.
static_assert(std::ranges::all_of(AllGameLengths,
                                  [](GameLength length) { return optionOf(length); }),
              "every length has its option");
static_assert(std::ranges::all_of(AllOperations,
                                  [](Operation operation) { return optionOf(operation); }),
              "every operation has its option");

// Options are made as children of their frame, so their places count from its corner: opt120sec at
// {120, 600} in the frame at {120, 120} lies at 240, 720 twips in the window, which is 16, 48
// pixels.
QGroupBox* makeFrame(QWidget* parent, const char* name, Twips place, const QString& caption)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place.pixels());
    return frame;
}

} // namespace

GameSettingsWindow::GameSettingsWindow(Drill& drill, QWidget* parent)
    : QWidget(parent), m_drill(drill)
{
    setObjectName(QStringLiteral("frmGameSettings"));
    setFixedSize(toPixels(QSize(3960, 2535)));
    makeFixedSecondaryWindow(this, QStringLiteral("Game Settings"), {3480, 2625});
    setFont(defaultFont());

    const GameSettings defaults;

    // Created in the order of the tab stops.
    lengthFrame = makeFrame(this, "Frame1", {120, 120, 1695, 1695}, QStringLiteral("Length"));
    QList<QRadioButton*> lengthOptions;
    // LengthsOnScreen sets the order of creation, and so of the tab stops; where an option appears
    // comes from its table row.
    for (GameLength length : LengthsOnScreen) {
        const LengthOption& option = *optionOf(length);
        lengthOptions += makeOption(lengthFrame, option.name, option.place,
                                    QString::fromLatin1(rulesOf(length).caption));
    }

    operationFrame =
        makeFrame(this, "Frame2", {1920, 120, 1935, 1695}, QStringLiteral("Operation"));
    QList<QRadioButton*> operationOptions;
    for (const OperationRules& rules : Operations) {
        const OperationOption& option = *optionOf(rules.operation);
        operationOptions +=
            makeOption(operationFrame, option.name, option.place, QString::fromLatin1(rules.name));
    }

    rangeLabel = makeLabel(this, "Label1", {120, 1920, 1215, 255}, QStringLiteral("Range (0-15):"));
    txtRange1 = makeTextBox(this, "txtRange1", {120, 2160, 495, 285}, defaults.startText);
    lblDash =
        makeLabel(this, "lblDash", {600, 2160, 255, 255}, QStringLiteral("-"), Qt::AlignHCenter);
    lblDash->setFont(makeFont(QStringLiteral("Arial"), 12, Bold));
    txtRange2 = makeTextBox(this, "txtRange2", {840, 2160, 495, 285}, defaults.endText);
    cmdCancel = makeButton(this, "cmdCancel", {1800, 2040, 975, 375}, QStringLiteral("Cancel"));
    cmdOK = makeButton(this, "cmdOK", {2880, 2040, 975, 375}, QStringLiteral("OK"));

    // Two characters are enough for 15, the top of the range, but also let 16 to 99 be typed, so
    // this limit does not enforce the range.
    for (QLineEdit* range : {txtRange1, txtRange2})
        range->setMaxLength(RangeLength);
    // The casts give the list one element type, which a mix of labels and text boxes would not
    // have.
    for (QWidget* control : {static_cast<QWidget*>(rangeLabel), static_cast<QWidget*>(txtRange1),
                             static_cast<QWidget*>(lblDash), static_cast<QWidget*>(txtRange2)})
        control->setToolTip(QStringLiteral("Note: Range can be set anywhere from 0 to 15."));

    // The tool tip describes the range controls to a screen reader; an option needs no description,
    // as a screen reader names its frame as it reads the option.
    lengthFrame->setAccessibleDescription(QStringLiteral("How long the game lasts"));
    operationFrame->setAccessibleDescription(QStringLiteral("The operation the problems drill"));
    rangeLabel->setBuddy(txtRange1);
    txtRange1->setAccessibleName(QStringLiteral("Range start"));
    txtRange2->setAccessibleName(QStringLiteral("Range end"));
    cmdCancel->setAccessibleDescription(QStringLiteral("Closes this window without a new game"));
    cmdOK->setAccessibleDescription(QStringLiteral("Starts a game with these settings"));

    // Button i belongs to LengthsOnScreen[i] because the list was filled in that same order. If
    // the loop above ever skips a length, the later buttons would get the wrong ids.
    m_lengths = new QButtonGroup(this);
    for (qsizetype i = 0; i < lengthOptions.size(); ++i)
        m_lengths->addButton(lengthOptions[i], static_cast<int>(LengthsOnScreen[std::size_t(i)]));
    m_operations = new QButtonGroup(this);
    for (qsizetype i = 0; i < operationOptions.size(); ++i)
        m_operations->addButton(operationOptions[i], static_cast<int>(Operations[i].operation));
    // The default length must be among LengthsOnScreen, since button() returns null for an id that
    // is not in the group.
    m_lengths->button(static_cast<int>(defaults.length))->setChecked(true);
    m_operations->button(static_cast<int>(defaults.operation))->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, &GameSettingsWindow::onOkClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &GameSettingsWindow::onCancelClicked);
}

void GameSettingsWindow::onOkClicked()
{
    // checkedId() would be -1 with nothing checked, but the constructor checks one option in each
    // group, and an exclusive group does not let a click uncheck it. The range goes on as typed,
    // without being parsed here.
    const GameSettings settings{static_cast<GameLength>(m_lengths->checkedId()),
                                static_cast<Operation>(m_operations->checkedId()),
                                txtRange1->text(), txtRange2->text()};
    // Closing is left to startGame: the window stays open unless it calls this function. The
    // function captures this, so it must run while the window still exists.
    m_drill.startGame(settings, [this] { close(); });
}

void GameSettingsWindow::onCancelClicked()
{
    close();
}
