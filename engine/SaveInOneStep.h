// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes in one step: the file holds either all of its old bytes or
// all of the new ones, whatever happens meanwhile (a full disk, a crash, a kill). False when the
// new bytes could not be put in place; error (when given) then says why. Only a regular file is
// replaced: anything else at the path (a folder, a named pipe, a device) is left as it is, and so
// is a file that this user may not write (made read-only). Nor are more bytes written than
// DataFile::ReadLimit, which the game would not read back whole.
//
// The new bytes go into a hidden temporary file beside it, ".name.zorbel2-save-XXXXXX" (six random
// letters and digits), which is synced and then takes the file's place with the old file's owner,
// group and permissions, as far as this user may give them. Such files that an earlier save left
// behind (when the game was killed between the two steps) are removed first: only names of exactly
// this form, regular files of this user, more than a minute old. Every other file is left alone,
// the temporary files of older versions of the game ("name.XXXXXX") included.
//
// In a folder where no new file can be made, the file itself is rewritten in place when it may be
// written, with a copy of its old bytes kept meanwhile (see RewriteJournal), and synced before the
// save reports success; when that copy cannot be made, the file is not saved.
bool saveInOneStep(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether a file name has the form of the temporary files that SaveInOneStep makes for the file
// named base: a full stop, base, ".zorbel2-save-" and six letters (A to Z, a to z) and digits.
bool isTemporaryFileOf(const QByteArray& name, const QByteArray& base);
