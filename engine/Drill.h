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
// the sound requests. It keeps the game in the shared state's values, shows them on the display
// after every change, and meets the outside world only through the platform.
class Drill : public QObject
{
    Q_OBJECT

public:
    Drill(GameState& state, GameDisplay& display, Platform& platform);

    // Starts a game, replacing any game that runs. False when the range was refused; the player
    // has then seen the message, which tells a screen reader which box is wrong and why. A window
    // that asked for the start passes how to close it.
    bool startGame(const GameSettings& settings, const std::function<void()>& closeSettings = {});

    // The two boxes of a range.
    enum class RangeBox
    {
        Start,
        End,
    };
    // The box the last refused start found wrong; none after a start that was taken.
    std::optional<RangeBox> refusedBox() const { return m_refusedBox; }

    // Fills the problem table with every problem of the game's operation over its range.
    void fillProblemTable();
    // Takes the problem on display out of the table, moving the rows after it down by one.
    void removeCurrentProblem();

    // Enter in the answer box on display: judges its answer while the game takes answers.
    void enterAnswer();

    // One tenth of a second of the countdown.
    void countdownTick();

    // Ticks that fire while a handler waits on the player (an answer being judged, a message box,
    // the name prompt) run once the last of the nested holds is released, so that no game ends
    // inside another handler and every game keeps its length.
    void holdTicks();
    void releaseTicks();

    // Plays the next sound when the sound is on; a wave that does not play is told.
    void playSound();

    GameState& state() { return m_state; }
    const Game& game() const { return m_state.game; }
    GameDisplay& display() { return m_display; }
    Platform& platform() { return m_platform; }

signals:
    // The countdown of a timed game has reached 0.0: the program then rates the game, offers a
    // place in the Hall of Fame and shows the Hall of Fame window.
    void timedGameEnded();

private:
    using Field = GameDisplay::Field;

    struct RangeFault
    {
        RangeBox box;
        QString why;
    };
    static std::optional<RangeFault> rangeFault(const QString& startText, const QString& endText);
    bool answerTaken() const;
    // Draws a problem from the table onto the display, refilling the table whenever the drawing
    // lands on an empty row.
    void drawProblem();
    void judgeAnswer();
    void show() { m_display.show(m_state.game); }

    GameState& m_state;
    GameDisplay& m_display;
    Platform& m_platform;

    std::optional<RangeBox> m_refusedBox;
    int m_holds = 0;
    int m_heldTicks = 0;
};
