// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SoundSetFile.h"
#include "engine/FileText.h"
#include "engine/GameState.h"
#include "engine/Platform.h"
#include "engine/SoundSettings.h"

#include <QWidget>

#include <chrono>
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

private:
    // The controls that edit the settings, a row each, with the field each edits.
    struct PathBox;
    struct SwitchBox;
    static const PathBox PathBoxes[];
    static const SwitchBox SwitchBoxes[];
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

    QLineEdit* txtCorrect;
    QLineEdit* txtIncorrect;
    QLineEdit* txtBad;
    QLineEdit* txtOK;
    QLineEdit* txt100;
    QCheckBox* chkSoundOnOff;
    QPushButton* cmdCancel;
    QPushButton* cmdDone;
};
