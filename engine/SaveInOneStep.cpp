// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveInOneStep.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype TemporaryLetters = 6;

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

struct PathParts
{
    QByteArray folder; // with its closing slash; empty for the current folder
    QByteArray name;
};

PathParts Split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

bool WriteAll(int file, const QByteArray& bytes, off_t at = 0)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t part =
            pwrite(file, bytes.constData() + done, std::size_t(bytes.size() - done), at + done);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            return false;
        done += part;
    }
    return true;
}

// A new temporary file beside the file, open for writing; its path in temporary.
int CreateTemporary(const PathParts& parts, mode_t mode, QByteArray& temporary)
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(TemporaryLetters, Qt::Uninitialized);
        for (char& c : suffix)
            c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        temporary = parts.folder + parts.name + '.' + suffix;
        const int file = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

// Rewrites the file in place: the way to save in a folder where no new file can be made (a
// read-only folder, a quota on the number of files) while the file itself may be written. The room
// the new bytes need beyond the old ones is taken first, so that a full disk stops the save before
// the file is changed; the file is synced before it is closed.
bool RewriteInPlace(const QByteArray& path, const QByteArray& bytes, QString& why)
{
    const int file = open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        why = SystemError(errno);
        return false;
    }
    struct stat status
    {};
    bool done = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    if (!done)
        why = QStringLiteral("it is not a regular file");
    if (done && bytes.size() > status.st_size) {
        const int room = posix_fallocate(file, status.st_size, bytes.size() - status.st_size);
        done = room == 0 || room == EOPNOTSUPP || room == EINVAL;
        if (!done) {
            why = SystemError(room);
            ftruncate(file, status.st_size);
        }
    }
    if (done) {
        done =
            WriteAll(file, bytes) && ftruncate(file, off_t(bytes.size())) == 0 && fsync(file) == 0;
        if (!done)
            why = SystemError(errno);
    }
    if (close(file) != 0 && done) {
        done = false;
        why = SystemError(errno);
    }
    return done;
}

} // namespace

bool SaveInOneStep(const QString& path, const QByteArray& bytes, QString* error)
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
    const PathParts parts = Split(native);
    QString why;
    const auto failed = [&] {
        if (error)
            *error = why;
        return false;
    };

    struct stat status
    {};
    const bool exists = stat(native.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        why = S_ISDIR(status.st_mode) ? SystemError(EISDIR)
                                      : QStringLiteral("it is not a regular file");
        return failed();
    }

    QByteArray temporary;
    const int file = CreateTemporary(parts, exists ? status.st_mode & 07777 : 0666, temporary);
    if (file < 0) {
        why = SystemError(errno);
        if (exists && RewriteInPlace(native, bytes, why))
            return true;
        return failed();
    }
    // The old file's permissions, not those the creation mask leaves.
    bool done = (!exists || fchmod(file, status.st_mode & 07777) == 0) && WriteAll(file, bytes) &&
                fsync(file) == 0;
    if (!done)
        why = SystemError(errno);
    if (close(file) != 0 && done) {
        done = false;
        why = SystemError(errno);
    }
    if (done && rename(temporary.constData(), native.constData()) != 0) {
        done = false;
        why = SystemError(errno);
    }
    if (!done) {
        unlink(temporary.constData());
        return failed();
    }
    return true;
}
