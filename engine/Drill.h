// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameDisplay.h"
#include "GameSettings.h"
#include "Platform.h"
#include "modDeclarations.h"

#include <functional>

// The rules of the game: starting a game, the problem table, judging answers, the countdown and
// the sound requests. It works on the shared state and on the texts on display, and meets the
// outside world only through the platform.
class Drill
{
public:
    static constexpr int EnterKey = 13;

    Drill(modDeclarations& declarations, GameDisplay& display, Platform& platform);

    // Starts a game, replacing any game that runs. False when the range was refused; the player
    // has then seen the message. A window that asked for the start passes how to close it.
    bool StartGame(const GameSettings& settings, const std::function<void()>& closeSettings = {});

    void NumberGeneration();
    void NewNumber();
    void RemoveCurrentProblem();

    // Key presses in the two answer boxes, with their key codes.
    void AnswerKeyDown(int keyCode);
    void DivAnswerKeyDown(int keyCode);
    void CheckIt();

    // One tenth of a second of the countdown.
    void CountdownTick();

    // While a handler waits on the player in a modal step (an answer being judged, a message box,
    // the name prompt), the timer goes on firing: its ticks are held and run once the last hold
    // is released, so that no game ends inside another handler and every game keeps its length.
    // Holds nest; each HoldTicks is matched by one ReleaseTicks.
    void HoldTicks();
    void ReleaseTicks();

    void PlaySound();

    modDeclarations& declarations() { return m_declarations; }
    GameDisplay& display() { return m_display; }
    Platform& platform() { return m_platform; }

private:
    using Field = GameDisplay::Field;

    bool RangeAccepted(const QString& startText, const QString& endText) const;
    bool AnswerTaken() const;
    void SubmitAnswer(Field box);
    QString text(Field field) const { return m_display.text(field); }
    void setText(Field field, const QString& value) { m_display.setText(field, value); }
    double strict(Field field) const;

    modDeclarations& m_declarations;
    GameDisplay& m_display;
    Platform& m_platform;

    int m_holds = 0;
    int m_heldTicks = 0;
};
