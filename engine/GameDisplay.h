// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "GameState.h"

#include <QObject>
#include <QString>

#include <array>

// The texts and flags the main window shows for a game: every one made from the game's values by
// show(), in one place, and announced when it changes so that the window shows it at once. The
// two answer texts are the player's input, which the window sets as the player types.
class GameDisplay : public QObject
{
    Q_OBJECT

public:
    enum class Field
    {
        Counter,
        LengthLabel,
        OperationSymbol,
        Num1,
        Num2,
        DivNum1,
        DivNum2,
        Answer,
        DivAnswer,
        Correct,
        Wrong,
        Total,
        Percent,
        Score,
        SettingsOperation,
        SettingsRange,
        DivisionLayout,
        CountdownRunning,
    };
    Q_ENUM(Field)

    // The text fields come first in Field, in this number.
    static constexpr int TextFields = static_cast<int>(Field::SettingsRange) + 1;

    explicit GameDisplay(QObject* parent = nullptr);

    const QString& text(Field field) const;
    bool divisionLayout() const { return m_divisionLayout; }
    bool countdownRunning() const { return m_countdownRunning; }

    // Shows the game: every text and flag but the answers, from its values.
    void show(const Game& game);
    // What the player has typed into an answer box, Field::Answer or Field::DivAnswer.
    void setAnswerText(Field box, const QString& text);

    // The counter's text for the time left, as a timed game shows it.
    static QString timeText(const Game& game);

signals:
    void changed(GameDisplay::Field field);

private:
    void setText(Field field, const QString& text);
    void setFlag(Field field, bool& held, bool on);

    std::array<QString, TextFields> m_texts;
    bool m_divisionLayout = false;
    bool m_countdownRunning = false;
};
