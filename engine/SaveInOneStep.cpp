// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveInOneStep.h"
#include "RewriteJournal.h"
#include "SystemCalls.h"

#include "DataFile.h"

#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using SystemCalls::notARegularFile;
using SystemCalls::systemError;
using SystemCalls::writeAll;

constexpr qsizetype TemporaryLetters = 6;
// No person names a copy so, and it says which program left the file behind.
constexpr char TemporaryMark[] = ".zorbel2-save-";

bool isLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// A file that a player or a teacher made read-only is meant to stay as it is; access() lets root
// write any file, so for root a file without a write bit counts as read-only.
bool mayNotWrite(const QByteArray& path, const struct stat& status)
{
    if (geteuid() == 0 && (status.st_mode & 0222) == 0)
        return true;
    return faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

struct PathParts
{
    QByteArray folder; // with its closing slash; empty for the current folder
    QByteArray name;
};

PathParts split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// Removes the temporary files an earlier save left behind when it was killed, only those older
// than a minute, so that a save another game is making this moment without the folder's lock (a
// save takes milliseconds) is never touched; older versions' temporary files ("name.XXXXXX") are
// left alone.
void removeLeftovers(const PathParts& parts)
{
    constexpr time_t LeftoverAge = 60;
    const time_t now = time(nullptr);
    const QByteArray folder = parts.folder.isEmpty() ? QByteArrayLiteral(".") : parts.folder;
    DIR* listing = opendir(folder.constData());
    if (!listing)
        return;
    while (const dirent* entry = readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!isTemporaryFileOf(name, parts.name))
            continue;
        struct stat status
        {};
        if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            now - status.st_mtime > LeftoverAge)
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

// A new temporary file beside the file, open for writing; its path in temporary.
int createTemporary(const PathParts& parts, mode_t mode, QByteArray& temporary)
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(TemporaryLetters, Qt::Uninitialized);
        for (char& c : suffix)
            c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        temporary = parts.folder + '.' + parts.name + TemporaryMark + suffix;
        const int file = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

// Saves in a folder where no new file can be made (read-only, or a quota on the number of files).
// The room is claimed first so that a full disk stops the save before the file changes, and the
// journal's copy of the old bytes lets a kill in the middle be undone.
bool rewriteInPlace(const QByteArray& path, const QByteArray& bytes, QString& why)
{
    const int file = open(path.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        why = systemError(errno);
        return false;
    }
    struct stat status
    {};
    bool done = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    if (!done)
        why = QStringLiteral("it is not a regular file");
    RewriteJournal journal;
    done = done && journal.keep(path, file, status, bytes, why);
    if (done && bytes.size() > status.st_size) {
        const int room = posix_fallocate(file, status.st_size, bytes.size() - status.st_size);
        done = room == 0 || room == EOPNOTSUPP || room == EINVAL;
        if (!done) {
            why = systemError(room);
            // A failed claim may have grown the file; its old size is put back where it can be.
            [[maybe_unused]] const int restored = ftruncate(file, status.st_size);
        }
    }
    if (done) {
        done =
            writeAll(file, bytes) && ftruncate(file, off_t(bytes.size())) == 0 && fsync(file) == 0;
        if (!done)
            why = systemError(errno);
    }
    journal.finish(done);
    if (close(file) != 0 && done) {
        done = false;
        why = systemError(errno);
    }
    return done;
}

} // namespace

bool isTemporaryFileOf(const QByteArray& name, const QByteArray& base)
{
    const QByteArray start = '.' + base + TemporaryMark;
    return name.size() == start.size() + TemporaryLetters && name.startsWith(start) &&
           std::all_of(name.begin() + start.size(), name.end(), isLetterOrDigit);
}

bool saveInOneStep(const QString& path, const QByteArray& bytes, QString* error)
{
    // The path's own bytes: a folder whose name is not valid UTF-8 is reached as it is named.
    QByteArray native = QFile::encodeName(path);
    // A link is followed: the file it names is replaced, and the link stays.
    struct stat link
    {};
    if (lstat(native.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* target = realpath(native.constData(), nullptr)) {
            native = target;
            std::free(target);
        }
    }
    const PathParts parts = split(native);
    QString why;
    const auto failed = [&] {
        if (error)
            *error = why;
        return false;
    };
    // The game never writes a file that it would not read back whole.
    if (bytes.size() > DataFile::ReadLimit) {
        why = QStringLiteral("it would be larger than %1 MiB, more than the game reads")
                  .arg(DataFile::ReadLimit / (1024 * 1024));
        return failed();
    }

    struct stat status
    {};
    const bool exists = stat(native.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        why = notARegularFile(status);
        return failed();
    }
    if (exists && mayNotWrite(native, status)) {
        why = systemError(EACCES);
        return failed();
    }

    removeLeftovers(parts);
    QByteArray temporary;
    const int file = createTemporary(parts, exists ? status.st_mode & 07777 : 0666, temporary);
    if (file < 0) {
        why = systemError(errno);
        if (exists && rewriteInPlace(native, bytes, why))
            return true;
        return failed();
    }
    // The old permissions are set again last: the creation mask trims them, and a change of owner
    // or a write can clear set-id bits.
    if (exists && fchown(file, status.st_uid, status.st_gid) != 0) {
        [[maybe_unused]] const int group = fchown(file, uid_t(-1), status.st_gid);
    }
    bool done = writeAll(file, bytes) && (!exists || fchmod(file, status.st_mode & 07777) == 0) &&
                fsync(file) == 0;
    if (!done)
        why = systemError(errno);
    if (close(file) != 0 && done) {
        done = false;
        why = systemError(errno);
    }
    if (done && rename(temporary.constData(), native.constData()) != 0) {
        done = false;
        why = systemError(errno);
    }
    if (!done) {
        unlink(temporary.constData());
        return failed();
    }
    return true;
}
