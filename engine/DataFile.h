// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// Reading the game's data files, and keeping two games that share a file from saving it at the
// same time.
namespace DataFile {

// The most that is read of a data file. The largest file the game writes is the Hall of Fame
// with a name of 32,767 letters (the longest text a name prompt takes) on every place, at up to
// three bytes a letter: under 1 MB for each table. A file larger than this bound was not written by
// the game: it reads as a file that cannot be read, so that no save replaces it with the part that
// was read.
inline constexpr qsizetype ReadLimit = 4 * 1024 * 1024;

struct Contents
{
    QByteArray bytes;
    // Whether something stands at the path.
    bool exists = false;
    // Why what stands at the path could not be read; empty when it was read or is missing.
    QString error;
};

// The bytes of the regular file at path, at most ReadLimit of them: a larger file reads as a file
// that cannot be read. Only a regular file is read: a folder,
// a named pipe or a device in its place reads as a file that cannot be read, and is opened
// without waiting, so that a pipe without a writer cannot stop the game.
Contents contentsOf(const QString& path);

// While it lives, no other game saves the data file at path: it holds an advisory lock on what a
// save replaces, which the system lets go when its holder ends, also when it crashes or is killed.
// A save follows a link and replaces the file it names, so the lock is taken for that file: two
// links to one file take one lock. It locks the folder of that file, or the file itself where the
// folder cannot be opened (a folder that may be written but not listed). It waits longestWait at
// most for a game or another program that holds the lock (a game holds it only while it reads and
// writes a small file), calling whileWaiting between tries so that the windows keep painting.
class SaveLock
{
public:
    static constexpr std::chrono::milliseconds LongestWait{10000};

    explicit SaveLock(const QString& path, const std::function<void()>& whileWaiting = {},
                      std::chrono::milliseconds longestWait = LongestWait);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Whether the file may be saved now: the lock is held, or the filesystem has no locks at all
    // (unprotected()). When false, error says why.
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
