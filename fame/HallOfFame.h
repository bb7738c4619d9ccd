// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FameFile.h"
#include "engine/DataFile.h"
#include "engine/Drill.h"

#include <chrono>

// The Hall of Fame of the running game: "fame.dat" in the current folder read into and written
// from the tables of the shared state, and the rating and entry at the end of a timed game.
class HallOfFame
{
public:
    explicit HallOfFame(Drill& drill);

    void loadFame();
    void saveFame();
    // Empties every table in the file; the tables in memory stay as they are.
    void clearFame();
    // Rates the game and, when it earns a place, asks for the name and enters the score into the
    // file read afresh under its lock, so that two games sharing a folder keep each other's
    // entries.
    void addToFame();

    GameState& state() { return m_drill.state(); }

    // How long a read or a save waits at most for another game that holds the file's lock.
    void setLongestWait(std::chrono::milliseconds wait) { m_longestWait = wait; }

private:
    FameTable* tableOfLength();
    // The place that score earns in the table of the game's length; none when it earns none.
    FameEntry* rankOf(qint64 score);
    // Each of these saves under the lock and returns why it could not, or nothing.
    QString saveTables(DataFile::Lock& lock);
    QString write(DataFile::Lock& lock, const FameFile::Tables& tables,
                  const FameFile::Contents& read = {});
    // Tells the player why the file could not be saved, and which entry was lost with it; nothing
    // when why is empty.
    void tellNotSaved(const QString& why, const FameEntry* entry = nullptr);
    // Tells the player that the entry lost its place to other games while the name was typed.
    void tellOutranked(const FameEntry& entry);
    // Tells the player that the file was saved in a folder where the lock cannot keep out every
    // game that shares it; nothing when folder is empty.
    void tellUnprotected(const QString& folder);
    // How a read or a save waits for the file's lock.
    DataFile::Waiting waiting();

    Drill& m_drill;
    // Why the file, there at the last loadFame, could not be read; empty when it could.
    QString m_unreadable;
    // The tables as the file held them at the last read, and the encoding of each entry's line,
    // which the entry is saved in again.
    FameFile::Contents m_read;
    std::chrono::milliseconds m_longestWait = DataFile::LongestWait;
};
