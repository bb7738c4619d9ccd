// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/DataFile.h"
#include "engine/FameTable.h"
#include "engine/FileText.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The file "fame.dat": the Hall of Fame tables as lines of three quoted fields ended by CR LF, one
// block of ranks 1 to 10 for each timed length. Each line is written back in the encoding it was
// read in (see FileText).
namespace FameFile {

inline const QString FileName = QStringLiteral("fame.dat");

using Tables = FameTables;

// The encoding of each entry's line, by its place: a table for each block of the file, in the
// blocks' order, a rank in each; none for a place that no line of the file filled.
using Encodings =
    std::array<std::array<std::optional<FileText::Encoding>, FameRanks>, TimedLengthCount>;

// A file's tables as they were read, with the encoding of each entry's line.
struct Contents
{
    Tables tables;
    Encodings encodings;
};

// Every entry the bytes hold, in file order. Any three fields are an entry as they stand, also ones
// the game could not have written (an operation it does not know, a score such as "1,600"), so
// that no one's place is lost. The encoding of each entry's line goes to encodings, when given.
Tables parse(const QByteArray& bytes, const FileText::Encoding& locale = FileText::localeEncoding(),
             Encodings* encodings = nullptr);

// The lines of the tables (see FileText::encode): each entry that read holds in the same table
// in the encoding of its line there, every other in the locale's. An entry keeps its encoding
// wherever it moved in its table, as the entries below a new one move down a rank. Double quotes
// in a field are written as apostrophes and line breaks as blanks, so that every field reads back
// as one.
QByteArray format(const Tables& tables, const Contents& read = {},
                  const FileText::Encoding& locale = FileText::localeEncoding());

// The tables of a file's contents; free places when it is missing, and also when it could not be
// read, which sets error to why. The encoding of each entry's line goes to encodings, when given.
Tables tablesOf(const DataFile::Contents& file, QString* error = nullptr,
                Encodings* encodings = nullptr);

// The tables a file holds; free places when it is missing, and also when it cannot be read, which
// sets error to why. The encoding of each entry's line goes to encodings, when given.
Tables load(const QString& path, QString* error = nullptr, const DataFile::Waiting& waiting = {},
            Encodings* encodings = nullptr);

// Replaces the file's contents with the tables under its lock (see DataFile), each entry in the
// locale's encoding; on failure the file is left as it was, and error tells why.
bool save(const QString& path, const Tables& tables, QString* error = nullptr,
          const DataFile::Waiting& waiting = {});

} // namespace FameFile
