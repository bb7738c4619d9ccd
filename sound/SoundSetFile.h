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
// FileText): a line the player did not change is written back as it was, an edited one in the
// locale's encoding. The switch is on only when its line holds exactly "On", and is written as
// "On" or "Off".
namespace SoundSetFile {

inline const QString FileName = QStringLiteral("soundset.dat");

// A line of the file as it was read: its whole text, also a switch's that reads neither "On" nor
// "Off", and the encoding it was read in.
struct LineRead
{
    QString text;
    FileText::Encoding encoding;
};

// Each line as it was read, in file order; none for a line the file lacks.
using LinesRead = std::array<std::optional<LineRead>, SoundSettingLineCount>;

// The settings the bytes hold, line by line; lines the file lacks keep the defaults' values. A
// line may end with CR LF, LF or CR (see FileText::nextLine). The lines are read as in the locale
// given, and each goes to lines as it was read, when given.
SoundSettings parse(const QByteArray& bytes, const SoundSettings& defaults,
                    LinesRead* lines = nullptr,
                    const FileText::Encoding& locale = FileText::localeEncoding());

// A file's settings as they were read, with each line as it was read.
struct Contents
{
    SoundSettings settings;
    LinesRead lines;
    // Why the file that stood at the path could not be read; empty when it was read or missing.
    QString unreadable;
};

// The lines: each that holds what it held in read as it was read, a switch's line as long as the
// switch reads as it did, and every other in the locale's encoding (in UTF-8 when that cannot hold
// a letter of the line, or its bytes would read back as other letters).
QByteArray format(const SoundSettings& settings, const Contents& read = {},
                  const FileText::Encoding& locale = FileText::localeEncoding());

// The settings in the file at path; the defaults when it is missing or cannot be read. A file that
// is there but cannot be read (or is not a regular file) sets error (when given) to why; only a
// regular file is read, and one larger than DataFile::ReadLimit cannot be. Each line goes to lines
// as it was read, when given; waiting waits for a save of another game to finish.
SoundSettings load(const QString& path, const SoundSettings& defaults, QString* error = nullptr,
                   LinesRead* lines = nullptr, const DataFile::Waiting& waiting = {});

// The longest path the sound settings window holds; a longer line is cut to it.
inline constexpr int PathLength = 32767;

// The settings the game plays with when it has read these from the file, as the sound settings
// window takes them: each path cut to PathLength characters.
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
