// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes in one step: the file holds either all of its old bytes or
// all of the new ones, whatever happens meanwhile (a full disk, a crash, a kill). False when the
// new bytes could not be put in place; error (when given) then says why. Only a regular file is
// replaced: anything else at the path (a folder, a named pipe, a device) is left as it is.
//
// In a folder where no new file can be made, the file itself is rewritten in place when it may be
// written.
bool SaveInOneStep(const QString& path, const QByteArray& bytes, QString* error = nullptr);
