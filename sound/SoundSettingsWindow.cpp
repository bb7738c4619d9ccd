// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSettingsWindow.h"

#include "GameSounds.h"
#include "SoundSetFile.h"

#include "forms/Controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Controls;

// A wave file's path box and the label above it, in twips.
struct SoundSettingsWindow::PathBox
{
    QString SoundSettings::*field;
    QLineEdit* SoundSettingsWindow::*box;
    const char* name;
    Twips place;
    const char* labelName;
    Twips labelPlace;
    const char* caption;
    const char* description;
};

struct SoundSettingsWindow::SwitchBox
{
    bool SoundSettings::*field;
    QCheckBox* SoundSettingsWindow::*box;
    const char* name;
    Twips place;
    const char* caption;
    const char* description;
};

// In the order of the tab stops.
constexpr SoundSettingsWindow::PathBox SoundSettingsWindow::PathBoxes[] = {
    {&SoundSettings::correctSound,
     &SoundSettingsWindow::txtCorrect,
     "txtCorrect",
     {120, 720, 5655, 285},
     "lblCorrect",
     {120, 480, 1335, 255},
     "Correct Problems:",
     "Wave file played after a correct answer"},
    {&SoundSettings::wrongSound,
     &SoundSettingsWindow::txtIncorrect,
     "txtIncorrect",
     {120, 1320, 5655, 285},
     "lblIncorrect",
     {120, 1080, 1455, 255},
     "Incorrect Problems:",
     "Wave file played after a wrong answer"},
    {&SoundSettings::badSound,
     &SoundSettingsWindow::txtBad,
     "txtBad",
     {120, 1920, 5655, 285},
     "lblBad",
     {120, 1680, 1575, 255},
     "Bad Score:",
     "Wave file played at the end of a game below 50 percent"},
    {&SoundSettings::okSound,
     &SoundSettingsWindow::txtOK,
     "txtOK",
     {120, 2520, 5655, 285},
     "lblOK",
     {120, 2280, 1695, 255},
     "O.K. Score:",
     "Wave file played at the end of a game from 50 to 99 percent"},
    {&SoundSettings::sound100,
     &SoundSettingsWindow::txt100,
     "txt100",
     {120, 3120, 5655, 285},
     "lbl100",
     {120, 2880, 1695, 255},
     "100 Precent:",
     "Wave file played at the end of a game at 100 percent"},
};

// After the path boxes in the order of the tab stops.
constexpr SoundSettingsWindow::SwitchBox SoundSettingsWindow::SwitchBoxes[] = {
    {&SoundSettings::soundOn,
     &SoundSettingsWindow::chkSoundOnOff,
     "chkSoundOnOff",
     {120, 3720, 1815, 255},
     "Sound On/Off",
     "Plays the sounds when checked"},
};

constexpr bool SoundSettingsWindow::hasItsControl(const SoundSettingLine& line)
{
    const auto edits = [&line](const auto& row) {
        const auto* field = std::get_if<decltype(row.field)>(&line.field);
        return field && *field == row.field;
    };
    return std::ranges::any_of(SwitchBoxes, edits) || std::ranges::any_of(PathBoxes, edits);
}

