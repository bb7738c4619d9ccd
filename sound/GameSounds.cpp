// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameSounds.h"

#include <QDir>
#include <QFileInfo>

#include <variant>

namespace GameSounds {

QString folder(const QString& programFolder)
{
    const QDir program(programFolder);
    const QString beside = program.absoluteFilePath(QStringLiteral("sounds"));
    if (QFileInfo(beside).isDir())
        return QDir::cleanPath(beside);
    // `cleanPath` folds the ".." away in the text: a program in /usr/bin gets
    // /usr/share/zorbel2/sounds. Nothing checks here that this folder exists.
    return QDir::cleanPath(program.absoluteFilePath(QStringLiteral("../share/zorbel2/sounds")));
}

SoundSettings defaults(const QString& folder)
{
    const QDir sounds(folder);
    SoundSettings settings{};
    settings.soundOn = false;
    for (const SoundSettingLine& line : SoundSettingLines) {
        // `get_if` gives null for a switch's line, which is passed over: only wave lines get a
        // path, such as ownWave "x" in /s giving /s/x.wav.
        if (const auto* wave = std::get_if<SoundSettingLine::WaveFile>(&line.field)) {
            settings.*(*wave) = sounds.absoluteFilePath(
                QLatin1String(line.ownWave.data(), qsizetype(line.ownWave.size())) +
                QStringLiteral(".wav"));
        }
    }
    return settings;
}

} // namespace GameSounds
