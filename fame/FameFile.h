// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/FameTable.h"
#include "engine/FileText.h"

#include <QByteArray>
#include <QString>

// The file "fame.dat": the Hall of Fame tables as lines of three quoted fields, one block of ranks
// 1 to 10 for each timed length in the order of the lengths' blocks, each line ended by CR LF.
// Each line is read in its own encoding (see FileText), which the entry read from it keeps and is
// written back in; an entry the game made is written in the locale's encoding. parse() and
// format() turn bytes into tables and back; load() and save() read and write a file.
namespace FameFile {

inline const QString FileName = QStringLiteral("fame.dat");

using Tables = FameTables;

// Every entry the bytes hold, in file order: any three fields are an entry, as they stand, also
// when the game could not have written them (an operation it does not know, a score such as
// "1,600"), so that no one's place is lost. Only the places that the bytes leave out are free.
// Lines end with CR LF, LF or CR (see FileText::nextLine), and are read as in the locale given.
Tables parse(const QByteArray& bytes,
             const FileText::Encoding& locale = FileText::localeEncoding());

// The lines of the tables, ten for each timed length, each in the encoding its entry was read in,
// or in the locale's for an entry the game made (in UTF-8 when that cannot hold a letter of its
// line, or its bytes would read back as other letters). Each double quote in a field is written
// as an apostrophe and each line break as a blank, so that every field reads back as one.
QByteArray format(const Tables& tables,
                  const FileText::Encoding& locale = FileText::localeEncoding());

// The tables a file holds; free places when it is missing or cannot be read. A file that is there
// but cannot be read (or is not a regular file) sets error (when given) to why; only a regular file
// is read, and one larger than DataFile::ReadLimit cannot be.
Tables load(const QString& path, QString* error = nullptr);

// Replaces the file's contents with the tables in one step, so that the file holds either its old
// or its new lines whatever happens meanwhile. On failure the file is left as it was, and error
// (when given) tells why.
bool save(const QString& path, const Tables& tables, QString* error = nullptr);

} // namespace FameFile
