// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

// What the data file modules share of the system calls they read and write files with.
namespace SystemCalls {

// The system's words for an error number.
QString systemError(int error);

// Why something that is not a regular file (status is what stat gave of it) is not read or
// replaced.
QString notARegularFile(const struct stat& status);

// Writes all of bytes into the open file from offset at on, going on after interruptions; false
// with errno set when the system refused a part.
bool writeAll(int file, const QByteArray& bytes, off_t at = 0);

} // namespace SystemCalls
