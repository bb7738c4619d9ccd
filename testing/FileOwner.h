// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// A data file given to an owner with a mode, for tests that a save keeps both.

// Whether this process may give a file to owner: to itself, or to anyone as root.
inline bool mayGiveFilesTo(uid_t owner)
{
    return owner == geteuid() || geteuid() == 0;
}

// Gives the file at path to owner and the group of the same number, sets mode, and returns its
// status then; none when the system refused.
inline std::optional<struct stat> giveFile(const QByteArray& path, uid_t owner, mode_t mode)
{
    struct stat given
    {};
    if ((owner != geteuid() && chown(path.constData(), owner, owner) != 0) ||
        chmod(path.constData(), mode) != 0 || stat(path.constData(), &given) != 0)
        return std::nullopt;
    return given;
}
