// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FileText.h"
#include "SoundSettings.h"

#include <QByteArray>
#include <QString>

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

// The settings in the file at path; the defaults when it cannot be read. Only a regular file is
// read, and no more of it than DataFile::ReadLimit.
SoundSettings load(const QString& path, const SoundSettings& defaults,
                   FileText::Encoding* encoding = nullptr);

// Replaces the file at path in one step, while no other game saves into its folder: on failure
// the old file stays whole, and error (when given) says why.
bool save(const QString& path, const SoundSettings& settings, QString* error = nullptr,
          const FileText::Encoding& encoding = FileText::localeEncoding());

} // namespace SoundSetFile
