// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "HallOfFame.h"

#include <QWidget>

#include <array>
#include <utility>

class Announcer;
class QLabel;
class QPushButton;
class QRadioButton;

// The Hall of Fame window: the ten best results of one timed game length, chosen with an option
// button for each, and a button that empties all the tables.
class HallOfFameWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HallOfFameWindow(Drill& drill, QWidget* parent = nullptr);

    void updateFame();

    // The table on display as a screen reader says it: the length, then each place with its rank
    // ("1. Ann, Addition, 1600."), free places together as free.
    QString tableInWords() const;

private:
    void onLoad();
    void showTable(const FameTable& table);
    void onTableOptionPressed(QRadioButton* option);
    void onTableOptionToggled(bool chosen);
    void onTableOptionClicked();
    void onClearClicked();
    void describe();
    void announceTable();

    HallOfFame m_fame;
    std::array<QLabel*, FameRanks> Name{};
    std::array<QLabel*, FameRanks> Oper{};
    std::array<QLabel*, FameRanks> Score{};
    // The option that shows each timed length's table, in the order on screen.
    std::array<std::pair<QRadioButton*, GameLength>, TimedLengthCount> m_tableOptions{};
    QPushButton* clearButton;
    QPushButton* doneButton;
    // The option pressed last was the chosen one already: its click chooses nothing new.
    bool m_pressedWhileChosen = false;
    Announcer* m_announcer = nullptr;
};
