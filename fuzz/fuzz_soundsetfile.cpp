// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the reader of "soundset.dat": any bytes must read as the six sound settings, the lines
// the bytes lack taking the defaults; written again they make six lines ended by CR LF, which
// read back to the same texts, in the encoding the bytes were read in.
#include "FuzzInput.h"

#include "sound/SoundSetFile.h"
#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SoundSettings defaults{QStringLiteral("Off"),   QStringLiteral("c.wav"),
                                 QStringLiteral("i.wav"), QStringLiteral("b.wav"),
                                 QStringLiteral("o.wav"), QStringLiteral("p.wav")};
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    FileText::Encoding encoding;
    const SoundSettings settings = SoundSetFile::parse(bytes, defaults, &encoding);
    // Line ends: CR LF, LF or CR.
    const qsizetype lineEnds = bytes.count('\n') + bytes.count('\r') - bytes.count("\r\n");
    if (lineEnds < 5)
        require(settings.sound100 == defaults.sound100, "a missing last line keeps its default");

    const QByteArray written = SoundSetFile::format(settings, encoding);
    require(written.count('\n') == 6 && written.endsWith("\r\n"), "six lines are written");
    for (const QByteArray& line : written.split('\n').mid(0, 6))
        require(line.endsWith('\r'), "each line ends with CR LF");
    const SoundSettings other{QStringLiteral("x"), {}, {}, {}, {}, {}};
    require(SoundSetFile::parse(written, other) == settings, "the written file reads back");
    return 0;
}
