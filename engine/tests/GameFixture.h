#pragma once

#include "Drill.h"
#include "FakePlatform.h"

#include <QString>
#include <QStringList>

// The right answer to the problem on display, worked out from the shown numbers.
inline QString RightAnswer(const GameDisplay& display)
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

// A whole engine on a scripted platform, with helpers that read the table and play answers.
struct GameFixture
{
    modDeclarations decl;
    GameDisplay display;
    FakePlatform platform;
    Drill drill{decl, display, platform};

    using Field = GameDisplay::Field;

    QString text(Field field) const { return display.text(field); }

    // Rows 1 to count of the table as "first,second" pairs.
    QStringList rows(int count) const
    {
        QStringList list;
        for (int row = 1; row <= count; ++row)
            list << QStringLiteral("%1,%2")
                        .arg(decl.Problems[row].first)
                        .arg(decl.Problems[row].second);
        return list;
    }

    bool start(Operation operation, const QString& from, const QString& to,
               GameLength length = GameLength::Seconds60)
    {
        return drill.StartGame({length, operation, from, to});
    }

    QString rightAnswer() const { return RightAnswer(display); }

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

    void answerRight() { answer(rightAnswer()); }
    void answerWrong() { answer(rightAnswer() + QStringLiteral("1")); }
};
