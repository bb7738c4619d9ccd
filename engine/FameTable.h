// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Operation.h"

#include <QString>

#include <array>
#include <cstddef>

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

// The Hall of Fame: one table for each timed length, looked up by length, and gone through in the
// order of the lengths' blocks in fame.dat. Every table starts with free places only.
class FameTables
{
public:
    FameTables() { m_tables.fill(freeFameTable()); }

    FameTable& operator[](GameLength length) { return m_tables.at(blockOf(length)); }
    const FameTable& operator[](GameLength length) const { return m_tables.at(blockOf(length)); }

    auto begin() { return m_tables.begin(); }
    auto end() { return m_tables.end(); }
    auto begin() const { return m_tables.begin(); }
    auto end() const { return m_tables.end(); }

    bool operator==(const FameTables&) const = default;

private:
    static std::size_t blockOf(GameLength length)
    {
        return static_cast<std::size_t>(rulesOf(length).fameBlock);
    }

    std::array<FameTable, TimedLengthCount> m_tables;
};
