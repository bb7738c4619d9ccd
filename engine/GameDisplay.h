// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <array>

// The texts and flags the main window shows for a game, which is also where the game keeps its
// counters, time left and operation; every change is announced so that the window shows it at once.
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
    void setText(Field field, const QString& text);

    bool divisionLayout() const { return m_divisionLayout; }
    void setDivisionLayout(bool on);
    bool countdownRunning() const { return m_countdownRunning; }
    void setCountdownRunning(bool on);

signals:
    void changed(GameDisplay::Field field);

private:
    std::array<QString, TextFields> m_texts;
    bool m_divisionLayout = false;
    bool m_countdownRunning = false;
};
