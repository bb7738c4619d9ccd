// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/SoundSettings.h"

#include <QCoreApplication>
#include <QString>

// The game's own wave files: beside the program in the build tree ("sounds" next to it), or in
// the shared data of an installed program ("share/zorbel2/sounds" beside its "bin" folder).
namespace GameSounds {

// The absolute path of the folder that holds them, for a program in programFolder. When neither
// layout holds them, the installed one.
QString folder(const QString& programFolder = QCoreApplication::applicationDirPath());

// The settings of a first run: the switch off, and each event playing its own wave of the game's
// from folder.
SoundSettings defaults(const QString& folder);

} // namespace GameSounds