SoundSettingsWindow::SoundSettingsWindow(GameState& state, Platform& platform, QWidget* parent,
                                         const std::optional<SoundSetFile::Contents>& read)
    : QWidget(parent), m_state(state), m_platform(platform)
{
    setObjectName(QStringLiteral("frmSoundSet"));
    setFixedSize(toPixels(QSize(5940, 4095)));
    makeFixedSecondaryWindow(this, QStringLiteral("Sound Settings"), {2715, 2055});
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(defaultFont());

    makeLabel(this, "lblDirections", {120, 120, 5775, 255},
              QStringLiteral("Type in the complete path of the wave file you would like to play at "
                             "each event."));
    QList<QWidget*> tabOrder;
    for (const PathBox& row : PathBoxes) {
        QLabel* label = makeLabel(this, QLatin1String(row.labelName), row.labelPlace,
                                  QLatin1String(row.caption));
        QLineEdit* box = makeTextBox(this, QLatin1String(row.name), row.place);
        this->*row.box = box;
        box->setMaxLength(SoundSetFile::PathLength);
        // For screen readers: each path box is labelled and named by the label above it.
        label->setBuddy(box);
        box->setAccessibleName(label->text().chopped(1));
        box->setAccessibleDescription(QLatin1String(row.description));
        tabOrder += box;
    }
    for (const SwitchBox& row : SwitchBoxes) {
        QCheckBox* box =
            makeCheckBox(this, QLatin1String(row.name), row.place, QLatin1String(row.caption));
        this->*row.box = box;
        box->setAccessibleDescription(QLatin1String(row.description));
        tabOrder += box;
    }
    cmdCancel = makeButton(this, "cmdCancel", {3000, 3600, 1335, 375}, QStringLiteral("&Cancel"));
    cmdDone = makeButton(this, "cmdDone", {4440, 3600, 1335, 375}, QStringLiteral("&Done"));
    cmdCancel->setAccessibleDescription(QStringLiteral("Closes this window without saving"));
    cmdDone->setAccessibleDescription(QStringLiteral("Saves the settings and closes this window"));
    tabOrder += {cmdCancel, cmdDone};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    connect(cmdDone, &QPushButton::clicked, this, &SoundSettingsWindow::onDoneClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &SoundSettingsWindow::onCancelClicked);

    if (read) {
        m_read = *read;
    } else {
        m_read.settings =
            SoundSetFile::load(SoundSetFile::FileName, GameSounds::defaults(GameSounds::folder()),
                               &m_read.unreadable, &m_read.lines, waiting());
    }
    // A check box shows its switch on or off, never as other text: Done writes "On" or "Off" by
    // it, also over a line that read neither.
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        if (std::holds_alternative<SoundSettingLine::Switch>(SoundSettingLines[index].field))
            m_read.lines[index].reset();
    }
    onLoad(m_read.settings);
}

void SoundSettingsWindow::updateSound()
{
    m_state.sounds = shownSettings();
}

void SoundSettingsWindow::onLoad(const SoundSettings& file)
{
    // A line that read neither "On" nor "Off" reads as off, and leaves the box unchecked, as it
    // starts.
    for (const SwitchBox& row : SwitchBoxes)
        (this->*row.box)->setChecked(file.*row.field);
    for (const PathBox& row : PathBoxes)
        (this->*row.box)->setText(file.*row.field);
}

void SoundSettingsWindow::onDoneClicked()
{
    QString error;
    QString unprotected;
    if (!SoundSetFile::save(SoundSetFile::FileName, shownSettings(), &error, m_read, waiting(),
                            &unprotected))
        m_platform.showMessage(
            QStringLiteral("The sound settings could not be saved: %1. They apply until the game "
                           "is closed, and the file %2 is left as it was.")
                .arg(error, SoundSetFile::FileName));
    else if (!unprotected.isEmpty())
        m_platform.showMessage(
            QStringLiteral("The sound settings were saved, but in the folder %1 the game can make "
                           "no lock file, and its file system cannot lock %2 for every game that "
                           "shares it: another game saving it at the same moment could undo this "
                           "save.")
                .arg(unprotected, SoundSetFile::FileName));
    updateSound();
    close();
}

DataFile::Waiting SoundSettingsWindow::waiting()
{
    return [this](const std::function<bool()>& attempt) {
        return m_platform.waitFor(attempt, m_longestWait);
    };
}

void SoundSettingsWindow::onCancelClicked()
{
    close();
}

SoundSettings SoundSettingsWindow::shownSettings() const
{
    static_assert(std::ranges::all_of(SoundSettingLines, hasItsControl),
                  "every line of soundset.dat has its control");
    SoundSettings shown{};
    for (const SwitchBox& row : SwitchBoxes)
        shown.*row.field = (this->*row.box)->isChecked();
    for (const PathBox& row : PathBoxes)
        shown.*row.field = (this->*row.box)->text();
    return shown;
}
