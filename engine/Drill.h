// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameDisplay.h"
#include "GameSettings.h"
#include "GameState.h"
#include "Platform.h"

#include <QObject>

#include <functional>
#include <optional>

// The rules of the game: starting a game, the problem table, judging answers, the countdown and
// the sound requests. It meets the outside world only through the platform.
class Drill : public QObject
{
    Q_OBJECT

public:
    Drill(GameState& state, GameDisplay& display, Platform& platform);

    // Starts a game, replacing any game that runs. False when the range was refused; the player
    // has then seen the message. A window that asked for the start passes how to close it.
    bool startGame(const GameSettings& settings, const std::function<void()>& closeSettings = {});

    void numberGeneration();
    void newNumber();
    void removeCurrentProblem();

    // Enter in the standard and in the division answer box: judges the answer on display while a
    // game takes answers.
    void enterAnswer();
    void enterDivAnswer();
    void checkIt();

    // One tenth of a second of the countdown.
    void countdownTick();

    // Ticks that fire while a handler waits on the player (an answer being judged, a message box,
    // the name prompt) run once the last of the nested holds is released, so that no game ends
    // inside another handler and every game keeps its length.
    void holdTicks();
    void releaseTicks();

    void playSound();

    GameState& state() { return m_state; }
    GameDisplay& display() { return m_display; }
    Platform& platform() { return m_platform; }

signals:
    // The countdown of a timed game has reached 0.0: the program then rates the game, offers a
    // place in the Hall of Fame and shows the Hall of Fame window, in that order.
    void timedGameEnded();

private:
    using Field = GameDisplay::Field;

    bool rangeAccepted(const QString& startText, const QString& endText) const;
    // The operation that the symbol on display stands for, and whether it shows division's layout.
    std::optional<Operation> heldOperation() const;
    bool divisionHeld() const;
    bool answerTaken() const;
    void submitAnswer(Field box);
    QString text(Field field) const { return m_display.text(field); }
    void setText(Field field, const QString& value) { m_display.setText(field, value); }
    double strict(Field field) const;

    GameState& m_state;
    GameDisplay& m_display;
    Platform& m_platform;

    int m_holds = 0;
    int m_heldTicks = 0;
};
