// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the start of a game and the play that follows. The input gives a start (operation,
// length and two range texts of up to two characters), then a run of commands: right, wrong and
// typed answers, other keys, countdown ticks and further starts; the random numbers of the drawing
// come from the end of the input. Every start must either begin a game with a problem on display
// or refuse the range and leave the running game alone; every call returns; the table never
// overflows, and no problem whose first number is 0 is ever shown.
#include "FuzzInput.h"
#include "engine/Conversions.h"
#include "engine/Drill.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/ScriptedPlayer.h"
#include "engine/fakes/SoundsOn.h"

#include <array>
#include <cmath>

using Field = GameDisplay::Field;
using Conversions::strictNumber;

namespace {

// The scripted platform, with its random numbers taken from the input while it lasts.
class InputPlatform : public FakePlatform
{
public:
    explicit InputPlatform(FuzzInput& input) : m_input(input) {}

    double random() override
    {
        double value;
        return m_input.random(value) ? value : FakePlatform::random();
    }

private:
    FuzzInput& m_input;
};

struct FuzzedGame
{
    explicit FuzzedGame(FuzzInput& input) : input(input), platform(input) {}

    FuzzInput& input;
    GameState state;
    GameDisplay display;
    InputPlatform platform;
    Drill drill{state, display, platform};

    const QString& text(Field field) const { return display.text(field); }
    bool division() const { return text(Field::OperationSymbol) == QStringLiteral("/"); }
    Field answerBox() const { return display.divisionLayout() ? Field::DivAnswer : Field::Answer; }

    void checkTable() const
    {
        require(state.problemCount >= 0 && state.problemCount < ProblemRows,
                "the problem count stays within the table", QString::number(state.problemCount));
        require(state.problems[ProblemRows].first == 0, "the row after the last one stays empty");
        require(state.rangeEnd - state.rangeStart < WidestRange, "the range fits the table");
    }

    // The problem on display is the drawn row, a row of the range, and not an empty one.
    void checkProblemShown() const
    {
        const Field first = division() ? Field::DivNum1 : Field::Num1;
        const Field second = division() ? Field::DivNum2 : Field::Num2;
        const int a = text(first).toInt();
        const int b = text(second).toInt();
        require(a != 0, "no problem with a first number of 0 is shown", text(first));
        require(state.currentProblem >= 1 && state.currentProblem <= state.problemCount,
                "the problem shown was drawn from the table");
        const ProblemRow& row = state.problems[state.currentProblem];
        require(row.first == a && row.second == b, "the problem shown is the row drawn");
        const int lowest = state.rangeStart;
        const int highest = state.rangeEnd;
        auto inRange = [&](int n) { return n >= lowest && n <= highest; };
        if (division())
            require(inRange(b) && a % b == 0 && inRange(a / b), "a division of the range");
        else
            require(inRange(a) && inRange(b), "numbers of the range");
    }

    // Correct plus wrong is the total; the percentage is whole, rounded down, after a blank and
    // before "%"; the score is the percentage times the correct answers.
    void checkCounters() const
    {
        const double correct = strictNumber(text(Field::Correct)).value_or(-1);
        const double wrong = strictNumber(text(Field::Wrong)).value_or(-1);
        const double total = strictNumber(text(Field::Total)).value_or(-1);
        require(correct >= 0 && wrong >= 0 && correct + wrong == total, "the counters add up");
        if (total == 0)
            return;
        const int percent = int(std::floor(correct * 100 / total + 1e-9));
        require(text(Field::Percent) == u' ' + QString::number(percent) + u'%',
                "the whole percentage is shown", text(Field::Percent));
        require(text(Field::Score) == QString::number(percent * int(correct)),
                "the score is the percentage times the correct answers", text(Field::Score));
    }

    void start()
    {
        const Operation operation = AllOperations[input.byte() % AllOperations.size()];
        const GameLength length = AllGameLengths[input.byte() % AllGameLengths.size()];
        const QString from = input.text(2);
        const QString to = input.text(2);

        std::array<QString, GameDisplay::TextFields> before;
        for (int field = 0; field < GameDisplay::TextFields; ++field)
            before[field] = text(Field(field));
        const bool wasRunning = display.countdownRunning();
        const auto messages = platform.messages.size();

        const bool accepted = drill.startGame({length, operation, from, to});
        const QString detail = from + QStringLiteral(" to ") + to;
        checkTable();
        require(text(Field::Answer).isEmpty() && text(Field::DivAnswer).isEmpty(),
                "every start empties the answer boxes");
        if (accepted) {
            require(platform.messages.size() == messages, "an accepted range shows no message",
                    detail);
            checkProblemShown();
            checkCounters();
            require(display.countdownRunning() == (length != GameLength::Practice),
                    "a timed game counts down and practice does not");
            return;
        }
        require(platform.messages.size() == messages + 1 &&
                    platform.messages.back() == QStringLiteral("Incorrect Range Usage"),
                "a refused range is told", detail);
        for (int field = 0; field < GameDisplay::TextFields; ++field)
            if (Field(field) != Field::Answer && Field(field) != Field::DivAnswer)
                require(text(Field(field)) == before[field],
                        "a refused range leaves the game's texts", detail);
        require(display.countdownRunning() == wasRunning, "a refused range leaves the countdown");
    }

    QString rightAnswerTo() const { return ::rightAnswerTo(display); }

    // Enter in the answer box on display, with what it holds.
    void enter() { drill.enterAnswer(); }

    void answer(const QString& typed, bool right)
    {
        const QString totalBefore = text(Field::Total);
        const QString correctBefore = text(Field::Correct);
        display.setAnswerText(answerBox(), typed);
        enter();
        checkTable();
        if (text(Field::Total) == totalBefore) {
            require(!display.countdownRunning() && text(Field::Counter) != QStringLiteral("--"),
                    "answers are taken while a game runs");
            return;
        }
        require(text(answerBox()).isEmpty(), "a taken answer empties its box");
        if (right)
            require(text(Field::Correct) != correctBefore, "the right answer counts as correct",
                    typed);
        checkCounters();
        checkProblemShown();
    }

    void ticks(int count)
    {
        for (int tick = 0; tick < count && display.countdownRunning(); ++tick) {
            drill.countdownTick();
            const QString counter = text(Field::Counter);
            const std::optional<double> left = strictNumber(counter);
            require(left && counter.contains(u'.') && *left >= 0, "the counter shows tenths",
                    counter);
            require(display.countdownRunning() == (*left > 0), "the countdown ends at 0.0",
                    counter);
        }
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    FuzzedGame game(input);
    turnEverySoundOn(game.state.sounds);
    game.start();
    for (int step = 0; step < 2000 && !input.empty(); ++step) {
        switch (input.byte() % 6) {
        case 0:
            game.answer(game.rightAnswerTo(), true);
            break;
        case 1:
            game.answer(game.rightAnswerTo() + u'1', false);
            break;
        case 2:
            game.answer(input.text(8), false);
            break;
        case 3:
            game.enter();
            break;
        case 4:
            game.ticks(input.byte() * 16 + 1);
            break;
        case 5:
            game.start();
            break;
        }
    }
    return 0;
}
