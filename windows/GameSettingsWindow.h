// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class Drill;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The game settings window: the player chooses the length, the operation and the range of a new
// game, and OK starts it. It opens with its defaults, since it is destroyed when it closes.
class GameSettingsWindow : public QWidget
{
    Q_OBJECT

public:
    GameSettingsWindow(Drill& drill, QWidget* parent = nullptr);

private:
    void onOkClicked();
    void onCancelClicked();

    Drill& m_drill;

    // The controls keep the object names of the form they were laid out in.
    QGroupBox* lengthFrame = nullptr;
    QGroupBox* operationFrame = nullptr;
    QLabel* rangeLabel = nullptr;
    QLineEdit* rangeStartBox = nullptr;
    QLabel* rangeDash = nullptr;
    QLineEdit* rangeEndBox = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* okButton = nullptr;

    // The options of each frame, with the length or operation as each option's id.
    QButtonGroup* m_lengths = nullptr;
    QButtonGroup* m_operations = nullptr;
};
