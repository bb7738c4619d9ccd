// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The four operations a game can drill, with the symbol the main window shows and the name the
// settings line and the Hall of Fame show.
enum class Operation
{
    Addition,
    Subtraction,
    Multiplication,
    Division,
};

inline constexpr Operation AllOperations[] = {Operation::Addition, Operation::Subtraction,
                                              Operation::Multiplication, Operation::Division};

inline QString operationSymbol(Operation operation)
{
    switch (operation) {
    case Operation::Addition:
        return QStringLiteral("+");
    case Operation::Subtraction:
        return QStringLiteral("-");
    case Operation::Multiplication:
        return QStringLiteral("X");
    case Operation::Division:
        return QStringLiteral("/");
    }
    return {};
}

inline QString operationName(Operation operation)
{
    switch (operation) {
    case Operation::Addition:
        return QStringLiteral("Addition");
    case Operation::Subtraction:
        return QStringLiteral("Subtraction");
    case Operation::Multiplication:
        return QStringLiteral("Multiplication");
    case Operation::Division:
        return QStringLiteral("Division");
    }
    return {};
}

// The length of a game: a countdown of so many seconds, or untimed practice.
enum class GameLength
{
    Seconds60 = 60,
    Seconds120 = 120,
    Seconds300 = 300,
    Practice = 0,
};

inline constexpr GameLength AllGameLengths[] = {GameLength::Seconds60, GameLength::Seconds120,
                                                GameLength::Seconds300, GameLength::Practice};
