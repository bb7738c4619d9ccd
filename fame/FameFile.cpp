// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameFile.h"

#include "engine/DataFile.h"
#include "engine/SaveInOneStep.h"

#include <optional>

namespace FameFile {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isDelimiter(QChar c)
{
    return c == u',' || isLineEnd(c);
}

// Passes over the comma or the line end (CR LF, LF or CR) at position at, if any.
void skipDelimiter(QStringView text, qsizetype& at)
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
std::optional<QString> nextField(QStringView text, qsizetype& at)
{
    const auto atEnd = [&] { return at >= text.size(); };
    const bool lineStart = at == 0 || isLineEnd(text[at - 1]);
    for (;;) {
        while (!atEnd() && isBlank(text[at]))
            ++at;
        if (!lineStart || atEnd() || !isLineEnd(text[at]))
            break;
        skipDelimiter(text, at);
    }
    if (atEnd())
        return std::nullopt;

    QString field;
    if (text[at] == u'"') {
        const qsizetype begin = ++at;
        while (!atEnd() && text[at] != u'"' && !isLineEnd(text[at]))
            ++at;
        field = text.mid(begin, at - begin).toString();
        while (!atEnd() && !isDelimiter(text[at]))
            ++at;
    } else {
        const qsizetype begin = at;
        while (!atEnd() && !isDelimiter(text[at]))
            ++at;
        field = text.mid(begin, at - begin).trimmed().toString();
    }
    skipDelimiter(text, at);
    return field;
}

QString quoted(QString field)
{
    field.replace(u'"', u'\'');
    field.replace(u'\r', u' ');
    field.replace(u'\n', u' ');
    return u'"' + field + u'"';
}

} // namespace

Tables parse(const QByteArray& bytes, FileText::Encoding* encoding)
{
    FileText::Decoded decoded = FileText::decode(bytes);
    if (encoding)
        *encoding = decoded.encoding;
    const QString text = std::move(decoded.text);
    Tables tables;
    qsizetype at = 0;
    for (FameTable& table : tables) {
        for (FameEntry& place : table) {
            const std::optional<QString> name = nextField(text, at);
            const std::optional<QString> operation = nextField(text, at);
            const std::optional<QString> score = nextField(text, at);
            if (!score)
                return tables;
            place = {*name, *operation, *score};
        }
    }
    return tables;
}

QByteArray format(const Tables& tables, const FileText::Encoding& encoding)
{
    QString text;
    for (const FameTable& table : tables) {
        for (const FameEntry& entry : table)
            text += quoted(entry.name) + u',' + quoted(entry.operation) + u',' +
                    quoted(entry.score) + QStringLiteral("\r\n");
    }
    return FileText::encode(text, encoding);
}

Tables load(const QString& path, QString* error, FileText::Encoding* encoding)
{
    const DataFile::Contents file = DataFile::contentsOf(path);
    if (!file.error.isEmpty()) {
        if (error)
            *error = file.error;
        if (encoding)
            *encoding = FileText::localeEncoding();
        return {};
    }
    return parse(file.bytes, encoding);
}

bool save(const QString& path, const Tables& tables, QString* error,
          const FileText::Encoding& encoding)
{
    return saveInOneStep(path, format(tables, encoding), error);
}

} // namespace FameFile
