// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSetFile.h"

#include "SaveInOneStep.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace SoundSetFile {

namespace {

// The lines of the file in their order.
constexpr std::array<QString SoundSettings::*, 6> Lines{
    &SoundSettings::SoundOnOff, &SoundSettings::CorrectSound, &SoundSettings::IncorrectSound,
    &SoundSettings::BadSound,   &SoundSettings::OKSound,      &SoundSettings::Sound100,
};

} // namespace

SoundSettings Read(const QByteArray& bytes, const SoundSettings& defaults)
{
    SoundSettings settings = defaults;
    QStringDecoder decode(QStringConverter::System, QStringConverter::Flag::Stateless);
    qsizetype start = 0;
    for (QString SoundSettings::*line : Lines) {
        if (start >= bytes.size())
            break;
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView text = QByteArrayView(bytes).sliced(start, end - start);
        if (text.endsWith('\r'))
            text.chop(1);
        settings.*line = decode(text);
        start = end + 1;
    }
    return settings;
}

QByteArray Write(const SoundSettings& settings)
{
    QStringEncoder encode(QStringConverter::System, QStringConverter::Flag::Stateless);
    QByteArray bytes;
    for (QString SoundSettings::*line : Lines)
        bytes += encode(settings.*line) + "\r\n";
    return bytes;
}

SoundSettings Load(const QString& path, const SoundSettings& defaults)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaults;
    return Read(file.readAll(), defaults);
}

bool Save(const QString& path, const SoundSettings& settings, QString* error)
{
    return SaveInOneStep(path, Write(settings), error);
}

} // namespace SoundSetFile
