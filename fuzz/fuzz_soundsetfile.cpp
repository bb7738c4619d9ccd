// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of "soundset.dat": any bytes must read as the six sound settings, the lines
// the bytes lack taking the defaults; written again, each line in the encoding it was read in,
// they make six lines ended by CR LF, which read back to the same texts.
#include "FuzzInput.h"

#include "sound/SoundSetFile.h"
#include <QList>
#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SoundSettings defaults{QStringLiteral("Off"),   QStringLiteral("c.wav"),
                                 QStringLiteral("i.wav"), QStringLiteral("b.wav"),
                                 QStringLiteral("o.wav"), QStringLiteral("p.wav")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SoundSetFile::LineEncodings encodings;
    const SoundSettings settings = SoundSetFile::parse(bytes, defaults, &encodings);
    // Line ends: LF, CR LF or CR, the CRs before an LF with it.
    static const QRegularExpression lineEnd(QStringLiteral("\r*\n|\r"));
    const qsizetype lineEnds = QString::fromLatin1(bytes).count(lineEnd);
    if (lineEnds < 5)
        require(settings.sound100 == defaults.sound100, "a missing last line keeps its default");

    const QByteArray written = SoundSetFile::format(settings, {settings, encodings, {}});
    require(written.count('\n') == 6 && written.endsWith("\r\n"), "six lines are written");
    for (const QByteArray& line : written.split('\n').mid(0, 6))
        require(line.endsWith('\r'), "each line ends with CR LF");
    const SoundSettings other{QStringLiteral("x"), {}, {}, {}, {}, {}};
    require(SoundSetFile::parse(written, other) == settings, "the written file reads back");
    return 0;
}
