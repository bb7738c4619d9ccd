// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FameTable.h"

#include <QByteArray>
#include <QString>

// The file "fame.dat": the three Hall of Fame tables as 30 lines of three quoted fields, ranks 1
// to 10 of the 60-, 120- and 300-second games, each line ended by CR LF, in the system's 8-bit
// encoding. Parse and Format turn bytes into tables and back; Load and Save read and write a file.
namespace FameFile {

struct Tables
{
    FameTable Fame60 = FreeFameTable();
    FameTable Fame120 = FreeFameTable();
    FameTable Fame300 = FreeFameTable();

    bool operator==(const Tables&) const = default;
};

// Every entry the bytes hold, in file order; a place that the bytes leave out, or that does not
// read as an entry of the game, is a free place.
Tables Parse(const QByteArray& bytes);

// The 30 lines of the tables. Each double quote in a field is written as an apostrophe and each
// line break as a blank, so that every field reads back as one.
QByteArray Format(const Tables& tables);

// The tables a file holds; free places when it is missing or cannot be read. A file that is there
// but cannot be read sets error (when given) to why.
Tables Load(const QString& path, QString* error = nullptr);

// Replaces the file's contents with the tables in one step, so that the file holds either its old
// or its new lines whatever happens meanwhile. On failure the file is left as it was, and error
// tells why.
bool Save(const QString& path, const Tables& tables, QString& error);

} // namespace FameFile
