// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the start of a game and the play that follows. The input gives a start (operation,
// length and two range texts of up to two characters), then a run of commands: right, wrong and
// typed answers, other keys, countdown ticks and further starts; the random numbers of the drawing
// come from the end of the input. Every start must either begin a game with a problem on display
// or refuse the range and leave the running game alone; every call returns; the table never
// overflows, and no problem whose first number is 0 is ever shown.
#include "Conversions.h"
#include "Drill.h"
#include "FakePlatform.h"
#include "FuzzInput.h"
#include "ScriptedPlayer.h"

#include <cmath>

using Field = GameDisplay::Field;
using Conversions::StrictNumber;

namespace {

// The scripted platform, with its random numbers taken from the input while it lasts.
class InputPlatform : public FakePlatform
{
public:
    explicit InputPlatform(FuzzInput& input) : m_input(input) {}

    double Rnd() override
    {
        double value;
        return m_input.random(value) ? value : FakePlatform::Rnd();
    }

private:
    FuzzInput& m_input;
};

struct Game
{
    explicit Game(FuzzInput& input) : input(input), platform(input) {}

    FuzzInput& input;
    modDeclarations decl;
    GameDisplay display;
    InputPlatform platform;
    Drill drill{decl, display, platform};

    const QString& text(Field field) const { return display.text(field); }
    bool division() const { return text(Field::OperationSymbol) == QStringLiteral("/"); }
    Field answerBox() const { return display.divisionLayout() ? Field::DivAnswer : Field::Answer; }

    void CheckTable() const
    {
        Require(decl.ProblemCount >= 0 && decl.ProblemCount < ProblemRows,
                "the problem count stays within the table", QString::number(decl.ProblemCount));
        Require(decl.Problems[ProblemRows].first == 0, "the row after the last one stays empty");
        Require(decl.RangeEnd - decl.RangeStart < WidestRange, "the range fits the table");
    }

    // The problem on display is the drawn row, a row of the range, and not an empty one.
    void CheckProblemShown() const
    {
        const Field first = division() ? Field::DivNum1 : Field::Num1;
        const Field second = division() ? Field::DivNum2 : Field::Num2;
        const int a = text(first).toInt();
        const int b = text(second).toInt();
        Require(a != 0, "no problem with a first number of 0 is shown", text(first));
        Require(decl.CurrentProblem >= 1 && decl.CurrentProblem <= decl.ProblemCount,
                "the problem shown was drawn from the table");
        const ProblemRow& row = decl.Problems[decl.CurrentProblem];
        Require(row.first == a && row.second == b, "the problem shown is the row drawn");
        const int lowest = decl.RangeStart;
        const int highest = decl.RangeEnd;
        auto inRange = [&](int n) { return n >= lowest && n <= highest; };
        if (division())
            Require(inRange(b) && a % b == 0 && inRange(a / b), "a division of the range");
        else
            Require(inRange(a) && inRange(b), "numbers of the range");
    }

    // Correct plus wrong is the total; the percentage is whole, rounded down, after a blank and
    // before "%"; the score is the percentage times the correct answers.
    void CheckCounters() const
    {
        const double correct = StrictNumber(text(Field::Correct)).value_or(-1);
        const double wrong = StrictNumber(text(Field::Wrong)).value_or(-1);
        const double total = StrictNumber(text(Field::Total)).value_or(-1);
        Require(correct >= 0 && wrong >= 0 && correct + wrong == total, "the counters add up");
        if (total == 0)
            return;
        const int percent = int(std::floor(correct * 100 / total + 1e-9));
        Require(text(Field::Percent) == u' ' + QString::number(percent) + u'%',
                "the whole percentage is shown", text(Field::Percent));
        Require(text(Field::Score) == QString::number(percent * int(correct)),
                "the score is the percentage times the correct answers", text(Field::Score));
    }

    void Start()
    {
        const Operation operation = AllOperations[input.byte() % 4];
        const GameLength length = AllGameLengths[input.byte() % 4];
        const QString from = input.text(2);
        const QString to = input.text(2);

        GameDisplay before;
        for (int field = 0; field < GameDisplay::TextFields; ++field)
            before.setText(Field(field), text(Field(field)));
        const bool wasRunning = display.countdownRunning();
        const auto messages = platform.messages.size();

        const bool accepted = drill.StartGame({length, operation, from, to});
        const QString detail = from + QStringLiteral(" to ") + to;
        CheckTable();
        Require(text(Field::Answer).isEmpty() && text(Field::DivAnswer).isEmpty(),
                "every start empties the answer boxes");
        if (accepted) {
            Require(platform.messages.size() == messages, "an accepted range shows no message",
                    detail);
            CheckProblemShown();
            CheckCounters();
            Require(display.countdownRunning() == (length != GameLength::Practice),
                    "a timed game counts down and practice does not");
            return;
        }
        Require(platform.messages.size() == messages + 1 &&
                    platform.messages.back() == QStringLiteral("Incorrect Range Usage"),
                "a refused range is told", detail);
        for (int field = 0; field < GameDisplay::TextFields; ++field)
            if (Field(field) != Field::Answer && Field(field) != Field::DivAnswer)
                Require(text(Field(field)) == before.text(Field(field)),
                        "a refused range leaves the game's texts", detail);
        Require(display.countdownRunning() == wasRunning, "a refused range leaves the countdown");
    }

    QString RightAnswer() const { return ::RightAnswer(display); }

    void KeyDown(int key)
    {
        if (answerBox() == Field::DivAnswer)
            drill.DivAnswerKeyDown(key);
        else
            drill.AnswerKeyDown(key);
    }

    void Answer(const QString& typed, bool right)
    {
        const QString totalBefore = text(Field::Total);
        const QString correctBefore = text(Field::Correct);
        display.setText(answerBox(), typed);
        KeyDown(Drill::EnterKey);
        CheckTable();
        if (text(Field::Total) == totalBefore) {
            Require(!display.countdownRunning() && text(Field::Counter) != QStringLiteral("--"),
                    "answers are taken while a game runs");
            return;
        }
        Require(text(answerBox()).isEmpty(), "a taken answer empties its box");
        if (right)
            Require(text(Field::Correct) != correctBefore, "the right answer counts as correct",
                    typed);
        CheckCounters();
        CheckProblemShown();
    }

    void Ticks(int count)
    {
        for (int tick = 0; tick < count && display.countdownRunning(); ++tick) {
            drill.CountdownTick();
            const QString counter = text(Field::Counter);
            const std::optional<double> left = StrictNumber(counter);
            Require(left && counter.contains(u'.') && *left >= 0, "the counter shows tenths",
                    counter);
            Require(display.countdownRunning() == (*left > 0), "the countdown ends at 0.0",
                    counter);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    Game game(input);
    game.decl.SoundOnOff = QStringLiteral("On");
    game.Start();
    for (int step = 0; step < 2000 && !input.empty(); ++step) {
        switch (input.byte() % 6) {
        case 0:
            game.Answer(game.RightAnswer(), true);
            break;
        case 1:
            game.Answer(game.RightAnswer() + u'1', false);
            break;
        case 2:
            game.Answer(input.text(8), false);
            break;
        case 3:
            game.KeyDown(input.byte());
            break;
        case 4:
            game.Ticks(input.byte() * 16 + 1);
            break;
        case 5:
            game.Start();
            break;
        }
    }
    return 0;
}
