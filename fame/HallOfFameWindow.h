// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HallOfFame.h"

#include <QWidget>

#include <array>

class Announcer;
class QLabel;
class QPushButton;
class QRadioButton;

// The Hall of Fame window: the ten best results of one game length, chosen with three option
// buttons, and a button that empties all three tables. It opens on the 60-second table, freshly
// read from the file, and is destroyed when closed.
class frmHallofFame : public QWidget
{
    Q_OBJECT

public:
    explicit frmHallofFame(Drill& drill, QWidget* parent = nullptr);

    void UpdateFame();

    // The table on display as a screen reader says it: the length, then each place with its rank
    // ("1. Ann, Addition, 1600."), free places together as free.
    QString TableInWords() const;

private:
    void Form_Load();
    void ShowTable(const FameTable& table);
    void opt_Pressed(QRadioButton* option);
    void opt_Toggled(bool chosen);
    void opt_Click();
    void cmdClear_Click();
    void Describe();
    void AnnounceTable();

    HallOfFame m_fame;
    std::array<QLabel*, FameRanks> Name{};
    std::array<QLabel*, FameRanks> Oper{};
    std::array<QLabel*, FameRanks> Score{};
    QRadioButton* opt60;
    QRadioButton* opt120;
    QRadioButton* opt300;
    QPushButton* cmdClear;
    QPushButton* cmdDone;
    // The option pressed last was the chosen one already: its click chooses nothing new.
    bool m_pressedWhileChosen = false;
    Announcer* m_announcer = nullptr;
};
