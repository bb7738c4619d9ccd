// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/FameTable.h"
#include "engine/Operation.h"

#include <QByteArray>
#include <QList>
#include <QMap>

// Whole data files as the game writes them, built from the lines they hold, so that no test
// spells out how many lines a file has.

// The bytes of these lines, each ended by end.
inline QByteArray fileOfLines(const QList<QByteArray>& lines, const QByteArray& end = "\r\n")
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + end;
    return bytes;
}

// fame.dat holds one line for each place of each timed length's table.
inline constexpr int FameLineCount = FameRanks * static_cast<int>(TimedLengthCount);

inline const QByteArray FreeFameLine = QByteArrayLiteral("\"None\",\"None\",\"None\"");

// The line of fame.dat, from 0, that holds the place of rank (from 0) in length's table.
inline constexpr int fameLineOf(GameLength length, int rank)
{
    return rulesOf(length).fameBlock * FameRanks + rank;
}

// fame.dat with these lines (each without its CR LF) by line number from 0, every other place
// free.
inline QByteArray fameFileOf(const QMap<int, QByteArray>& lines = {})
{
    QList<QByteArray> all(FameLineCount, FreeFameLine);
    for (auto line = lines.begin(); line != lines.end(); ++line)
        all[line.key()] = line.value();
    return fileOfLines(all);
}

// fame.dat with this line on every place.
inline QByteArray fameFileOfEvery(const QByteArray& line)
{
    return fileOfLines(QList<QByteArray>(FameLineCount, line));
}

// fame.dat that starts with these bytes of whole lines, every place after them free.
inline QByteArray fameFileEndedFree(const QByteArray& start)
{
    const qsizetype free = qMax(FameLineCount - start.count('\n'), qsizetype(0));
    return start + fileOfLines(QList<QByteArray>(free, FreeFameLine));
}

// fame.dat that starts with these lines, every place after them free.
inline QByteArray fameFileStartingWith(const QList<QByteArray>& first)
{
    QMap<int, QByteArray> lines;
    for (qsizetype i = 0; i < first.size(); ++i)
        lines[int(i)] = first[i];
    return fameFileOf(lines);
}
