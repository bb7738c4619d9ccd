// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetFile.h"

#include "engine/DataFile.h"

namespace SoundSetFile {

SoundSettings parse(const QByteArray& bytes, const SoundSettings& defaults,
                    LineEncodings* encodings, const FileText::Encoding& locale)
{
    SoundSettings settings = defaults;
    if (encodings)
        encodings->fill(std::nullopt);
    FileText::LineDecoder decoder(locale);
    qsizetype at = 0;
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const std::optional<FileText::Line> line = FileText::nextLine(bytes, at);
        if (!line)
            break;
        FileText::Decoded decoded = decoder.decode(line->bytes);
        settings.*SoundSettingLines[index].field = std::move(decoded.text);
        if (encodings)
            (*encodings)[index] = std::move(decoded.encoding);
    }
    return settings;
}

QByteArray format(const SoundSettings& settings, const Contents& read,
                  const FileText::Encoding& locale)
{
    QByteArray bytes;
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const QString& line = settings.*SoundSettingLines[index].field;
        const std::optional<FileText::Encoding>& readIn = read.encodings[index];
        const bool kept = readIn && line == read.settings.*SoundSettingLines[index].field;
        bytes += FileText::encode(line, kept ? *readIn : locale, locale) + "\r\n";
    }
    return bytes;
}

SoundSettings toPlay(const SoundSettings& read)
{
    SoundSettings settings = read;
    for (const SoundSettingLine& line : SoundSettingLines) {
        QString& text = settings.*line.field;
        if (line.kind == SoundSettingLine::Switch)
            text = text == QStringLiteral("On") ? text : QStringLiteral("Off");
        else
            text.truncate(PathLength);
    }
    return settings;
}

SoundSettings load(const QString& path, const SoundSettings& defaults, QString* error,
                   LineEncodings* encodings, const DataFile::Waiting& waiting)
{
    const DataFile::Contents file = DataFile::read(path, waiting);
    if (encodings)
        encodings->fill(std::nullopt);
    if (!file.error.isEmpty()) {
        if (error)
            *error = file.error;
        return defaults;
    }
    return parse(file.bytes, defaults, encodings);
}

bool save(const QString& path, const SoundSettings& settings, QString* error, const Contents& read,
          const DataFile::Waiting& waiting, QString* unprotectedFolder)
{
    if (!read.unreadable.isEmpty()) {
        if (error)
            *error = read.unreadable;
        return false;
    }
    DataFile::Lock lock(path, waiting);
    if (unprotectedFolder)
        *unprotectedFolder = lock.unprotectedFolder();
    if (!lock.held()) {
        if (error)
            *error = lock.error();
        return false;
    }
    return lock.save(format(settings, read), error);
}

} // namespace SoundSetFile
