// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/fakes/ScriptedPlayer.h"

#include <QString>
#include <QStringList>

// A whole engine on a scripted platform, with helpers that start games and read the table.
struct GameFixture : ScriptedPlayer
{
    // Rows 1 to count of the table as "first,second" pairs.
    QStringList rows(int count) const
    {
        QStringList list;
        for (int row = 1; row <= count; ++row)
            list << QStringLiteral("%1,%2")
                        .arg(state.problems[row].first)
                        .arg(state.problems[row].second);
        return list;
    }

    bool start(Operation operation, const QString& from, const QString& to,
               GameLength length = GameLength::Seconds60)
    {
        return drill.startGame({length, operation, from, to});
    }

    // A timed game counted down by its own ticks until the counter shows the time given: a whole
    // number is the start of the game of that length, any other time is reached in a 300-second
    // game.
    bool countedDownTo(const QString& shown)
    {
        const std::optional<GameLength> length =
            shown.contains(u'.') ? GameLength::Seconds300 : timedLengthOfSeconds(shown.toInt());
        if (!length || !start(Operation::Addition, "0", "9", *length))
            return false;
        for (int tick = 0; tick < rulesOf(*length).seconds * 10 && text(Field::Counter) != shown;
             ++tick)
            drill.countdownTick();
        return text(Field::Counter) == shown;
    }
};
