// SPDX-License-Identifier: GPL-3.0-or-later

#include "Drill.h"

#include "Conversions.h"

using namespace Conversions;

Drill::Drill(modDeclarations& declarations, GameDisplay& display, Platform& platform)
    : m_declarations(declarations), m_display(display), m_platform(platform)
{}

double Drill::strict(Field field) const
{
    return StrictNumber(text(field)).value_or(0);
}

bool Drill::RangeAccepted(const QString& startText, const QString& endText) const
{
    const std::optional<double> start = StrictNumber(startText);
    const std::optional<double> end = StrictNumber(endText);
    if (!start || !end || *start > *end || *end > HighestRangeEnd)
        return false;
    // The range the table is built from, in whole numbers: it must fit the table, and it must
    // hold a number other than 0, or no problem could ever be drawn from it.
    const std::optional<std::int16_t> first = WholeNumber(startText);
    const std::optional<std::int16_t> last = WholeNumber(endText);
    if (!first || !last || *last - *first + 1 > WidestRange)
        return false;
    return *first != 0 || *last != 0;
}

bool Drill::StartGame(const GameSettings& settings, const std::function<void()>& closeSettings)
{
    setText(Field::Answer, QString());
    setText(Field::DivAnswer, QString());

    if (!RangeAccepted(settings.startText, settings.endText)) {
        m_platform.MsgBox(QStringLiteral("Incorrect Range Usage"));
        return false;
    }

    if (settings.length == GameLength::Practice) {
        setText(Field::Counter, QStringLiteral("--"));
        setText(Field::LengthLabel, QStringLiteral("PRACTICE"));
    } else {
        const auto seconds = static_cast<std::int16_t>(settings.length);
        setText(Field::Counter, QString::number(seconds));
        m_declarations.TimedLength = seconds;
        setText(Field::LengthLabel, QStringLiteral("SECONDS"));
    }

    m_display.setDivisionLayout(settings.operation == Operation::Division);
    setText(Field::OperationSymbol, OperationSymbol(settings.operation));
    setText(Field::SettingsOperation, OperationName(settings.operation));
    setText(Field::SettingsRange, QStringLiteral("Numbers ") + settings.startText +
                                      QStringLiteral(" - ") + settings.endText);

    for (Field counter : {Field::Correct, Field::Wrong, Field::Percent, Field::Total, Field::Score})
        setText(counter, QStringLiteral("0"));

    // Ticks held for the game this one replaces do not shorten it.
    m_heldTicks = 0;

    m_declarations.RangeStart = *WholeNumber(settings.startText);
    m_declarations.RangeEnd = *WholeNumber(settings.endText);

    if (closeSettings)
        closeSettings();

    NumberGeneration();
    NewNumber();

    m_display.setCountdownRunning(text(Field::Counter) != QStringLiteral("--"));
    return true;
}

void Drill::NumberGeneration()
{
    auto& d = m_declarations;
    d.Problems.fill(ProblemRow{});
    d.ProblemCount = 0;
    auto add = [&d](int first, int second) {
        ++d.ProblemCount;
        d.Problems[d.ProblemCount] = {static_cast<std::int16_t>(first),
                                      static_cast<std::int16_t>(second)};
    };

    if (text(Field::OperationSymbol) == QStringLiteral("+")) {
        for (int a = d.RangeStart; a <= d.RangeEnd; ++a)
            for (int b = d.RangeStart; b <= d.RangeEnd; ++b)
                add(a, b);
    }
    if (text(Field::OperationSymbol) == QStringLiteral("X")) {
        for (int a = d.RangeStart; a <= d.RangeEnd; ++a)
            for (int b = d.RangeStart; b <= d.RangeEnd; ++b)
                add(a, b);
    }
    if (text(Field::OperationSymbol) == QStringLiteral("-")) {
        for (int a = d.RangeEnd; a >= d.RangeStart; --a)
            for (int b = d.RangeEnd; b >= d.RangeStart; --b)
                if (b <= a)
                    add(a, b);
    }
    if (text(Field::OperationSymbol) == QStringLiteral("/")) {
        for (int a = d.RangeStart; a <= d.RangeEnd; ++a)
            for (int b = d.RangeStart; b <= d.RangeEnd; ++b)
                add(b * a, b);
    }
}

