// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSettingsWindow.h"

#include "GameSounds.h"
#include "SoundSetFile.h"
#include "forms/SpokenHints.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

using namespace Controls;

// Builds the sound settings form from tables of rows, fills it from the settings file and, on
// Done, writes it back. Each row holds a pointer to a settings field and one to the control that
// edits it, so loading and collecting are the same loops run in opposite directions. The
// constructor must create the controls before it calls onLoad, as the control pointers have no
// value until then. Done saves first, then copies the controls into the game state, then closes.
constexpr bool SoundSettingsWindow::hasItsControl(const SoundSettingLine& line)
{
    // By holds_alternative and get: a pointer compared with null is not a constant in a build
    // that checks for null pointers.
    const auto edits = [&line](const auto& row) {
        using Field = decltype(row.field);
        // The alternative is tested first because std::get throws when the variant holds another
        // type, which would stop the constant evaluation in shownSettings.
        return std::holds_alternative<Field>(line.field) &&
               std::get<Field>(line.field) == row.field;
    };
    return std::ranges::any_of(SwitchBoxes, edits) || std::ranges::any_of(PathBoxes, edits);
}

SoundSettingsWindow::SoundSettingsWindow(GameState& state, Platform& platform, QWidget* parent,
                                         const std::optional<SoundSetFile::Contents>& read)
    : QWidget(parent), m_state(state), m_platform(platform)
{
    setObjectName(QStringLiteral("frmSoundSet"));
    // The height follows the number of path rows: with five, lowerRowTop() is 720 + 600 * 5 = 3720
    // twips, and 375 more make 4095.
    setFixedSize(toPixels(windowSize()));
    makeFixedSecondaryWindow(this, QStringLiteral("Sound Settings"), {2715, 2055});
    // Closing deletes the window, so it must be created with new, and no pointer to it may be used
    // afterwards.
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
        // The limit also cuts text set by code, so onLoad shows, and Done then saves, at most
        // PathLength characters of a path.
        box->setMaxLength(SoundSetFile::PathLength);
        // For screen readers: each path box is labelled and named by the label above it.
        label->setBuddy(box);
        // Drops the colon that ends the caption: "Bad Score:" is announced as "Bad Score".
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
    for (const Button& row : Buttons) {
        QPushButton* button =
            makeButton(this, QLatin1String(row.name), row.place, QLatin1String(row.caption));
        this->*row.button = button;
        button->setAccessibleDescription(QLatin1String(row.description));
        connect(button, &QPushButton::clicked, this, row.clicked);
        tabOrder += button;
    }
    // Starts at 1 because each step links a control to the one before it: five path boxes, a
    // switch and two buttons take seven links.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    SpokenHints::sayOnEscape(this, SpokenHints::announcerFor(this),
                             QStringLiteral("Escape does nothing here: Tab to Cancel or Done."));

    if (read) {
        m_read = *read;
    } else {
        // Without contents from the caller the file is read here, and that read can wait for the
        // lock. The wait is the default one, as setLongestWait can only be called on a finished
        // window.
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
    // A failed save and a save made without protection each show a message, and both still go on
    // to update the game state and close.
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
    // The longest wait is read when the function runs, not when it is made, so a later
    // setLongestWait counts. It captures this, so it must not outlive the window.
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
    // A settings line added without a row in SwitchBoxes or PathBoxes stops the build here.
    static_assert(std::ranges::all_of(SoundSettingLines, hasItsControl),
                  "every line of soundset.dat has its control");
    SoundSettings shown{};
    for (const SwitchBox& row : SwitchBoxes)
        shown.*row.field = (this->*row.box)->isChecked();
    for (const PathBox& row : PathBoxes)
        shown.*row.field = (this->*row.box)->text();
    return shown;
}
