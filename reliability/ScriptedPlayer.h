#pragma once

#include "Drill.h"
#include "FakePlatform.h"

#include <QString>

// The engine on a scripted platform, with a player who reads the problem on display and types
// answers into the box that is shown.
struct ScriptedPlayer
{
    using Field = GameDisplay::Field;

    modDeclarations decl;
    GameDisplay display;
    FakePlatform platform;
    Drill drill{decl, display, platform};

    QString text(Field field) const { return display.text(field); }

    QString rightAnswer() const
    {
        if (display.divisionLayout())
            return QString::number(text(Field::DivNum1).toInt() / text(Field::DivNum2).toInt());
        const int a = text(Field::Num1).toInt();
        const int b = text(Field::Num2).toInt();
        const QString symbol = text(Field::OperationSymbol);
        if (symbol == QStringLiteral("+"))
            return QString::number(a + b);
        if (symbol == QStringLiteral("-"))
            return QString::number(a - b);
        return QString::number(a * b);
    }

    // Types an answer into the box on display and presses Enter.
    void answer(const QString& typed)
    {
        if (display.divisionLayout()) {
            display.setText(Field::DivAnswer, typed);
            drill.DivAnswerKeyDown(Drill::EnterKey);
        } else {
            display.setText(Field::Answer, typed);
            drill.AnswerKeyDown(Drill::EnterKey);
        }
    }
};
