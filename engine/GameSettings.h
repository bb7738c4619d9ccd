// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Operation.h"

#include <QString>

// What the game settings window hands to the start of a game: its defaults are the window's.
struct GameSettings
{
    GameLength length = GameLength::Seconds60;
    Operation operation = Operation::Addition;
    QString startText = QStringLiteral("0");
    QString endText = QStringLiteral("9");
};
