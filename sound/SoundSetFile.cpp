// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetFile.h"

#include "engine/DataFile.h"
#include "engine/SaveInOneStep.h"

#include <array>

namespace SoundSetFile {

namespace {

// The lines of the file in their order.
constexpr std::array<QString SoundSettings::*, 6> Lines{
    &SoundSettings::soundOnOff, &SoundSettings::correctSound, &SoundSettings::incorrectSound,
    &SoundSettings::badSound,   &SoundSettings::okSound,      &SoundSettings::sound100,
};

} // namespace

SoundSettings parse(const QByteArray& bytes, const SoundSettings& defaults,
                    FileText::Encoding* encoding)
{
    SoundSettings settings = defaults;
    FileText::Decoded decoded = FileText::decode(bytes);
    if (encoding)
        *encoding = decoded.encoding;
    const QString text = std::move(decoded.text);
    qsizetype start = 0;
    for (QString SoundSettings::*line : Lines) {
        if (start >= text.size())
            break;
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        settings.*line = text.mid(start, end - start);
        start = end + 1;
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n')
            ++start;
    }
    return settings;
}

QByteArray format(const SoundSettings& settings, const FileText::Encoding& encoding)
{
    QString text;
    for (QString SoundSettings::*line : Lines)
        text += settings.*line + QStringLiteral("\r\n");
    return FileText::encode(text, encoding);
}

SoundSettings toPlay(const SoundSettings& read)
{
    SoundSettings settings = read;
    settings.soundOnOff =
        read.soundOnOff == QStringLiteral("On") ? read.soundOnOff : QStringLiteral("Off");
    for (QString SoundSettings::*line : Lines) {
        if (line != &SoundSettings::soundOnOff)
            (settings.*line).truncate(PathLength);
    }
    return settings;
}

SoundSettings load(const QString& path, const SoundSettings& defaults, QString* error,
                   FileText::Encoding* encoding)
{
    const DataFile::Contents file = DataFile::contentsOf(path);
    if (encoding)
        *encoding = FileText::localeEncoding();
    if (!file.error.isEmpty()) {
        if (error)
            *error = file.error;
        return defaults;
    }
    return parse(file.bytes, defaults, encoding);
}

bool save(const QString& path, const SoundSettings& settings, QString* error,
          const FileText::Encoding& encoding, const SaveWaiting& waiting, bool* unprotected)
{
    const DataFile::SaveLock lock(path, waiting.whileWaiting, waiting.longestWait);
    if (unprotected)
        *unprotected = lock.unprotected();
    if (!lock.held()) {
        if (error)
            *error = lock.error();
        return false;
    }
    return saveInOneStep(path, format(settings, encoding), error);
}

} // namespace SoundSetFile
