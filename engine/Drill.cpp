// SPDX-License-Identifier: GPL-3.0-or-later

#include "Drill.h"

#include "Conversions.h"

using namespace Conversions;

Drill::Drill(GameState& state, GameDisplay& display, Platform& platform)
    : m_state(state), m_display(display), m_platform(platform)
{}

double Drill::strict(Field field) const
{
    return strictNumber(text(field)).value_or(0);
}

bool Drill::rangeAccepted(const QString& startText, const QString& endText) const
{
    const std::optional<double> start = strictNumber(startText);
    const std::optional<double> end = strictNumber(endText);
    if (!start || !end || *start > *end || *end > HighestRangeEnd)
        return false;
    // The range the table is built from, in whole numbers: it must fit the table, and it must
    // hold a number other than 0, or no problem could ever be drawn from it.
    const std::optional<std::int16_t> first = wholeNumber(startText);
    const std::optional<std::int16_t> last = wholeNumber(endText);
    if (!first || !last || *last - *first + 1 > WidestRange)
        return false;
    return *first != 0 || *last != 0;
}

bool Drill::startGame(const GameSettings& settings, const std::function<void()>& closeSettings)
{
    setText(Field::Answer, QString());
    setText(Field::DivAnswer, QString());

    if (!rangeAccepted(settings.startText, settings.endText)) {
        m_platform.showMessage(QStringLiteral("Incorrect Range Usage"),
                               QStringLiteral("The range is two whole numbers from 0 to 15: the "
                                              "start not above the end, the end at most 15."));
        return false;
    }

    if (settings.length == GameLength::Practice) {
        setText(Field::Counter, QStringLiteral("--"));
        setText(Field::LengthLabel, QStringLiteral("PRACTICE"));
    } else {
        const auto seconds = static_cast<std::int16_t>(rulesOf(settings.length).seconds);
        setText(Field::Counter, QString::number(seconds));
        m_state.timedLength = seconds;
        setText(Field::LengthLabel, QStringLiteral("SECONDS"));
    }

    m_display.setDivisionLayout(rulesOf(settings.operation).divisionLayout);
    setText(Field::OperationSymbol, operationSymbol(settings.operation));
    setText(Field::SettingsOperation, operationName(settings.operation));
    setText(Field::SettingsRange, QStringLiteral("Numbers ") + settings.startText +
                                      QStringLiteral(" - ") + settings.endText);

    for (Field counter : {Field::Correct, Field::Wrong, Field::Percent, Field::Total, Field::Score})
        setText(counter, QStringLiteral("0"));

    // Ticks held for the game this one replaces do not shorten it.
    m_heldTicks = 0;

    m_state.rangeStart = *wholeNumber(settings.startText);
    m_state.rangeEnd = *wholeNumber(settings.endText);

    if (closeSettings)
        closeSettings();

    numberGeneration();
    newNumber();

    m_display.setCountdownRunning(text(Field::Counter) != QStringLiteral("--"));
    return true;
}

void Drill::numberGeneration()
{
    struct Table : ProblemSink
    {
        GameState& state;
        explicit Table(GameState& gameState) : state(gameState) {}
        void add(int first, int second) override
        {
            ++state.problemCount;
            state.problems[state.problemCount] = {static_cast<std::int16_t>(first),
                                                  static_cast<std::int16_t>(second)};
        }
    } table(m_state);

    m_state.problems.fill(ProblemRow{});
    m_state.problemCount = 0;
    // A symbol that is no operation's leaves the table empty.
    if (const std::optional<Operation> operation = heldOperation())
        rulesOf(*operation).draw(m_state.rangeStart, m_state.rangeEnd, table);
}

std::optional<Operation> Drill::heldOperation() const
{
    return operationOfSymbol(text(Field::OperationSymbol));
}

bool Drill::divisionHeld() const
{
    const std::optional<Operation> operation = heldOperation();
    return operation && rulesOf(*operation).divisionLayout;
}

