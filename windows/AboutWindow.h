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
    void onBackToGameClicked();

    Picture* banner = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* creditLabel = nullptr;
    QLabel* homeLabel = nullptr;
    QLabel* freeSoftwareLabel = nullptr;
    QPushButton* backToGameButton = nullptr;
};
