// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameFile.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

namespace FameFile {

namespace {

// Turns the bytes of the file into tables and back. Reading splits each decoded line into fields
// and gathers them by threes into entries, which fill the tables block by block and rank by rank,
// while the encoding of each entry's line is noted beside it. Writing looks each entry up among
// those read to find that encoding again, and quotes its fields so that the splitting gives them
// back whole.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// The fields of one line, in order; a comma that ends a line leaves an empty field after it, but
// not at the end of the file.
QStringList fieldsOf(QStringView line, bool ended)
{
    // A line that is empty or all blanks gives no field at all, so it does not shift the entries
    // after it.
    QStringList fields;
    if (std::all_of(line.begin(), line.end(), isBlank))
        return fields;
    qsizetype at = 0;
    const auto atEnd = [&] { return at >= line.size(); };
    for (;;) {
        while (!atEnd() && isBlank(line[at]))
            ++at;
        // Reached only after a comma, since a blank line has returned above: "a," gives "a" and an
        // empty field when the line is ended, and "a" alone when it is not.
        if (atEnd()) {
            if (ended)
                fields << QString();
            return fields;
        }
        // Commas between quotes belong to the field, so "1,600" in quotes stays one field. Without
        // a closing quote the field runs to the end of the line, and whatever stands between the
        // closing quote and the next comma is dropped.
        if (line[at] == u'"') {
            const qsizetype begin = ++at;
            while (!atEnd() && line[at] != u'"')
                ++at;
            fields << line.mid(begin, at - begin).toString();
            while (!atEnd() && line[at] != u',')
                ++at;
        } else {
            const qsizetype begin = at;
            while (!atEnd() && line[at] != u',')
                ++at;
            fields << line.mid(begin, at - begin).trimmed().toString();
        }
        if (atEnd())
            return fields;
        ++at;
    }
}

QString quoted(QString field)
{
    field.replace(u'"', u'\'');
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    return u'"' + field + u'"';
}

} // namespace

Tables parse(const QByteArray& bytes, const FileText::Encoding& locale, Encodings* encodings)
{
    // The entries in file order, each three fields, which may stand on more than one line.
    Tables tables;
    // Cleared first, so that places the file does not fill have no encoding left from an earlier
    // read.
    if (encodings)
        *encodings = {};
    std::size_t block = 0;
    std::size_t rank = 0;
    QStringList fields;
    std::optional<FileText::Encoding> readIn;
    FileText::LineDecoder decoder(locale);
    qsizetype at = 0;
    while (const std::optional<FileText::Line> line = FileText::nextLine(bytes, at)) {
        const FileText::Decoded decoded = decoder.decode(line->bytes);
        for (const QString& field : fieldsOf(decoded.text, line->ended)) {
            // An entry spread over several lines takes the encoding of the line its first field
            // stands on.
            if (fields.isEmpty())
                readIn = decoded.encoding;
            fields << field;
            if (fields.size() < 3)
                continue;
            tables[TimedLengths[block]][rank] = {fields[0], fields[1], fields[2]};
            if (encodings)
                (*encodings)[block][rank] = readIn;
            fields.clear();
            // With 10 ranks, the eleventh entry becomes rank 1 of the second table. Entries after
            // the last table are ignored, and one or two fields left over at the end are dropped.
            if (++rank == FameRanks) {
                if (++block == TimedLengthCount)
                    return tables;
                rank = 0;
            }
        }
    }
    return tables;
}

QByteArray format(const Tables& tables, const Contents& read, const FileText::Encoding& locale)
{
    QByteArray bytes;
    for (std::size_t block = 0; block < TimedLengthCount; ++block) {
        const FameTable& readTable = read.tables[TimedLengths[block]];
        const auto& readIn = read.encodings[block];
        // Each line read is taken by one entry at most, the first in rank order that equals it,
        // so that equal entries keep their own lines' encodings in their order.
        std::array<bool, FameRanks> taken{};
        for (const FameEntry& entry : tables[TimedLengths[block]]) {
            const FileText::Encoding* encoding = &locale;
            for (std::size_t rank = 0; rank < FameRanks; ++rank) {
                // A place that no line filled has no encoding and is passed over. When a new entry
                // goes in at rank 1, the old rank 1 is now second, but still finds its line at
                // index 0 of the tables read.
                if (!taken[rank] && readIn[rank] && readTable[rank] == entry) {
                    taken[rank] = true;
                    encoding = &*readIn[rank];
                    break;
                }
            }
            const QString line =
                quoted(entry.name) + u',' + quoted(entry.operation) + u',' + quoted(entry.score);
            bytes += FileText::encode(line, *encoding, locale) + "\r\n";
        }
    }
    return bytes;
}

Tables load(const QString& path, QString* error, const DataFile::Waiting& waiting,
            Encodings* encodings)
{
    return tablesOf(DataFile::read(path, waiting), error, encodings);
}

Tables tablesOf(const DataFile::Contents& file, QString* error, Encodings* encodings)
{
    // The error is written on failure only, so a caller that reuses its string has to empty it
    // beforehand.
    if (!file.error.isEmpty()) {
        if (error)
            *error = file.error;
        if (encodings)
            *encodings = {};
        return {};
    }
    return parse(file.bytes, FileText::localeEncoding(), encodings);
}

bool save(const QString& path, const Tables& tables, QString* error,
          const DataFile::Waiting& waiting)
{
    // Formatted without the tables read, no entry finds an earlier line, and so all are written in
    // the locale's encoding.
    return DataFile::save(path, format(tables), error, waiting);
}

} // namespace FameFile
