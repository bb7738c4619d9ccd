// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes in one step: the file holds either all of its old bytes or
// all of the new ones, whatever happens meanwhile (a full disk, a crash, a kill). False when the
// new bytes could not be put in place; error (when given) then says why. Only a regular file is
// replaced: anything else at the path (a folder, a named pipe, a device) is left as it is.
//
// The new bytes go into a temporary file beside it, "name.XXXXXX", which then takes the file's
// place. Such files that an earlier save left behind (when the game was killed between the two
// steps) are removed first, once they are more than a minute old.
//
// In a folder where no new file can be made, the file itself is rewritten in place when it may be
// written, with a copy of its old bytes kept meanwhile (see RewriteJournal); when that copy cannot
// be made, the file is not saved.
bool saveInOneStep(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether a file name is one of the temporary files that SaveInOneStep makes for the file named
// base: base, a full stop, and six letters and digits that mix capitals and small letters and are
// not a capitalised word, so that names people give their copies ("fame.dat.backup",
// "fame.dat.Before", "fame.dat.202401") never are.
bool isTemporaryFileOf(const QByteArray& name, const QByteArray& base);
