// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameDisplay.h"

#include <QtGlobal>

// Turns a game's values into the window's texts and flags and announces those that differ from
// what was held. show() passes each value through setText or setFlag, which store it first and
// then emit changed(). The typed answers enter through setAnswerText instead, and show() leaves
// them alone. The constructor shows a default game, so the texts are filled before anything can be
// connected to the signal.
GameDisplay::GameDisplay(QObject* parent) : QObject(parent)
{
    show(Game{});
}

const QString& GameDisplay::text(Field field) const
{
    Q_ASSERT(static_cast<int>(field) < TextFields);
    return m_texts[static_cast<int>(field)];
}

QString GameDisplay::timeText(const Game& game)
{
    // A game shows its length in whole seconds until the first tenth has gone, then every tenth,
    // whole seconds with ".0": 60, 59.9 ... 59.0 ... 0.1, 0.0.
    if (game.atFullLength())
        return QString::number(game.tenthsLeft / 10);
    // For example, 599 tenths give 59 and 9, shown as "59.9".
    return QStringLiteral("%1.%2").arg(game.tenthsLeft / 10).arg(game.tenthsLeft % 10);
}

void GameDisplay::show(const Game& game)
{
    const bool started = game.phase != GamePhase::NoGame;
    // Each change is announced at once, so a slot called from here on may still read old values in
    // the fields set further down.
    switch (game.phase) {
    case GamePhase::NoGame:
        setText(Field::Counter, QStringLiteral("00.0"));
        break;
    case GamePhase::Practice:
        setText(Field::Counter, QStringLiteral("--"));
        break;
    case GamePhase::Timed:
    case GamePhase::Over:
        setText(Field::Counter, timeText(game));
        break;
    }
    setText(Field::LengthLabel, game.phase == GamePhase::Practice ? QStringLiteral("PRACTICE")
                                                                  : QStringLiteral("SECONDS"));
    setFlag(Field::DivisionLayout, m_divisionLayout, game.divisionLayout());
    setText(Field::OperationSymbol, operationSymbol(game.operation));
    setText(Field::SettingsOperation,
            started ? operationName(game.operation) : QStringLiteral("Thanks for downloading"));
    setText(Field::SettingsRange,
            started ? QStringLiteral("Numbers %1 - %2").arg(game.rangeStartText, game.rangeEndText)
                    : QStringLiteral("Zorbel 2"));
    setText(Field::Correct, QString::number(game.correct));
    setText(Field::Wrong, QString::number(game.wrong));
    setText(Field::Total, QString::number(game.total()));
    // The percentage has its blank and its "%" once an answer has been judged.
    setText(Field::Percent, game.total() == 0 ? QStringLiteral("0")
                                              : QStringLiteral(" %1%").arg(game.percentage()));
    setText(Field::Score, QString::number(game.score()));
    // Both layouts' problems are written, whichever layout is in use.
    setText(Field::Num1, QString::number(game.standardProblem.first));
    setText(Field::Num2, QString::number(game.standardProblem.second));
    setText(Field::DivNum1, QString::number(game.divisionProblem.first));
    setText(Field::DivNum2, QString::number(game.divisionProblem.second));
    // Set last, so a slot that reacts to the countdown starting or stopping finds all the texts up
    // to date.
    setFlag(Field::CountdownRunning, m_countdownRunning, game.phase == GamePhase::Timed);
}

void GameDisplay::setAnswerText(Field box, const QString& text)
{
    // Keeps callers from overwriting a text that show() makes from the game.
    Q_ASSERT(box == Field::Answer || box == Field::DivAnswer);
    setText(box, text);
}

void GameDisplay::setText(Field field, const QString& text)
{
    Q_ASSERT(static_cast<int>(field) < TextFields);
    QString& held = m_texts[static_cast<int>(field)];
    // An unchanged text emits nothing, so calling show() after every step costs no needless
    // updates.
    if (held == text)
        return;
    held = text;
    emit changed(field);
}

void GameDisplay::setFlag(Field field, bool& held, bool on)
{
    // held refers to the member behind the flag, since flags have no place in m_texts.
    if (held == on)
        return;
    held = on;
    emit changed(field);
}
