// SPDX-License-Identifier: GPL-3.0-or-later

#include "SystemCalls.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace SystemCalls {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notARegularFile(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? systemError(EISDIR)
                                   : QStringLiteral("it is not a regular file");
}

bool writeAll(int file, const QByteArray& bytes, off_t at)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t part =
            pwrite(file, bytes.constData() + done, std::size_t(bytes.size() - done), at + done);
        // An interrupted call wrote nothing, so done stays as it was and the same range is tried
        // again.
        if (part < 0 && errno == EINTR)
            continue;
        // Zero counts as a failure too, since the loop could otherwise repeat the same request
        // forever.
        if (part <= 0)
            return false;
        // pwrite may take only a part: 4 of 10 bytes leaves 6, written from at + 4.
        done += part;
    }
    return true;
}

} // namespace SystemCalls
