// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// Reading the game's data files, and keeping two games that share a file from saving it at the
// same time.
namespace DataFile {

// The largest file the game writes is the Hall of Fame with a name of 32,767 letters (the longest
// a name prompt takes) on every place, at up to three bytes a letter: under 1 MB a table. A larger
// file reads as one that cannot be read, so that no save replaces it with the part that was read.
inline constexpr qsizetype ReadLimit = 4 * 1024 * 1024;

struct Contents
{
    QByteArray bytes;
    // Whether something stands at the path.
    bool exists = false;
    // Why what stands at the path could not be read; empty when it was read or is missing.
    QString error;
};

// The bytes of the regular file at path; anything else reads as a file that cannot be read, and is
// opened without waiting so that a named pipe without a writer cannot stop the game.
Contents contentsOf(const QString& path);

// While it lives, no other game saves the data file at path: an advisory lock, which the system
// lets go when its holder ends, also by a crash or a kill. It waits at most longestWait, calling
// whileWaiting between tries so that the windows keep painting.
class SaveLock
{
public:
    // A game holds the lock only while it reads and writes a small file.
    static constexpr std::chrono::milliseconds LongestWait{10000};

    explicit SaveLock(const QString& path, const std::function<void()>& whileWaiting = {},
                      std::chrono::milliseconds longestWait = LongestWait);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the file may be saved now: the lock is held, or the filesystem has no locks at all.
    bool held() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // True when the filesystem has no locks, so the save goes on without one: the player is told
    // that another game saving at the same moment could undo it.
    bool unprotected() const { return m_unprotected; }

private:
    int m_locked = -1;
    bool m_unprotected = false;
    QString m_error;
};

} // namespace DataFile
