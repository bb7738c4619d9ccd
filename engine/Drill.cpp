// SPDX-License-Identifier: GPL-3.0-or-later

#include "Drill.h"

#include "Conversions.h"

using namespace Conversions;

// Runs a game from its start through the judging of answers to the end of the countdown. startGame
// checks the range, resets the shared state, fills the problem table and draws a problem;
// enterAnswer judges the typed text, clears it and draws again. The table's rows count from 1 and
// end at a row whose first number is 0, on which both drawing and removal rely. countdownTick
// takes tenths off a timed game, but while a hold is open it only counts the ticks, and
// releaseTicks runs them later.
Drill::Drill(GameState& state, GameDisplay& display, Platform& platform)
    : m_state(state), m_display(display), m_platform(platform)
{}

// What is wrong with a range, told by the box that holds it; nothing when the game takes it.
std::optional<Drill::RangeFault> Drill::rangeFault(const QString& startText, const QString& endText)
{
    // The first fault found is the one told, so when neither text is a number the start is named.
    // The checks below may dereference both values because these two cases have already returned.
    const std::optional<double> start = strictNumber(startText);
    const std::optional<double> end = strictNumber(endText);
    const QString quotedStart = u'"' + startText + u'"';
    const QString quotedEnd = u'"' + endText + u'"';
    if (!start)
        return RangeFault{RangeBox::Start, QStringLiteral("The start of the range, %1, is not a "
                                                          "number.")
                                               .arg(quotedStart)};
    if (!end)
        return RangeFault{
            RangeBox::End,
            QStringLiteral("The end of the range, %1, is not a number.").arg(quotedEnd)};
    if (*end > HighestRangeEnd)
        return RangeFault{RangeBox::End, QStringLiteral("The end of the range, %1, is above %2.")
                                             .arg(endText)
                                             .arg(HighestRangeEnd)};
    if (*start > *end)
        return RangeFault{RangeBox::End, QStringLiteral("The end of the range, %1, is below its "
                                                        "start, %2.")
                                             .arg(endText, startText)};
    // The range the table is built from, in whole numbers: it must fit the table, and it must
    // hold a number other than 0, or no problem could ever be drawn from it.
    const std::optional<std::int16_t> first = wholeNumber(startText);
    const std::optional<std::int16_t> last = wholeNumber(endText);
    // The values widen to int, so the difference cannot overflow. Both ends count: 3 to 9 gives 9
    // - 3 + 1 = 7 numbers.
    if (!first || !last || *last - *first + 1 > WidestRange)
        return RangeFault{RangeBox::Start, QStringLiteral("The start of the range, %1, is too "
                                                          "far below its end: a range holds at "
                                                          "most %2 numbers.")
                                               .arg(startText)
                                               .arg(WidestRange)};
    if (*first == 0 && *last == 0)
        return RangeFault{RangeBox::End, QStringLiteral("The range from 0 to 0 holds no number "
                                                        "to ask about but 0.")};
    return std::nullopt;
}

bool Drill::startGame(const GameSettings& settings, const std::function<void()>& closeSettings)
{
    m_display.setAnswerText(Field::Answer, QString());
    m_display.setAnswerText(Field::DivAnswer, QString());

    // Set again before the message is shown, so code that runs during the message already finds
    // the box. A refused start leaves the running game's phase, score and table alone, but its
    // typed answers are gone.
    m_refusedBox.reset();
    if (const std::optional<RangeFault> fault = rangeFault(settings.startText, settings.endText)) {
        m_refusedBox = fault->box;
        m_platform.showMessage(QStringLiteral("Incorrect Range Usage"),
                               fault->why + QStringLiteral(" The range is two whole numbers from "
                                                           "0 to 15: the start not above the end, "
                                                           "the end at most 15."));
        return false;
    }

    Game& game = m_state.game;
    const int seconds = rulesOf(settings.length).seconds;
    if (settings.length == GameLength::Practice) {
        game.phase = GamePhase::Practice;
    } else {
        game.phase = GamePhase::Timed;
        game.length = settings.length;
        // The countdown is kept in tenths: 60 seconds become 600.
        game.tenthsLeft = seconds * 10;
        m_state.timedLength = static_cast<std::int16_t>(seconds);
    }
    game.operation = settings.operation;
    game.rangeStartText = settings.startText;
    game.rangeEndText = settings.endText;
    game.correct = 0;
    game.wrong = 0;
    show();

    // Ticks held for the game this one replaces do not shorten it.
    m_heldTicks = 0;

    // Neither dereference can meet an empty value, since rangeFault refuses texts that wholeNumber
    // cannot convert.
    m_state.rangeStart = *wholeNumber(settings.startText);
    m_state.rangeEnd = *wholeNumber(settings.endText);

    if (closeSettings)
        closeSettings();

    // The table is built from the operation and the range ends in the state, so these must be set
    // first.
    fillProblemTable();
    drawProblem();
    return true;
}

