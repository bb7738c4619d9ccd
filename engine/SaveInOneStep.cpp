// SPDX-License-Identifier: GPL-3.0-or-later

#include "SaveInOneStep.h"

#include <QSaveFile>

bool SaveInOneStep(const QString& path, const QByteArray& bytes, QString* error)
{
    // Flushed before the commit: the commit itself does not notice when only the last write
    // fails, as on a full disk, and would put a cut-off file in place. A file that is not
    // committed is discarded.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush() &&
        file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}
