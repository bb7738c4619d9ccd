// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileText.h"
#include "Platform.h"
#include "SoundSettings.h"
#include "modDeclarations.h"

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The sound settings window: the sound switch and the five wave paths. It reads "soundset.dat"
// when it is created and holds what it read until it is closed; Done saves the file and copies
// the settings into the shared state, Cancel and the close box drop the edits. It deletes itself
// when closed, so the next one reads the file again.
class frmSoundSet : public QWidget
{
    Q_OBJECT

public:
    frmSoundSet(modDeclarations& declarations, Platform& platform, QWidget* parent = nullptr);

    // Copies the controls into the sound settings of the shared state.
    void UpdateSound();

private:
    void Form_Load();
    void cmdDone_Click();
    void cmdCancel_Click();
    SoundSettings Shown() const;

    modDeclarations& m_declarations;
    Platform& m_platform;
    // The encoding the file was read in, and is written back in.
    FileText::Encoding m_encoding;

    QLineEdit* txtCorrect;
    QLineEdit* txtIncorrect;
    QLineEdit* txtBad;
    QLineEdit* txtOK;
    QLineEdit* txt100;
    QCheckBox* chkSoundOnOff;
    QPushButton* cmdCancel;
    QPushButton* cmdDone;
};
