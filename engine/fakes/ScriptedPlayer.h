// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FakePlatform.h"
#include "ShownOperation.h"
#include "engine/Drill.h"

#include <QString>

// The right answer to a problem of whole numbers, worked out on its own, not with the game's rules;
// a new operation must be added here, or the switch does not compile without a warning.
inline QString rightAnswerTo(Operation operation, int first, int second)
{
    switch (operation) {
    case Operation::Addition:
        return QString::number(first + second);
    case Operation::Subtraction:
        return QString::number(first - second);
    case Operation::Multiplication:
        return QString::number(first * second);
    case Operation::Division:
        return QString::number(first / second);
    }
    return {};
}

// The right answer to the problem on display, worked out from the shown numbers as a player reads
// them; an empty text, which is never right, when the symbol on display is no operation's.
inline QString rightAnswerTo(const GameDisplay& display)
{
    using Field = GameDisplay::Field;
    const bool division = display.divisionLayout();
    const std::optional<Operation> operation =
        division ? Operation::Division : operationShownAs(display.text(Field::OperationSymbol));
    if (!operation)
        return {};
    return rightAnswerTo(*operation, display.text(division ? Field::DivNum1 : Field::Num1).toInt(),
                         display.text(division ? Field::DivNum2 : Field::Num2).toInt());
}

// Lets a timed game's own ticks run until so many tenths of a second are left; none run while
// the ticks are held.
inline void countDownTo(Drill& drill, int tenths)
{
    for (int tick = 0; tick < 100'000 && drill.game().phase == GamePhase::Timed &&
                       drill.game().tenthsLeft > tenths;
         ++tick)
        drill.countdownTick();
}

// The engine on a scripted platform, with a player who reads the problem on display and types
// answers into the box that is shown.
struct ScriptedPlayer
{
    using Field = GameDisplay::Field;

    GameState state;
    GameDisplay display;
    FakePlatform platform;
    Drill drill{state, display, platform};

    ScriptedPlayer() { platform.listenTo(drill); }

    QString text(Field field) const { return display.text(field); }
    QString rightAnswer() const { return rightAnswerTo(display); }

    // Types an answer into the box on display and presses Enter.
    void answer(const QString& typed)
    {
        display.setAnswerText(display.divisionLayout() ? Field::DivAnswer : Field::Answer, typed);
        drill.enterAnswer();
    }

    void answerRight() { answer(rightAnswer()); }
    void answerWrong() { answer(rightAnswer() + QStringLiteral("1")); }
};
