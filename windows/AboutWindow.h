// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class Picture;
class QLabel;
class QPushButton;

// The About window: the game's name, version and makers, and a button back to the game.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);

private:
    void onCommand1Clicked();

    Picture* Image1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCredit = nullptr;
    QLabel* lblEmail = nullptr;
    QLabel* lblFreeware = nullptr;
    QPushButton* Command1 = nullptr;
};
