// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetFile.h"

#include "engine/DataFile.h"

namespace SoundSetFile {

namespace {

const QString On = QStringLiteral("On");
const QString Off = QStringLiteral("Off");

} // namespace

// Starts from a copy of the defaults and overwrites one setting per line read, so the table's
// order alone says which setting a line belongs to.
SoundSettings parse(const QByteArray& bytes, const SoundSettings& defaults, LinesRead* lines,
                    const FileText::Encoding& locale)
{
    SoundSettings settings = defaults;
    if (lines)
        lines->fill(std::nullopt);
    FileText::LineDecoder decoder(locale);
    qsizetype at = 0;
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const std::optional<FileText::Line> line = FileText::nextLine(bytes, at);
        // In a file of two lines the third setting and those after it keep their defaults, and
        // their entries in `lines` stay empty.
        if (!line)
            break;
        FileText::Decoded decoded = decoder.decode(line->bytes);
        const SoundSettingLine::Field& field = SoundSettingLines[index].field;
        // The match is exact: "on" or "On " with a trailing blank reads as off.
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&field))
            settings.** onOff = decoded.text == On;
        else
            settings.*std::get<SoundSettingLine::WaveFile>(field) = decoded.text;
        // The text is moved out only now, after the setting above has taken its copy.
        if (lines)
            (*lines)[index] = LineRead{std::move(decoded.text), std::move(decoded.encoding)};
    }
    return settings;
}

QByteArray format(const SoundSettings& settings, const Contents& read,
                  const FileText::Encoding& locale)
{
    QByteArray bytes;
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const SoundSettingLine::Field& field = SoundSettingLines[index].field;
        const std::optional<LineRead>& readIn = read.lines[index];
        QString line;
        bool kept = false;
        // If the line read "Yes", the switch counted as off: saved while off it is "Yes" again,
        // saved while on it becomes "On". A line the file lacked is never kept.
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&field)) {
            // A line that reads neither "On" nor "Off" stays as it is while the switch stays off.
            kept = readIn && (readIn->text == On) == settings.**onOff;
            line = kept ? readIn->text : settings.**onOff ? On : Off;
        } else {
            line = settings.*std::get<SoundSettingLine::WaveFile>(field);
            // Whole texts are compared, so a path that toPlay() has cut counts as edited.
            kept = readIn && line == readIn->text;
        }
        bytes += FileText::encode(line, kept ? readIn->encoding : locale, locale) + "\r\n";
    }
    return bytes;
}

SoundSettings toPlay(const SoundSettings& read)
{
    SoundSettings settings = read;
    for (const SoundSettingLine& line : SoundSettingLines) {
        if (const auto* path = std::get_if<SoundSettingLine::WaveFile>(&line.field))
            (settings.**path).truncate(PathLength);
    }
    return settings;
}

SoundSettings load(const QString& path, const SoundSettings& defaults, QString* error,
                   LinesRead* lines, const DataFile::Waiting& waiting)
{
    const DataFile::Contents file = DataFile::read(path, waiting);
    // Cleared here as well, since the return on an error below never reaches parse().
    if (lines)
        lines->fill(std::nullopt);
    if (!file.error.isEmpty()) {
        if (error)
            *error = file.error;
        return defaults;
    }
    return parse(file.bytes, defaults, lines);
}

bool save(const QString& path, const SoundSettings& settings, QString* error, const Contents& read,
          const DataFile::Waiting& waiting, QString* unprotectedFolder)
{
    // Refused before the lock is taken, so `unprotectedFolder` is left untouched.
    if (!read.unreadable.isEmpty()) {
        if (error)
            *error = read.unreadable;
        return false;
    }
    DataFile::Lock lock(path, waiting);
    // Set before the lock is checked, so the caller gets it even when the save then fails.
    if (unprotectedFolder)
        *unprotectedFolder = lock.unprotectedFolder();
    if (!lock.held()) {
        if (error)
            *error = lock.error();
        return false;
    }
    // `lock` lives until the function returns, so it spans the whole write.
    return lock.save(format(settings, read), error);
}

} // namespace SoundSetFile
