// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at path with bytes so that it holds either all of its old bytes or all of the
// new ones, whatever happens meanwhile (a full disk, a crash, a kill); false, with the reason in
// error, when it could not. Anything but a regular file this user may write is left as it is. In
// a folder where no new file can be made, the file is rewritten in place, with a copy of its old
// bytes kept meanwhile (see RewriteJournal).
bool saveInOneStep(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Whether name has the form of the temporary files saveInOneStep makes for the file named base,
// so that only those are ever removed as leftovers.
bool isTemporaryFileOf(const QByteArray& name, const QByteArray& base);
