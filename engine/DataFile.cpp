// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataFile.h"
#include "RewriteJournal.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace DataFile {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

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

// Why a file over the bound is not read: only part of it could be, and a save of that part would
// lose the rest.
QString tooLarge()
{
    return QStringLiteral("it is larger than %1 MiB, more than the game ever writes")
        .arg(ReadLimit / (1024 * 1024));
}

} // namespace

Contents contentsOf(const QString& path)
{
    Contents contents;
    const QByteArray native = QFile::encodeName(path);
    // What is not a regular file is not even opened (opening a device can do more than reading);
    // what was opened is looked at again below, in case the path changed meanwhile.
    struct stat named
    {};
    if (stat(native.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
        contents.exists = true;
        contents.error = S_ISDIR(named.st_mode) ? systemError(EISDIR)
                                                : QStringLiteral("it is not a regular file");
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
        contents.error = S_ISDIR(status.st_mode) ? systemError(EISDIR)
                                                 : QStringLiteral("it is not a regular file");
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
        // One byte past the bound is read, so that a file that grew since it was looked at is
        // seen to be too large as well.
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

FolderLock::FolderLock(const QString& path, std::chrono::milliseconds longestWait)
{
    using namespace std::chrono_literals;
    const QByteArray folder = folderOf(QFile::encodeName(path));
    m_folder = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folder < 0)
        return;
    const auto giveUp = std::chrono::steady_clock::now() + longestWait;
    while (flock(m_folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;
        if (std::chrono::steady_clock::now() > giveUp) {
            m_error = QStringLiteral("another game kept the folder busy");
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
}

FolderLock::~FolderLock()
{
    if (m_folder >= 0)
        close(m_folder);
}

} // namespace DataFile
