// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameSounds.h"

#include <QDir>
#include <QFileInfo>

namespace GameSounds {

QString folder(const QString& programFolder)
{
    const QDir program(programFolder);
    const QString beside = program.absoluteFilePath(QStringLiteral("sounds"));
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    return QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/zorbel2/sounds")));
}

SoundSettings defaults(const QString& folder)
{
    const QDir sounds(folder);
    const auto wave = [&sounds](const char* name) {
        return sounds.absoluteFilePath(QLatin1String(name) + QStringLiteral(".wav"));
    };
    return {.soundOn = false,
            .correctSound = wave("correct"),
            .wrongSound = wave("incorrect"),
            .badSound = wave("bad"),
            .okSound = wave("ok"),
            .sound100 = wave("perfect")};
}

} // namespace GameSounds
