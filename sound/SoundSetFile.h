// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/DataFile.h"
#include "engine/FileText.h"
#include "engine/SoundSettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// "soundset.dat": a line for each of SoundSettingLines, in their order, each ended by CR LF. Each
// line is taken whole, blanks, commas and quotes included, and is read in its own encoding (see
// FileText): a line the player did not change is written back in it, an edited one in the
// locale's encoding.
namespace SoundSetFile {

inline const QString FileName = QStringLiteral("soundset.dat");

// The encoding each line was read in, in file order; none for a line the file lacks.
using LineEncodings = std::array<std::optional<FileText::Encoding>, SoundSettingLineCount>;

// The settings the bytes hold, line by line; lines the file lacks keep the defaults' values. A
// line may end with CR LF, LF or CR (see FileText::nextLine). The lines are read as in the locale
// given, and the encoding of each goes to encodings, when given.
SoundSettings parse(const QByteArray& bytes, const SoundSettings& defaults,
                    LineEncodings* encodings = nullptr,
                    const FileText::Encoding& locale = FileText::localeEncoding());

// A file's settings as they were read, with the encoding of each line.
struct Contents
{
    SoundSettings settings;
    LineEncodings encodings;
    // Why the file that stood at the path could not be read; empty when it was read or missing.
    QString unreadable;
};

// The lines: each that holds what it held in read in the encoding it was read in, every
// other in the locale's (in UTF-8 when that cannot hold a letter of the line, or its bytes would
// read back as other letters).
QByteArray format(const SoundSettings& settings, const Contents& read = {},
                  const FileText::Encoding& locale = FileText::localeEncoding());

// The settings in the file at path; the defaults when it is missing or cannot be read. A file that
// is there but cannot be read (or is not a regular file) sets error (when given) to why; only a
// regular file is read, and one larger than DataFile::ReadLimit cannot be. The encoding of each
// line goes to encodings, when given; waiting waits for a save of another game to finish.
SoundSettings load(const QString& path, const SoundSettings& defaults, QString* error = nullptr,
                   LineEncodings* encodings = nullptr, const DataFile::Waiting& waiting = {});

// The longest path the sound settings window holds; a longer line is cut to it.
inline constexpr int PathLength = 32767;

// The settings the game plays with when it has read these from the file, as the sound settings
// window takes them: a switch "On" only when the file says exactly "On", "Off" for any other
// text; each path cut to PathLength characters.
SoundSettings toPlay(const SoundSettings& read);

// Replaces the file at path in one step under its lock (see DataFile), waiting for it with
// waiting: on failure the old file stays whole, and error (when given) says why. Its lines are
// written as format() writes them after read. A file that could not be read is never replaced:
// what it holds is not what the settings show. unprotectedFolder (when given) gets the folder
// where the lock could not keep out every game that shares the file, when it could not.
bool save(const QString& path, const SoundSettings& settings, QString* error = nullptr,
          const Contents& read = {}, const DataFile::Waiting& waiting = {},
          QString* unprotectedFolder = nullptr);

} // namespace SoundSetFile
