// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class Picture;
class QLabel;
class QPushButton;

// The About window: the game's name, version and makers, and a button back to the game.
class frmAbout : public QWidget
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget* parent = nullptr);

private:
    void Command1_Click();

    Picture* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCredit = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblFreeware = nullptr;
    QPushButton* Command1 = nullptr;
};
