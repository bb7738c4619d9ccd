// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <array>

// One place of the Hall of Fame: the player's name, the operation's name and the score, as texts.
struct FameEntry
{
    QString name;
    QString operation;
    QString score;

    static FameEntry freePlace()
    {
        return {QStringLiteral("None"), QStringLiteral("None"), QStringLiteral("None")};
    }
    bool operator==(const FameEntry&) const = default;
};

inline constexpr int FameRanks = 10;

// The ten best results of one game length, best first: element 0 holds rank 1.
using FameTable = std::array<FameEntry, FameRanks>;

inline FameTable freeFameTable()
{
    FameTable table;
    table.fill(FameEntry::freePlace());
    return table;
}