void Drill::fillProblemTable()
{
    struct Table : ProblemSink
    {
        GameState& state;
        explicit Table(GameState& gameState) : state(gameState) {}
        void add(int first, int second) override
        {
            // Counting up before storing puts the first problem in row 1 and leaves row 0 unused.
            ++state.problemCount;
            state.problems[state.problemCount] = {static_cast<std::int16_t>(first),
                                                  static_cast<std::int16_t>(second)};
        }
    } table(m_state);

    // Clears what a longer table may have left behind; the row after the last problem must be
    // blank for removeCurrentProblem to stop there.
    m_state.problems.fill(ProblemRow{});
    m_state.problemCount = 0;
    rulesOf(m_state.game.operation).draw(m_state.rangeStart, m_state.rangeEnd, table);
}

void Drill::drawProblem()
{
    for (;;) {
        // With 10 problems and a random value of 0.5 the product is 5, which gives row 6. With no
        // problems left it is 0, which gives row 1; that row is blank by then, so the table is
        // refilled and the draw repeated.
        m_state.currentProblem =
            static_cast<std::int16_t>(fix(m_platform.random() * m_state.problemCount) + 1);
        if (m_state.problems[m_state.currentProblem].first != 0)
            break;
        fillProblemTable();
    }
    // Only the layout in use gets the new problem; the other keeps its last one.
    Game& game = m_state.game;
    (game.divisionLayout() ? game.divisionProblem : game.standardProblem) =
        m_state.problems[m_state.currentProblem];
    show();
}

void Drill::removeCurrentProblem()
{
    // With problems in rows 1 to 3 and row 2 current, row 3 moves to 2 and the blank row 4 to 3,
    // and the loop stops. currentProblem is then 4, past the last problem, so a new draw must
    // follow before it is used again.
    do {
        m_state.problems[m_state.currentProblem] = m_state.problems[m_state.currentProblem + 1];
        ++m_state.currentProblem;
    } while (m_state.problems[m_state.currentProblem].first != 0);
    --m_state.problemCount;
}

// Practice takes answers at any time, in either layout; a timed game while it counts down.
bool Drill::answerTaken() const
{
    const GamePhase phase = m_state.game.phase;
    return phase == GamePhase::Practice || phase == GamePhase::Timed;
}

// The game never ends on an answer that is judged only in part.
void Drill::enterAnswer()
{
    if (!answerTaken())
        return;
    // The hold spans judging and drawing, including a message box from playSound, so the answer is
    // counted before any held tick can end the game.
    holdTicks();
    judgeAnswer();
    m_display.setAnswerText(m_state.game.divisionLayout() ? Field::DivAnswer : Field::Answer,
                            QString());
    drawProblem();
    releaseTicks();
}

void Drill::judgeAnswer()
{
    Game& game = m_state.game;
    const ProblemRow& problem = game.problem();
    const QString expected = realText(rulesOf(game.operation).judge(problem.first, problem.second));
    // The player's text as typed: only the plain form of the result is right ("12", not "012").
    if (expected == m_display.text(Field::Answer) || expected == m_display.text(Field::DivAnswer)) {
        m_state.nextSound = m_state.sounds.correctSound;
        // A problem answered wrongly stays in the table and can be drawn again.
        removeCurrentProblem();
        ++game.correct;
    } else {
        m_state.nextSound = m_state.sounds.wrongSound;
        ++game.wrong;
    }
    show();
    // Played after show(), so the new tally is on display even if a failed wave opens a message.
    playSound();
}

void Drill::holdTicks()
{
    ++m_holds;
}

void Drill::releaseTicks()
{
    // A release without a hold leaves the count at 0 instead of making it negative.
    if (m_holds > 0)
        --m_holds;
    if (m_holds > 0)
        return;
    // Ticks past the end of the game stop with it.
    for (; m_heldTicks > 0 && m_holds == 0; --m_heldTicks) {
        // Checked for each tick because one of them may end the game: with 3 ticks held and 2
        // tenths left, two reach 0.0 and the third has no effect.
        if (m_state.game.phase == GamePhase::Timed)
            countdownTick();
    }
    if (m_state.game.phase != GamePhase::Timed)
        m_heldTicks = 0;
}

void Drill::countdownTick()
{
    Game& game = m_state.game;
    if (game.phase != GamePhase::Timed)
        return;
    // Comes after the phase check, so ticks outside a timed game are not saved up.
    if (m_holds > 0) {
        ++m_heldTicks;
        return;
    }
    --game.tenthsLeft;
    if (game.tenthsLeft <= 0) {
        game.tenthsLeft = 0;
        game.phase = GamePhase::Over;
    }
    show();
    // Emitted last, when the phase and the display already tell that the game is over.
    if (game.phase == GamePhase::Over)
        emit timedGameEnded();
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
