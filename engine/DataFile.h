// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <functional>

// Reading and saving the game's data files, which a class may share: games of several accounts
// and several computers read and save one file, and nothing one of them saved is lost.
//
// A game that saves first takes the file's lock, a lock file beside it made with O_EXCL, which
// file servers honour for every computer (NFS, SMB, SFTP); then it locks the file itself with
// flock, which keeps out the games of accounts that may not make a file in its folder, and reads
// and saves it. A save writes a new file beside the old, syncs it and renames it over the old; in
// a folder where no new file can be made, it rewrites the file in place in one write, which only
// a file of one page allows. Reads lock the file shared, so no read sees a rewrite in the middle.
// Every path is followed through its links first, so that the lock, the read and the save all
// reach the one file the links name, made there when it is missing.
namespace DataFile {

// The largest file the game writes is the Hall of Fame with a name of 32,767 letters (the longest
// a name prompt takes) on every place, at up to three bytes a letter: under 1 MB a table. A larger
// file reads as one that cannot be read, so that no save replaces it with the part that was read.
inline constexpr qsizetype ReadLimit = 4 * 1024 * 1024;

// A game holds the lock only while it reads and writes a small file.
inline constexpr std::chrono::milliseconds LongestWait{10000};

struct Contents
{
    // Without the UTF-8 byte order mark that a file may start with; a save keeps the mark.
    QByteArray bytes;
    // Whether something stands at the path.
    bool exists = false;
    // Why what stands at the path could not be read; empty when it was read or is missing.
    QString error;
};

// How a game waits for a lock another game holds: it runs attempt again and again, the windows
// painting in between, until attempt succeeds or it gives up; whether attempt succeeded. An empty
// one tries once.
using Waiting = std::function<bool(const std::function<bool()>& attempt)>;

// The regular file at path, read whole; anything else reads as a file that cannot be read, and is
// opened without waiting so that a named pipe without a writer cannot stop the game.
Contents read(const QString& path, const Waiting& waiting = {});

// While it lives and held() is true, no other game saves the file at path, and read and save
// reach the file it locked.
class Lock
{
public:
    explicit Lock(const QString& path, const Waiting& waiting = {});
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    bool held() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The folder of the file, when the lock cannot keep out every game that may save it: no lock
    // file can be made there, and its file system has no locks, or locks that other computers do
    // not see. The file may still be saved, and the player is to be told. Empty otherwise.
    QString unprotectedFolder() const { return m_unprotected; }

    Contents read() const;
    // Replaces the file with bytes, so that it holds either all of its old bytes or all of the new
    // ones whatever happens meanwhile (a full disk, a crash, a kill); false, with the reason in
    // error, when it could not. Anything but a regular file this user may write is left as it is.
    bool save(const QByteArray& bytes, QString* error = nullptr);

private:
    bool attempt();
    int makeLockFile();
    bool lockTheFile();
    // How long this lock has seen something stand as it is.
    struct Watch
    {
        QByteArray seen;
        QElapsedTimer since;
        // Seconds since it first saw now, on end.
        double seconds(const QByteArray& now);
    };

    QByteArray m_file;     // the file the path leads to
    QByteArray m_lockFile; // beside it
    bool m_lockFileMade = false;
    int m_lockFileHeld = -1;
    QByteArray m_lockFileText;
    Watch m_lockFileWatch;
    Watch m_breakerWatch;
    int m_locked = -1; // the file, locked with flock; -1 while it is missing
    QString m_error;
    QString m_unprotected;
};

// Takes the file's lock and saves bytes as Lock::save does; false, with the reason in error, when
// the lock could not be had or the save failed.
bool save(const QString& path, const QByteArray& bytes, QString* error = nullptr,
          const Waiting& waiting = {});

// Whether name has the form of the files a save of the file named base makes beside it, so that
// only those are ever removed as leftovers.
bool isTemporaryFileOf(const QByteArray& name, const QByteArray& base);

} // namespace DataFile
