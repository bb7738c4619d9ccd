// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "SoundSettings.h"

#include <QByteArray>
#include <QString>

// "soundset.dat": six lines, each ended by CR LF, in the system's 8-bit encoding: the sound switch
// ("On" or "Off"), then the paths played after a correct answer, after a wrong answer, and at the
// end of a game below 50 percent, from 50 to 99 percent and at 100 percent. Each line is taken
// whole, blanks, commas and quotes included.
namespace SoundSetFile {

inline const QString FileName = QStringLiteral("soundset.dat");

// The settings the bytes hold, line by line; lines the file lacks keep the defaults' values. A
// line may end with LF alone.
SoundSettings Read(const QByteArray& bytes, const SoundSettings& defaults);

QByteArray Write(const SoundSettings& settings);

// The settings in the file at path; the defaults when it cannot be read.
SoundSettings Load(const QString& path, const SoundSettings& defaults);

// Replaces the file at path in one step: on failure the old file stays whole, and error (when
// given) says why.
bool Save(const QString& path, const SoundSettings& settings, QString* error = nullptr);

} // namespace SoundSetFile
