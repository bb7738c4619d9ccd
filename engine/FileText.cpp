// SPDX-License-Identifier: GPL-3.0-or-later

#include "FileText.h"

#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <optional>

namespace FileText {

namespace {

// The letters of bytes 0x80 to 0x9F in Windows-1252 (0xA0 to 0xFF are Latin-1's); the five it
// leaves undefined stand for themselves.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Each byte gives exactly one letter, so the text has the size of the input and no input fails:
// 0x80 becomes HighControls[0], U+20AC, while 0xE9 lies outside the table's span and stays U+00E9.
QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = QChar(byte >= 0x80 && byte < 0xA0 ? HighControls[byte - 0x80] : char16_t(byte));
    }
    return text;
}

// The reverse of fromWindows1252, one byte for each UTF-16 unit. A single letter without a byte
// refuses the whole line, and so does a letter outside the BMP, since neither of its surrogates is
// in the table.
std::optional<QByteArray> toWindows1252(QStringView text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t letter = text[i].unicode();
        // Letters from U+0080 to U+009F must go through the table: U+0081 is found at index 1 and
        // gives 0x81, but U+0080 is not in it and is refused, as byte 0x80 reads as U+20AC.
        if (letter < 0x80 || (letter >= 0xA0 && letter <= 0xFF)) {
            bytes[i] = char(letter);
            continue;
        }
        int byte = 0;
        while (byte < 32 && HighControls[byte] != letter)
            ++byte;
        if (byte == 32)
            return std::nullopt;
        bytes[i] = char(0x80 + byte);
    }
    return bytes;
}

// Converts all of in with converter; nothing when one of its bytes or letters has no place in
// the other character set.
std::optional<QByteArray> convert(iconv_t converter, QByteArrayView in)
{
    // Puts the converter back in its initial state, as LineDecoder uses one for many lines and an
    // earlier line may have failed midway.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    QByteArray buffer(4096, Qt::Uninitialized);
    char* input = const_cast<char*>(in.data());
    std::size_t left = std::size_t(in.size());
    while (left > 0) {
        char* output = buffer.data();
        std::size_t room = std::size_t(buffer.size());
        const std::size_t result = iconv(converter, &input, &left, &output, &room);
        out.append(buffer.constData(), buffer.size() - qsizetype(room));
        // E2BIG only means that the buffer is full: iconv has moved input and left past what it
        // converted, so the next round goes on from there. Any other error, such as an invalid or
        // cut-off sequence, gives up the whole text.
        if (result == std::size_t(-1) && errno != E2BIG)
            return std::nullopt;
    }
    return out;
}

std::optional<QByteArray> convert(QByteArrayView in, const char* from, const char* to)
{
    const iconv_t converter = iconv_open(to, from);
    if (converter == iconv_t(-1))
        return std::nullopt;
    std::optional<QByteArray> out = convert(converter, in);
    iconv_close(converter);
    return out;
}

// Stateless makes a sequence cut off at the end of the line an error, instead of holding it back
// for a next call, so such a line goes on to the 8-bit character sets.
std::optional<QString> fromUtf8(QByteArrayView bytes)
{
    // A byte-order mark is kept as a letter, so that it is written back.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

Encoding eightBit(const QByteArray& codeset)
{
    return {Encoding::Kind::EightBit, codeset};
}

Encoding localeEncoding()
{
    // The player's character set is that of the locale the environment names (LC_ALL, LC_CTYPE,
    // LANG), not that of the process's LC_CTYPE: Qt later than 6.4 switches LC_CTYPE to a UTF-8
    // locale when the environment's is not one. A locale the system lacks stands for "C", ASCII.
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (environment == locale_t(nullptr))
        return {};
    const QByteArray codeset = nl_langinfo_l(CODESET, environment);
    // MB_CUR_MAX answers for the thread's locale.
    const locale_t previous = uselocale(environment);
    const std::size_t longest = MB_CUR_MAX;
    uselocale(previous);
    freelocale(environment);
    const bool ascii = codeset == "ANSI_X3.4-1968" || codeset == "ASCII";
    if (longest == 1 && !ascii && !codeset.isEmpty())
        return eightBit(codeset);
    return {};
}

// The line is a view into bytes, which must outlive it. In "a\r\r\nb" the first line is "a" and at
// moves to 4; in "a\r\rb" it moves only to 2, so the next call returns an empty line.
std::optional<Line> nextLine(QByteArrayView bytes, qsizetype& at)
{
    if (at >= bytes.size())
        return std::nullopt;
    const qsizetype start = at;
    qsizetype end = start;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    at = end;
    while (at < bytes.size() && bytes[at] == '\r')
        ++at;
    if (at < bytes.size() && bytes[at] == '\n')
        ++at;
    else if (at > end)
        at = end + 1; // CRs that no LF follows each end a line of their own.
    return Line{bytes.sliced(start, end - start), end < bytes.size()};
}

LineDecoder::LineDecoder(const Encoding& locale) : m_locale(locale) {}

LineDecoder::~LineDecoder()
{
    if (m_converter != iconv_t(-1))
        iconv_close(m_converter);
}

Decoded LineDecoder::decode(QByteArrayView line)
{
    // Plain ASCII reads the same in UTF-8, so it needs no decoder and is marked as UTF-8.
    if (std::all_of(line.begin(), line.end(), [](char byte) { return uchar(byte) < 0x80; }))
        return {QString::fromLatin1(line), {}};
    if (std::optional<QString> text = fromUtf8(line))
        return {std::move(*text), {}};
    if (m_locale.kind == Encoding::Kind::EightBit) {
        // Opened only once a line needs it, then kept until the destructor. A failed open leaves
        // the value at -1, and the line falls through to Windows-1252.
        if (m_converter == iconv_t(-1))
            m_converter = iconv_open("UTF-8", m_locale.codeset.constData());
        if (m_converter != iconv_t(-1)) {
            if (const std::optional<QByteArray> utf8 = convert(m_converter, line))
                return {QString::fromUtf8(*utf8), m_locale};
        }
    }
    return {fromWindows1252(line), {Encoding::Kind::Windows1252, {}}};
}

Decoded decode(QByteArrayView line, const Encoding& locale)
{
    return LineDecoder(locale).decode(line);
}

// Never fails: bytes stays empty for UTF-8, for an unknown character set and for a letter that has
// no place, and each of these ends in UTF-8. The locale must be the one the line will be read
// with, as the check decodes with it.
QByteArray encode(QStringView line, const Encoding& encoding, const Encoding& locale)
{
    std::optional<QByteArray> bytes;
    switch (encoding.kind) {
    case Encoding::Kind::Utf8:
        break;
    case Encoding::Kind::Windows1252:
        bytes = toWindows1252(line);
        break;
    case Encoding::Kind::EightBit:
        bytes = convert(line.toUtf8(), "UTF-8", encoding.codeset);
        break;
    }
    // Bytes may read back as other letters: "\u00c3\u00a9" in Windows-1252 is UTF-8's "\u00e9".
    if (bytes && decode(*bytes, locale).text != line)
        bytes.reset();
    return bytes ? *bytes : line.toUtf8();
}

} // namespace FileText
