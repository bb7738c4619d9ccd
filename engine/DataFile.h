// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>

// Reading the game's data files, and keeping two games that share a folder from saving into it
// at the same time.
namespace DataFile {

// The most that is read of a data file. The largest file the game writes is the Hall of Fame
// with 30 names of 32,767 letters each (the longest text a name prompt takes) at up to three
// bytes a letter: under 3 MB. A file larger than this bound was not written by the game: it reads
// as a file that cannot be read, so that no save replaces it with the part that was read.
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

// While it lives, no other game saves into the folder of path: it holds an advisory lock on the
// folder, which the system lets go when its holder ends, also when it crashes or is killed. It
// waits ten seconds at most for a game that holds the lock (a game holds it only while it reads
// and writes a small file); a filesystem that has no such locks
// is saved into without one.
class FolderLock
{
public:
    static constexpr std::chrono::milliseconds LongestWait{10000};

    explicit FolderLock(const QString& path, std::chrono::milliseconds longestWait = LongestWait);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // False when another game kept the lock for too long; error then says so.
    bool held() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    int m_folder = -1;
    QString m_error;
};

} // namespace DataFile