void Drill::NewNumber()
{
    auto& d = m_declarations;
    for (;;) {
        d.CurrentProblem = static_cast<std::int16_t>(Fix(m_platform.Rnd() * d.ProblemCount) + 1);
        if (d.Problems[d.CurrentProblem].first != 0)
            break;
        NumberGeneration();
    }
    const ProblemRow& row = d.Problems[d.CurrentProblem];
    if (text(Field::OperationSymbol) != QStringLiteral("/")) {
        setText(Field::Num1, IntegerText(row.first));
        setText(Field::Num2, IntegerText(row.second));
    } else {
        setText(Field::DivNum1, IntegerText(row.first));
        setText(Field::DivNum2, IntegerText(row.second));
    }
}

void Drill::RemoveCurrentProblem()
{
    auto& d = m_declarations;
    do {
        d.Problems[d.CurrentProblem] = d.Problems[d.CurrentProblem + 1];
        ++d.CurrentProblem;
    } while (d.Problems[d.CurrentProblem].first != 0);
    --d.ProblemCount;
}

bool Drill::AnswerTaken() const
{
    return text(Field::Counter) == QStringLiteral("--") || m_display.countdownRunning();
}

// The game never ends on an answer that is judged only in part.
void Drill::SubmitAnswer(Field box)
{
    HoldTicks();
    CheckIt();
    setText(box, QString());
    NewNumber();
    ReleaseTicks();
}

void Drill::AnswerKeyDown(int keyCode)
{
    if (keyCode == EnterKey && AnswerTaken())
        SubmitAnswer(Field::Answer);
}

// Division practice takes answers on the same terms as the standard box.
void Drill::DivAnswerKeyDown(int keyCode)
{
    if (keyCode == EnterKey && AnswerTaken())
        SubmitAnswer(Field::DivAnswer);
}

void Drill::CheckIt()
{
    auto& d = m_declarations;
    const QString symbol = text(Field::OperationSymbol);
    double expected = 0;
    if (symbol == QStringLiteral("+"))
        expected = LeadingValue(text(Field::Num1)) + LeadingValue(text(Field::Num2));
    if (symbol == QStringLiteral("X"))
        expected = LeadingValue(text(Field::Num1)) * LeadingValue(text(Field::Num2));
    if (symbol == QStringLiteral("-"))
        expected = LeadingValue(text(Field::Num1)) - LeadingValue(text(Field::Num2));
    if (symbol == QStringLiteral("/"))
        expected = LeadingValue(text(Field::DivNum1)) / LeadingValue(text(Field::DivNum2));

    const QString result = RealText(expected);
    if (result == text(Field::Answer) || result == text(Field::DivAnswer)) {
        d.NextSound = d.CorrectSound;
        RemoveCurrentProblem();
        setText(Field::Correct, CounterStep(text(Field::Correct)));
    } else {
        d.NextSound = d.IncorrectSound;
        setText(Field::Wrong, CounterStep(text(Field::Wrong)));
    }
    setText(Field::Total, CounterStep(text(Field::Total)));

    PlaySound();

    setText(Field::Percent, RealText(strict(Field::Correct) / strict(Field::Total) * 100));
    setText(Field::Percent, RealText(Fix(strict(Field::Percent))));
    setText(Field::Score, RealText(strict(Field::Percent) * strict(Field::Correct)));
    setText(Field::Percent, SignedPositionText(strict(Field::Percent)) + u'%');
}

void Drill::HoldTicks()
{
    ++m_holds;
}

void Drill::ReleaseTicks()
{
    if (m_holds > 0)
        --m_holds;
    if (m_holds > 0)
        return;
    // Ticks past the end of the game stop with it.
    for (; m_heldTicks > 0 && m_holds == 0; --m_heldTicks) {
        if (m_display.countdownRunning())
            CountdownTick();
    }
    if (!m_display.countdownRunning())
        m_heldTicks = 0;
}

void Drill::CountdownTick()
{
    if (m_holds > 0) {
        ++m_heldTicks;
        return;
    }
    QString counter = RealText(strict(Field::Counter) - 0.1);
    if (!counter.contains(u'.'))
        counter += QStringLiteral(".0");
    setText(Field::Counter, counter);
    if (strict(Field::Counter) == 0) {
        m_display.setCountdownRunning(false);
        m_platform.AddtoFame();
        m_platform.ShowHallofFame();
    }
}

void Drill::PlaySound()
{
    if (m_declarations.SoundOnOff != QStringLiteral("On"))
        return;
    if (!m_platform.sndPlaySound(m_declarations.NextSound))
        m_platform.MsgBox(QStringLiteral("Error!"));
}
