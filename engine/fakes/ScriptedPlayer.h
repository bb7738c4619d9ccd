// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Drill.h"
#include "FakePlatform.h"

#include <QString>

// The right answer to the problem on display, worked out from the shown numbers.
inline QString rightAnswerTo(const GameDisplay& display)
{
    using Field = GameDisplay::Field;
    const QString symbol = display.text(Field::OperationSymbol);
    if (symbol == QStringLiteral("/"))
        return QString::number(display.text(Field::DivNum1).toInt() /
                               display.text(Field::DivNum2).toInt());
    const int a = display.text(Field::Num1).toInt();
    const int b = display.text(Field::Num2).toInt();
    if (symbol == QStringLiteral("+"))
        return QString::number(a + b);
    if (symbol == QStringLiteral("-"))
        return QString::number(a - b);
    return QString::number(a * b);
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
        if (display.divisionLayout()) {
            display.setText(Field::DivAnswer, typed);
            drill.divAnswerKeyDown(Drill::EnterKey);
        } else {
            display.setText(Field::Answer, typed);
            drill.answerKeyDown(Drill::EnterKey);
        }
    }

    void answerRight() { answer(rightAnswer()); }
    void answerWrong() { answer(rightAnswer() + QStringLiteral("1")); }
};
