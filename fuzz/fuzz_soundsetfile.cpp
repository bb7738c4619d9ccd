// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of "soundset.dat": any bytes must read as the sound settings, the lines the
// bytes lack taking the defaults; written again, each line in the encoding it was read in, they
// make a line ended by CR LF for each setting, which read back to the same texts.
#include "FuzzInput.h"

#include "sound/SoundSetFile.h"
#include <QList>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SoundSettings defaults;
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index)
        defaults.*SoundSettingLines[index].field = QStringLiteral("default %1").arg(index);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SoundSetFile::LineEncodings encodings;
    const SoundSettings settings = SoundSetFile::parse(bytes, defaults, &encodings);
    // Line ends: LF, CR LF or CR, the CRs before an LF with it.
    static const QRegularExpression lineEnd(QStringLiteral("\r*\n|\r"));
    const qsizetype lineEnds = QString::fromLatin1(bytes).count(lineEnd);
    const QString SoundSettings::*last = SoundSettingLines[SoundSettingLineCount - 1].field;
    if (lineEnds < qsizetype(SoundSettingLineCount) - 1)
        require(settings.*last == defaults.*last, "a missing last line keeps its default");

    const QByteArray written = SoundSetFile::format(settings, {settings, encodings, {}});
    require(written.count('\n') == qsizetype(SoundSettingLineCount) && written.endsWith("\r\n"),
            "a line is written for each setting");
    for (const QByteArray& line : written.split('\n').mid(0, qsizetype(SoundSettingLineCount)))
        require(line.endsWith('\r'), "each line ends with CR LF");
    SoundSettings other;
    other.soundOnOff = QStringLiteral("x");
    require(SoundSetFile::parse(written, other) == settings, "the written file reads back");
    return 0;
}
