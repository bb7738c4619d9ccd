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
};
