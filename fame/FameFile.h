// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/DataFile.h"
#include "engine/FameTable.h"
#include "engine/FileText.h"

#include <QByteArray>
#include <QString>

// The file "fame.dat": the Hall of Fame tables as lines of three quoted fields ended by CR LF, one
// block of ranks 1 to 10 for each timed length. Each line is written back in the encoding it was
// read in (see FileText).
namespace FameFile {

inline const QString FileName = QStringLiteral("fame.dat");

using Tables = FameTables;

// Every entry the bytes hold, in file order. Any three fields are an entry as they stand, also ones
// the game could not have written (an operation it does not know, a score such as "1,600"), so
// that no one's place is lost.
Tables parse(const QByteArray& bytes,
             const FileText::Encoding& locale = FileText::localeEncoding());

// The lines of the tables, each in its entry's encoding (see FileText::encode). Double quotes in a
// field are written as apostrophes and line breaks as blanks, so that every field reads back as
// one.
QByteArray format(const Tables& tables,
                  const FileText::Encoding& locale = FileText::localeEncoding());

// The tables of a file's contents; free places when it is missing, and also when it could not be
// read, which sets error to why.
Tables tablesOf(const DataFile::Contents& file, QString* error = nullptr);

// The tables a file holds; free places when it is missing, and also when it cannot be read, which
// sets error to why.
Tables load(const QString& path, QString* error = nullptr, const DataFile::Waiting& waiting = {});

// Replaces the file's contents with the tables under its lock (see DataFile); on failure the file
// is left as it was, and error tells why.
bool save(const QString& path, const Tables& tables, QString* error = nullptr,
          const DataFile::Waiting& waiting = {});

} // namespace FameFile
