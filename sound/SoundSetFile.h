// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/DataFile.h"
#include "engine/FileText.h"
#include "engine/SoundSettings.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

// "soundset.dat": six lines, each ended by CR LF, in the locale's encoding or the one the file was
// read in (see FileText): the sound switch
// ("On" or "Off"), then the paths played after a correct answer, after a wrong answer, and at the
// end of a game below 50 percent, from 50 to 99 percent and at 100 percent. Each line is taken
// whole, blanks, commas and quotes included.
namespace SoundSetFile {

inline const QString FileName = QStringLiteral("soundset.dat");

// The settings the bytes hold, line by line; lines the file lacks keep the defaults' values. A
// line may end with CR LF, LF or CR. The encoding the bytes were read in goes to encoding, when
// given.
SoundSettings parse(const QByteArray& bytes, const SoundSettings& defaults,
                    FileText::Encoding* encoding = nullptr);

// The six lines in the encoding (in UTF-8 when it cannot hold a letter of theirs).
QByteArray format(const SoundSettings& settings,
                  const FileText::Encoding& encoding = FileText::localeEncoding());

// The settings in the file at path; the defaults when it is missing or cannot be read. A file that
// is there but cannot be read (or is not a regular file) sets error (when given) to why; only a
// regular file is read, and no more of it than DataFile::ReadLimit. The encoding it was read in
// goes to encoding, when given.
SoundSettings load(const QString& path, const SoundSettings& defaults, QString* error = nullptr,
                   FileText::Encoding* encoding = nullptr);

// A file's settings as they were read, with the encoding they are written back in.
struct Contents
{
    SoundSettings settings;
    FileText::Encoding encoding;
};

// The longest path the sound settings window holds; a longer line is cut to it.
inline constexpr int PathLength = 32767;

// The settings the game plays with when it has read these from the file, as the sound settings
// window takes them: the switch "On" only when the file says exactly "On", "Off" for any other
// text; each path cut to PathLength characters.
SoundSettings toPlay(const SoundSettings& read);

// How a save waits for the file's lock: whileWaiting runs between tries.
struct SaveWaiting
{
    std::function<void()> whileWaiting;
    std::chrono::milliseconds longestWait = DataFile::SaveLock::LongestWait;
};

// Replaces the file at path in one step, while no other game saves it: on failure the old file
// stays whole, and error (when given) says why. unprotected (when given) tells whether it was
// saved without a lock, on a filesystem that has none.
bool save(const QString& path, const SoundSettings& settings, QString* error = nullptr,
          const FileText::Encoding& encoding = FileText::localeEncoding(),
          const SaveWaiting& waiting = {}, bool* unprotected = nullptr);

} // namespace SoundSetFile
