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
    // The switch on, which no line but "On" reads as, so that a switch's default shows.
    SoundSettings defaults{};
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const SoundSettingLine::Field& field = SoundSettingLines[index].field;
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&field))
            defaults.** onOff = true;
        else
            defaults.*std::get<SoundSettingLine::WaveFile>(field) =
                QStringLiteral("default %1").arg(index);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    SoundSetFile::LinesRead lines;
    const SoundSettings settings = SoundSetFile::parse(bytes, defaults, &lines);
    // Line ends: LF, CR LF or CR, the CRs before an LF with it.
    static const QRegularExpression lineEnd(QStringLiteral("\r*\n|\r"));
    const qsizetype lineEnds = QString::fromLatin1(bytes).count(lineEnd);
    const QString SoundSettings::*last =
        std::get<SoundSettingLine::WaveFile>(SoundSettingLines[SoundSettingLineCount - 1].field);
    if (lineEnds < qsizetype(SoundSettingLineCount) - 1)
        require(settings.*last == defaults.*last, "a missing last line keeps its default");

    const QByteArray written = SoundSetFile::format(settings, {settings, lines, {}});
    require(written.count('\n') == qsizetype(SoundSettingLineCount) && written.endsWith("\r\n"),
            "a line is written for each setting");
    for (const QByteArray& line : written.split('\n').mid(0, qsizetype(SoundSettingLineCount)))
        require(line.endsWith('\r'), "each line ends with CR LF");
    SoundSetFile::LinesRead again;
    require(SoundSetFile::parse(written, SoundSettings{}, &again) == settings,
            "the written file reads back");
    // Each line the bytes held keeps its text, also a switch's that reads neither "On" nor "Off";
    // each they lack holds its default.
    SoundSetFile::LinesRead defaultLines;
    SoundSetFile::parse(SoundSetFile::format(defaults), {}, &defaultLines);
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        const std::optional<SoundSetFile::LineRead>& read =
            lines[index] ? lines[index] : defaultLines[index];
        require(again[index] && read && again[index]->text == read->text,
                "each line reads back to its text");
    }
    return 0;
}
