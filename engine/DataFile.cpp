// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataFile.h"
#include "RewriteJournal.h"
#include "SystemCalls.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace DataFile {

namespace {

using SystemCalls::notARegularFile;
using SystemCalls::systemError;

// The folder part of a path's bytes: "." for a bare file name.
QByteArray folderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    if (slash == 0)
        return QByteArrayLiteral("/");
    return path.left(slash);
}

// Only part of a larger file could be read, and a save of that part would lose the rest.
QString tooLarge()
{
    return QStringLiteral("it is larger than %1 MiB, more than the game ever writes")
        .arg(ReadLimit / (1024 * 1024));
}

// The file a save of path replaces, as saveInOneStep follows a link, so two links to one file take
// one lock.
QByteArray replacedFile(const QByteArray& path)
{
    struct stat link
    {};
    if (lstat(path.constData(), &link) != 0 || !S_ISLNK(link.st_mode))
        return path;
    char* target = realpath(path.constData(), nullptr);
    if (!target)
        return path;
    const QByteArray resolved(target);
    std::free(target);
    return resolved;
}

// The data file, locked where its folder cannot be opened; it is opened without waiting so that a
// named pipe in its place cannot stop the game. A missing file is made empty, which a game reads as
// missing, but never at the end of a link to nothing.
int openFileToLock(const QByteArray& file, QString& why)
{
    constexpr int Reading = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    int locked = open(file.constData(), Reading);
    if (locked < 0 && errno == ENOENT) {
        locked = open(file.constData(), Reading | O_CREAT | O_EXCL, 0666);
        if (locked < 0 && errno == EEXIST)
            locked = open(file.constData(), Reading);
    }
    if (locked < 0) {
        why = systemError(errno);
        return -1;
    }
    struct stat status
    {};
    if (fstat(locked, &status) != 0 || !S_ISREG(status.st_mode)) {
        why = notARegularFile(status);
        close(locked);
        return -1;
    }
    return locked;
}

// A save replaces the file under its name, so a lock taken on the file it replaced guards nothing.
bool stillNamed(const QByteArray& file, int locked)
{
    struct stat named
    {};
    struct stat held
    {};
    return stat(file.constData(), &named) == 0 && fstat(locked, &held) == 0 &&
           named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

QString secondsOf(std::chrono::milliseconds wait)
{
    const qint64 seconds = std::chrono::duration_cast<std::chrono::seconds>(wait).count();
    if (std::chrono::milliseconds(std::chrono::seconds(seconds)) == wait)
        return QString::number(seconds);
    return QString::number(double(wait.count()) / 1000.0);
}

} // namespace

Contents contentsOf(const QString& path)
{
    Contents contents;
    const QByteArray native = QFile::encodeName(path);
    // Opening a device can do more than reading it, so what is not a regular file is not opened;
    // what is opened is looked at again below, as the path may have changed meanwhile.
    struct stat named
    {};
    if (stat(native.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        contents.exists = true;
        contents.error = notARegularFile(named);
        return contents;
    }
    const int file = open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        contents.exists = errno != ENOENT && errno != ENOTDIR;
        if (contents.exists)
            contents.error = systemError(errno);
        return contents;
    }
    contents.exists = true;
    // No rewrite in place changes the file while it is read.
    const RewriteJournal::ReadLock reading;
    struct stat status
    {};
    if (fstat(file, &status) != 0) {
        contents.error = systemError(errno);
    } else if (!S_ISREG(status.st_mode)) {
        contents.error = notARegularFile(status);
    } else if (status.st_size > ReadLimit) {
        contents.error = tooLarge();
    } else if (std::optional<QByteArray> kept =
                   RewriteJournal::bytesBeforeRewrite(native, file, status)) {
        // Another game is rewriting the file in place, or left it half-written: its old bytes.
        if (kept->size() > ReadLimit)
            contents.error = tooLarge();
        else
            contents.bytes = std::move(*kept);
    } else {
        fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
        // One byte past the bound is read so that a file that grew meanwhile is seen to be too
        // large.
        const qsizetype size = qBound<qsizetype>(0, qsizetype(status.st_size), ReadLimit + 1);
        contents.bytes.resize(size);
        qsizetype got = 0;
        while (got <= ReadLimit) {
            if (got == contents.bytes.size())
                contents.bytes.resize(qMin(ReadLimit + 1, got + 65536));
            const ssize_t part =
                read(file, contents.bytes.data() + got, std::size_t(contents.bytes.size() - got));
            if (part < 0 && errno == EINTR)
                continue;
            if (part < 0) {
                contents.error = systemError(errno);
                break;
            }
            if (part == 0)
                break;
            got += part;
        }
        if (got > ReadLimit)
            contents.error = tooLarge();
        contents.bytes.resize(got);
        if (!contents.error.isEmpty())
            contents.bytes.clear();
    }
    close(file);
    return contents;
}

SaveLock::SaveLock(const QString& path, const std::function<void()>& whileWaiting,
                   std::chrono::milliseconds longestWait)
{
    using namespace std::chrono_literals;
    const QByteArray file = replacedFile(QFile::encodeName(path));
    const auto giveUp = std::chrono::steady_clock::now() + longestWait;
    bool lockingFile = false;
    for (;;) {
        // The folder is locked, as a save replaces the file; the file itself where the folder may
        // be written but not listed.
        if (m_locked < 0 && !lockingFile) {
            m_locked = open(folderOf(file).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            lockingFile = m_locked < 0 && errno == EACCES;
            if (m_locked < 0 && !lockingFile) {
                m_error = systemError(errno);
                return;
            }
        }
        if (m_locked < 0 && (m_locked = openFileToLock(file, m_error)) < 0)
            return;
        if (flock(m_locked, LOCK_EX | LOCK_NB) == 0) {
            if (!lockingFile || stillNamed(file, m_locked))
                return;
            // The file was replaced while this waited: the lock is taken again on the new one.
            close(m_locked);
            m_locked = -1;
            continue;
        }
        if (errno == ENOLCK || errno == EOPNOTSUPP) {
            m_unprotected = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            m_error = systemError(errno);
            return;
        }
        if (std::chrono::steady_clock::now() > giveUp) {
            m_error = QStringLiteral("%1 stayed locked by another program or game for %2 seconds")
                          .arg(lockingFile ? QStringLiteral("the file")
                                           : QStringLiteral("the folder it is saved in"),
                               secondsOf(longestWait));
            return;
        }
        if (whileWaiting)
            whileWaiting();
        std::this_thread::sleep_for(5ms);
    }
}

SaveLock::~SaveLock()
{
    if (m_locked >= 0)
        close(m_locked);
}

} // namespace DataFile
