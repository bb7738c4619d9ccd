// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of "fame.dat": any bytes must read as a table of ten places for each timed
// length, each a free place or three fields as the file holds them; written again, each entry in
// the encoding of its own line, they make a line of three quoted fields for each place, which read
// back to the same texts (but for a double quote in a field, which is written as an apostrophe).
#include "FuzzInput.h"
#include "fame/FameFile.h"

#include <QList>

namespace {

// The tables with every double quote of a field written as an apostrophe.
FameFile::Tables asWritten(FameFile::Tables tables)
{
    for (FameTable& table : tables)
        for (FameEntry& entry : table)
            for (QString* field : {&entry.name, &entry.operation, &entry.score})
                field->replace(u'"', u'\'');
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FameFile::Contents read;
    read.tables = FameFile::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                                  FileText::localeEncoding(), &read.encodings);
    const FameFile::Tables& tables = read.tables;
    for (const FameTable& table : tables) {
        for (const FameEntry& entry : table) {
            for (const QString* field : {&entry.name, &entry.operation, &entry.score})
                require(!field->contains(u'\r') && !field->contains(u'\n'),
                        "a field holds no line end", *field);
        }
    }

    const QByteArray written = FameFile::format(tables, read);
    const QList<QByteArray> lines = written.split('\n');
    constexpr qsizetype Lines = qsizetype(TimedLengthCount) * FameRanks;
    require(lines.size() == Lines + 1 && lines.back().isEmpty(),
            "a line is written for each place");
    for (qsizetype line = 0; line < Lines; ++line) {
        const QByteArray& text = lines[line];
        require(text.endsWith('\r') && text.count('\r') == 1 && text.count('"') == 6 &&
                    text.startsWith('"') && text.endsWith("\"\r"),
                "each line is three quoted fields ended by CR LF", QString::fromUtf8(text));
    }
    require(FameFile::parse(written) == asWritten(tables), "the written file reads back");
    return 0;
}