void Drill::newNumber()
{
    for (;;) {
        m_state.currentProblem =
            static_cast<std::int16_t>(fix(m_platform.random() * m_state.problemCount) + 1);
        if (m_state.problems[m_state.currentProblem].first != 0)
            break;
        numberGeneration();
    }
    const ProblemRow& row = m_state.problems[m_state.currentProblem];
    if (!divisionHeld()) {
        setText(Field::Num1, integerText(row.first));
        setText(Field::Num2, integerText(row.second));
    } else {
        setText(Field::DivNum1, integerText(row.first));
        setText(Field::DivNum2, integerText(row.second));
    }
}

void Drill::removeCurrentProblem()
{
    do {
        m_state.problems[m_state.currentProblem] = m_state.problems[m_state.currentProblem + 1];
        ++m_state.currentProblem;
    } while (m_state.problems[m_state.currentProblem].first != 0);
    --m_state.problemCount;
}

bool Drill::answerTaken() const
{
    return text(Field::Counter) == QStringLiteral("--") || m_display.countdownRunning();
}

// The game never ends on an answer that is judged only in part.
void Drill::submitAnswer(Field box)
{
    holdTicks();
    checkIt();
    setText(box, QString());
    newNumber();
    releaseTicks();
}

void Drill::enterAnswer()
{
    if (answerTaken())
        submitAnswer(Field::Answer);
}

// Division practice takes answers on the same terms as the standard box.
void Drill::enterDivAnswer()
{
    if (answerTaken())
        submitAnswer(Field::DivAnswer);
}

void Drill::checkIt()
{
    // A symbol that is no operation's expects 0.
    double expected = 0;
    if (const std::optional<Operation> operation = heldOperation()) {
        const OperationRules& rules = rulesOf(*operation);
        const bool division = rules.divisionLayout;
        expected = rules.judge(leadingValue(text(division ? Field::DivNum1 : Field::Num1)),
                               leadingValue(text(division ? Field::DivNum2 : Field::Num2)));
    }

    const QString result = realText(expected);
    if (result == text(Field::Answer) || result == text(Field::DivAnswer)) {
        m_state.nextSound = m_state.sounds.correctSound;
        removeCurrentProblem();
        setText(Field::Correct, counterStep(text(Field::Correct)));
    } else {
        m_state.nextSound = m_state.sounds.wrongSound;
        setText(Field::Wrong, counterStep(text(Field::Wrong)));
    }
    setText(Field::Total, counterStep(text(Field::Total)));

    playSound();

    // Through the shown text on purpose: 29 of 100 is 29%, and would be 28% in plain doubles
    // (29.0 / 100 * 100 is 28.999999999999996, which the real text rounds to 29 before Fix).
    setText(Field::Percent, realText(strict(Field::Correct) / strict(Field::Total) * 100));
    setText(Field::Percent, realText(fix(strict(Field::Percent))));
    setText(Field::Score, realText(strict(Field::Percent) * strict(Field::Correct)));
    setText(Field::Percent, signedPositionText(strict(Field::Percent)) + u'%');
}

void Drill::holdTicks()
{
    ++m_holds;
}

void Drill::releaseTicks()
{
    if (m_holds > 0)
        --m_holds;
    if (m_holds > 0)
        return;
    // Ticks past the end of the game stop with it.
    for (; m_heldTicks > 0 && m_holds == 0; --m_heldTicks) {
        if (m_display.countdownRunning())
            countdownTick();
    }
    if (!m_display.countdownRunning())
        m_heldTicks = 0;
}

void Drill::countdownTick()
{
    if (m_holds > 0) {
        ++m_heldTicks;
        return;
    }
    // Through the shown text on purpose: each step is rounded to 15 digits, so 600 tenths land on
    // exactly 0.0; in plain doubles the count would pass 0 unseen and the game would never end.
    QString counter = realText(strict(Field::Counter) - 0.1);
    if (!counter.contains(u'.'))
        counter += QStringLiteral(".0");
    setText(Field::Counter, counter);
    if (strict(Field::Counter) == 0) {
        m_display.setCountdownRunning(false);
        emit timedGameEnded();
    }
}

void Drill::playSound()
{
    if (!m_state.sounds.soundOn)
        return;
    if (!m_platform.playWave(m_state.nextSound))
        m_platform.showMessage(
            QStringLiteral("Error!"),
            QStringLiteral("The wave file %1 could not be played. To choose another wave file or "
                           "to turn the sound off: Game, Sound Settings.")
                .arg(m_state.nextSound));
}
