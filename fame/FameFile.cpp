// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameFile.h"

#include "DataFile.h"
#include "SaveInOneStep.h"

#include <optional>

namespace FameFile {

namespace {

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool IsLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool IsDelimiter(QChar c)
{
    return c == u',' || IsLineEnd(c);
}

// Passes over the comma or the line end (CR LF, LF or CR) at position at, if any.
void SkipDelimiter(QStringView text, qsizetype& at)
{
    if (at >= text.size())
        return;
    const bool carriageReturn = text[at++] == u'\r';
    if (carriageReturn && at < text.size() && text[at] == u'\n')
        ++at;
}

// The field that starts at position at, which is left after the field's comma or line end;
// nothing at the end of the text. A quoted field runs up to its closing quote, or up to the line
// end when that quote is missing, and the rest up to the comma or line end is passed over; an
// unquoted field runs up to the comma or line end, without blanks at either end. Blank lines
// between lines of fields are passed over.
std::optional<QString> NextField(QStringView text, qsizetype& at)
{
    const auto atEnd = [&] { return at >= text.size(); };
    const bool lineStart = at == 0 || IsLineEnd(text[at - 1]);
    for (;;) {
        while (!atEnd() && IsBlank(text[at]))
            ++at;
        if (!lineStart || atEnd() || !IsLineEnd(text[at]))
            break;
        SkipDelimiter(text, at);
    }
    if (atEnd())
        return std::nullopt;

    QString field;
    if (text[at] == u'"') {
        const qsizetype begin = ++at;
        while (!atEnd() && text[at] != u'"' && !IsLineEnd(text[at]))
            ++at;
        field = text.mid(begin, at - begin).toString();
        while (!atEnd() && !IsDelimiter(text[at]))
            ++at;
    } else {
        const qsizetype begin = at;
        while (!atEnd() && !IsDelimiter(text[at]))
            ++at;
        field = text.mid(begin, at - begin).trimmed().toString();
    }
    SkipDelimiter(text, at);
    return field;
}

QString Quoted(QString field)
{
    field.replace(u'"', u'\'');
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    return u'"' + field + u'"';
}

} // namespace

Tables Parse(const QByteArray& bytes, FileText::Encoding* encoding)
{
    FileText::Decoded decoded = FileText::Decode(bytes);
    if (encoding)
        *encoding = decoded.encoding;
    const QString text = std::move(decoded.text);
    Tables tables;
    qsizetype at = 0;
    for (FameTable* table : {&tables.Fame60, &tables.Fame120, &tables.Fame300}) {
        for (FameEntry& place : *table) {
            const std::optional<QString> name = NextField(text, at);
            const std::optional<QString> operation = NextField(text, at);
            const std::optional<QString> score = NextField(text, at);
            if (!score)
                return tables;
            place = {*name, *operation, *score};
        }
    }
    return tables;
}

QByteArray Format(const Tables& tables, const FileText::Encoding& encoding)
{
    QString text;
    for (const FameTable* table : {&tables.Fame60, &tables.Fame120, &tables.Fame300}) {
        for (const FameEntry& entry : *table)
            text += Quoted(entry.name) + u',' + Quoted(entry.operation) + u',' +
                    Quoted(entry.score) + QStringLiteral("\r\n");
    }
    return FileText::Encode(text, encoding);
}

Tables Load(const QString& path, QString* error, FileText::Encoding* encoding)
{
    const DataFile::Contents file = DataFile::Read(path);
    if (!file.error.isEmpty()) {
        if (error)
            *error = file.error;
        if (encoding)
            *encoding = FileText::LocaleEncoding();
        return {};
    }
    return Parse(file.bytes, encoding);
}

bool Save(const QString& path, const Tables& tables, QString& error,
          const FileText::Encoding& encoding)
{
    return SaveInOneStep(path, Format(tables, encoding), &error);
}

} // namespace FameFile
