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

using namespace Controls;

namespace {

constexpr int RangeLength = 2;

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

    // Created in the order of the tab stops.
    Frame1 = makeFrame(this, "Frame1", {120, 120, 1695, 1695}, QStringLiteral("Length"));
    opt60sec = makeOption(Frame1, "opt60sec", {120, 240, 1215, 435}, QStringLiteral("60 seconds"));
    opt120sec =
        makeOption(Frame1, "opt120sec", {120, 600, 1335, 375}, QStringLiteral("120 seconds"));
    opt300sec =
        makeOption(Frame1, "opt300sec", {120, 960, 1335, 315}, QStringLiteral("300 seconds"));
    optPractice =
        makeOption(Frame1, "optPractice", {120, 1320, 1335, 255}, QStringLiteral("Practice"));

    Frame2 = makeFrame(this, "Frame2", {1920, 120, 1935, 1695}, QStringLiteral("Operation"));
    optAdd = makeOption(Frame2, "optAdd", {120, 360, 1095, 255}, QStringLiteral("Addition"));
    optSub = makeOption(Frame2, "optSub", {120, 600, 1335, 375}, QStringLiteral("Subtraction"));
    optMul = makeOption(Frame2, "optMul", {120, 960, 1455, 255}, QStringLiteral("Multiplication"));
    optDiv = makeOption(Frame2, "optDiv", {120, 1320, 1215, 255}, QStringLiteral("Division"));

    Label1 = makeLabel(this, "Label1", {120, 1920, 1215, 255}, QStringLiteral("Range (0-15):"));
    txtRange1 = makeTextBox(this, "txtRange1", {120, 2160, 495, 285}, QStringLiteral("0"));
    lblDash =
        makeLabel(this, "lblDash", {600, 2160, 255, 255}, QStringLiteral("-"), Qt::AlignHCenter);
    lblDash->setFont(makeFont(QStringLiteral("Arial"), 12, Bold));
    txtRange2 = makeTextBox(this, "txtRange2", {840, 2160, 495, 285}, QStringLiteral("9"));
    cmdCancel = makeButton(this, "cmdCancel", {1800, 2040, 975, 375}, QStringLiteral("Cancel"));
    cmdOK = makeButton(this, "cmdOK", {2880, 2040, 975, 375}, QStringLiteral("OK"));

    for (QLineEdit* range : {txtRange1, txtRange2})
        range->setMaxLength(RangeLength);
    for (QWidget* control : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(txtRange1),
                             static_cast<QWidget*>(lblDash), static_cast<QWidget*>(txtRange2)})
        control->setToolTip(QStringLiteral("Note: Range can be set anywhere from 0 to 15."));

    // For screen readers: the tool tip describes the range controls, and the range label labels
    // the first range box. An option needs no description: a screen reader names its frame, the
    // group it belongs to, as it reads the option, and a description would say that name again.
    Frame1->setAccessibleDescription(QStringLiteral("How long the game lasts"));
    Frame2->setAccessibleDescription(QStringLiteral("The operation the problems drill"));
    Label1->setBuddy(txtRange1);
    txtRange1->setAccessibleName(QStringLiteral("Range start"));
    txtRange2->setAccessibleName(QStringLiteral("Range end"));
    cmdCancel->setAccessibleDescription(QStringLiteral("Closes this window without a new game"));
    cmdOK->setAccessibleDescription(QStringLiteral("Starts a game with these settings"));

    m_lengths = new QButtonGroup(this);
    m_lengths->addButton(opt60sec, static_cast<int>(GameLength::Seconds60));
    m_lengths->addButton(opt120sec, static_cast<int>(GameLength::Seconds120));
    m_lengths->addButton(opt300sec, static_cast<int>(GameLength::Seconds300));
    m_lengths->addButton(optPractice, static_cast<int>(GameLength::Practice));
    m_operations = new QButtonGroup(this);
    m_operations->addButton(optAdd, static_cast<int>(Operation::Addition));
    m_operations->addButton(optSub, static_cast<int>(Operation::Subtraction));
    m_operations->addButton(optMul, static_cast<int>(Operation::Multiplication));
    m_operations->addButton(optDiv, static_cast<int>(Operation::Division));
    opt60sec->setChecked(true);
    optAdd->setChecked(true);

    connect(cmdOK, &QPushButton::clicked, this, &GameSettingsWindow::onOkClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &GameSettingsWindow::onCancelClicked);
}

void GameSettingsWindow::onOkClicked()
{
    const GameSettings settings{static_cast<GameLength>(m_lengths->checkedId()),
                                static_cast<Operation>(m_operations->checkedId()),
                                txtRange1->text(), txtRange2->text()};
    m_drill.startGame(settings, [this] { close(); });
}

void GameSettingsWindow::onCancelClicked()
{
    close();
}
