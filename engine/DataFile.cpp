// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFile {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

Contents Read(const QString& path)
{
    Contents contents;
    const QByteArray native = QFile::encodeName(path);
    const int file = open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        contents.exists = errno != ENOENT && errno != ENOTDIR;
        if (contents.exists)
            contents.error = SystemError(errno);
        return contents;
    }
    contents.exists = true;
    struct stat status
    {};
    if (fstat(file, &status) != 0) {
        contents.error = SystemError(errno);
    } else if (!S_ISREG(status.st_mode)) {
        contents.error = S_ISDIR(status.st_mode) ? SystemError(EISDIR)
                                                 : QStringLiteral("it is not a regular file");
    } else {
        fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
        contents.bytes.resize(qMax<qsizetype>(0, qsizetype(status.st_size)));
        qsizetype got = 0;
        for (;;) {
            if (got == contents.bytes.size())
                contents.bytes.resize(got + 65536);
            const ssize_t part =
                read(file, contents.bytes.data() + got, std::size_t(contents.bytes.size() - got));
            if (part < 0 && errno == EINTR)
                continue;
            if (part < 0) {
                contents.error = SystemError(errno);
                break;
            }
            if (part == 0)
                break;
            got += part;
        }
        contents.bytes.resize(got);
        if (!contents.error.isEmpty())
            contents.bytes.clear();
    }
    close(file);
    return contents;
}

} // namespace DataFile
