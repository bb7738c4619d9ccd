// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SoundSetFile.h"
#include "engine/FileText.h"
#include "engine/GameState.h"
#include "engine/Platform.h"
#include "engine/SoundSettings.h"
#include "forms/Controls.h"

#include <QSize>
#include <QWidget>

#include <chrono>
#include <iterator>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The sound settings window: the sound switch and the wave paths, as "soundset.dat" held them when
// the window was made. Done saves them and puts them in the game state; Cancel drops the edits. It
// deletes itself when closed, so that the next one reads the file afresh.
class SoundSettingsWindow : public QWidget
{
    Q_OBJECT

public:
    SoundSettingsWindow(GameState& state, Platform& platform, QWidget* parent = nullptr,
                        const std::optional<SoundSetFile::Contents>& read = std::nullopt);

    // Copies the controls into the sound settings of the shared state.
    void updateSound();
    // How long Done waits at most for another game or program that holds the file's lock.
    void setLongestWait(std::chrono::milliseconds wait) { m_longestWait = wait; }

    // The controls, a row each, with the field each edits and its place in twips; public, so that
    // tests take each control's place from here. A wave file's path box and the label above it:
    struct PathBox
    {
        QString SoundSettings::*field;
        QLineEdit* SoundSettingsWindow::*box;
        const char* name;
        Controls::Twips place;
        const char* labelName;
        Controls::Twips labelPlace;
        const char* caption;
        const char* description;
    };

    // A switch's check box:
    struct SwitchBox
    {
        bool SoundSettings::*field;
        QCheckBox* SoundSettingsWindow::*box;
        const char* name;
        Controls::Twips place;
        const char* caption;
        const char* description;
    };

    // A button, with what it does when clicked:
    struct Button
    {
        QPushButton* SoundSettingsWindow::*button;
        void (SoundSettingsWindow::*clicked)();
        const char* name;
        Controls::Twips place;
        const char* caption;
        const char* description;
    };

    // In the order of the tab stops: the path boxes, then the switches, then the buttons.
    static const PathBox PathBoxes[];
    static const SwitchBox SwitchBoxes[];
    static const Button Buttons[];
    // The wave files' rows stand one under the other, a label with its path box under it; the
    // switches and the buttons stand under the last of them, and the window ends below them.
    static constexpr int PathRowSpacing = 600;
    static constexpr Controls::Twips pathLabelPlace(int row, int width)
    {
        return {120, 480 + PathRowSpacing * row, width, 255};
    }
    static constexpr Controls::Twips pathBoxPlace(int row)
    {
        return {120, 720 + PathRowSpacing * row, 5655, 285};
    }
    static constexpr int lowerRowTop();
    // The window's client size in twips.
    static constexpr QSize windowSize();

private:
    // Whether the line has its control here: a line without one would be saved empty.
    static constexpr bool hasItsControl(const SoundSettingLine& line);

    void onLoad(const SoundSettings& file);
    void onDoneClicked();
    void onCancelClicked();
    SoundSettings shownSettings() const;
    // How a read or a save waits for the file's lock.
    DataFile::Waiting waiting();

    GameState& m_state;
    Platform& m_platform;
    // The file as it was read: each line that Done writes unchanged keeps the encoding of its own.
    SoundSetFile::Contents m_read;
    std::chrono::milliseconds m_longestWait = DataFile::LongestWait;

    QLineEdit* correctSoundBox;
    QLineEdit* wrongSoundBox;
    QLineEdit* badGameSoundBox;
    QLineEdit* okGameSoundBox;
    QLineEdit* perfectGameSoundBox;
    QCheckBox* soundSwitch;
    QPushButton* cancelButton;
    QPushButton* doneButton;
};

// In the order of the tab stops.
inline constexpr SoundSettingsWindow::PathBox SoundSettingsWindow::PathBoxes[] = {
    {&SoundSettings::correctSound, &SoundSettingsWindow::correctSoundBox, "txtCorrect",
     pathBoxPlace(0), "lblCorrect", pathLabelPlace(0, 1335),
     "Correct Problems:", "Wave file played after a correct answer"},
    {&SoundSettings::wrongSound, &SoundSettingsWindow::wrongSoundBox, "txtIncorrect",
     pathBoxPlace(1), "lblIncorrect", pathLabelPlace(1, 1455),
     "Incorrect Problems:", "Wave file played after a wrong answer"},
    {&SoundSettings::badSound, &SoundSettingsWindow::badGameSoundBox, "txtBad", pathBoxPlace(2),
     "lblBad", pathLabelPlace(2, 1575),
     "Bad Score:", "Wave file played at the end of a game below 50 percent"},
    {&SoundSettings::okSound, &SoundSettingsWindow::okGameSoundBox, "txtOK", pathBoxPlace(3),
     "lblOK", pathLabelPlace(3, 1695),
     "O.K. Score:", "Wave file played at the end of a game from 50 to 99 percent"},
    {&SoundSettings::sound100, &SoundSettingsWindow::perfectGameSoundBox, "txt100", pathBoxPlace(4),
     "lbl100", pathLabelPlace(4, 1695),
     "100 Precent:", "Wave file played at the end of a game at 100 percent"},
};

constexpr int SoundSettingsWindow::lowerRowTop()
{
    return pathBoxPlace(static_cast<int>(std::size(PathBoxes))).top;
}

// After the path boxes in the order of the tab stops.
inline constexpr SoundSettingsWindow::SwitchBox SoundSettingsWindow::SwitchBoxes[] = {
    {&SoundSettings::soundOn,
     &SoundSettingsWindow::soundSwitch,
     "chkSoundOnOff",
     {120, lowerRowTop(), 1815, 255},
     "Sound On/Off",
     "Plays the sounds when checked"},
};

// After the switches in the order of the tab stops.
inline constexpr SoundSettingsWindow::Button SoundSettingsWindow::Buttons[] = {
    {&SoundSettingsWindow::cancelButton,
     &SoundSettingsWindow::onCancelClicked,
     "cmdCancel",
     {3000, lowerRowTop() - 120, 1335, 375},
     "&Cancel",
     "Closes this window without saving"},
    {&SoundSettingsWindow::doneButton,
     &SoundSettingsWindow::onDoneClicked,
     "cmdDone",
     {4440, lowerRowTop() - 120, 1335, 375},
     "&Done",
     "Saves the settings and closes this window"},
};

constexpr QSize SoundSettingsWindow::windowSize()
{
    return {5940, lowerRowTop() + 375};
}
