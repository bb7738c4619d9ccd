// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of "fame.dat": any bytes must read as the three tables of ten places, each a
// free place or an entry the game could have written; written again they make 30 lines of three
// quoted fields, which read back to the same texts (but for a double quote in a name, which is
// written as an apostrophe).
#include "FameFile.h"
#include "FuzzInput.h"

#include "Operation.h"
#include <QList>

#include "Conversions.h"

#include <algorithm>

namespace {

bool IsOperationName(const QString& text)
{
    return std::any_of(std::begin(AllOperations), std::end(AllOperations),
                       [&](Operation operation) { return OperationName(operation) == text; });
}

// The tables with every double quote of a name written as an apostrophe.
FameFile::Tables AsWritten(FameFile::Tables tables)
{
    for (FameTable* table : {&tables.Fame60, &tables.Fame120, &tables.Fame300})
        for (FameEntry& entry : *table)
            entry.name.replace(u'"', u'\'');
    return tables;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FameFile::Tables tables =
        FameFile::Parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString none = QStringLiteral("None");
    for (const FameTable* table : {&tables.Fame60, &tables.Fame120, &tables.Fame300}) {
        for (const FameEntry& entry : *table) {
            Require(entry.operation == none || IsOperationName(entry.operation),
                    "an entry names an operation of the game", entry.operation);
            Require(entry.score == none || Conversions::StrictNumber(entry.score).has_value(),
                    "an entry's score is a number", entry.score);
        }
    }

    const QByteArray written = FameFile::Format(tables);
    const QList<QByteArray> lines = written.split('\n');
    Require(lines.size() == 31 && lines.back().isEmpty(), "30 lines are written");
    for (qsizetype line = 0; line < 30; ++line) {
        const QByteArray& text = lines[line];
        Require(text.endsWith('\r') && text.count('\r') == 1 && text.count('"') == 6 &&
                    text.startsWith('"') && text.endsWith("\"\r"),
                "each line is three quoted fields ended by CR LF", QString::fromUtf8(text));
    }
    Require(FameFile::Parse(written) == AsWritten(tables), "the written file reads back");
    return 0;
}
