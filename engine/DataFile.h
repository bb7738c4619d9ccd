// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Reading the game's data files.
namespace DataFile {

struct Contents
{
    QByteArray bytes;
    // Whether something stands at the path.
    bool exists = false;
    // Why what stands at the path could not be read; empty when it was read or is missing.
    QString error;
};

// The bytes of the regular file at path. Only a regular file is read: a folder,
// a named pipe or a device in its place reads as a file that cannot be read, and is opened
// without waiting, so that a pipe without a writer cannot stop the game.
Contents Read(const QString& path);

} // namespace DataFile
