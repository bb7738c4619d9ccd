// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <iconv.h>
#include <optional>

// The lines and encodings of the game's two text files. Each line is read on its own, in the first
// of these in which its bytes are valid: UTF-8, the locale's 8-bit character set (when the locale
// has one), Windows-1252 (which gives every byte a letter). A line of 8-bit text with letters
// above 0x7F is almost never valid UTF-8, so validity tells the two apart; and each line was
// written by one game in one locale, so that the lines of one file, shared between players, may
// each be in another. A line is written back in the encoding it was read in, so that every line
// the game did not change keeps its bytes whatever the locale.
namespace FileText {

struct Encoding
{
    enum class Kind
    {
        Utf8,
        // Every byte stands for one letter; the five bytes that Windows-1252 leaves undefined
        // stand for the control characters of the same numbers, so that they are kept too.
        Windows1252,
        // The 8-bit character set that the locale names.
        EightBit,
    };
    Kind kind = Kind::Utf8;
    // The character set's name, for EightBit.
    QByteArray codeset;

    bool operator==(const Encoding&) const = default;
};

// The locale's encoding: its own character set when that is an 8-bit one, UTF-8 otherwise (also
// for plain ASCII, which UTF-8 includes).
Encoding localeEncoding();

// The encoding of an 8-bit character set by its name, such as "ISO-8859-15".
Encoding eightBit(const QByteArray& codeset);

// One line of a file's bytes, without its line end.
struct Line
{
    QByteArrayView bytes;
    // False for a last line that the file ends without a line end.
    bool ended = true;
};

// The line that starts at position at, which is left at the start of the next line; nothing at
// the end of the bytes. A line ends with LF, CR LF or CR. The CRs just before an LF end the line
// with it, so that a file whose CR LF line ends were converted to CR LF once more (CR CR LF) keeps
// its lines; an empty line between them stays a line (CR LF CR LF, or CR CR LF CR CR LF).
std::optional<Line> nextLine(QByteArrayView bytes, qsizetype& at);

struct Decoded
{
    QString text;
    Encoding encoding;
};

// Reads line after line by the rule above, in the locale given; it keeps one converter of the
// locale's character set for all of them.
class LineDecoder
{
public:
    explicit LineDecoder(const Encoding& locale = localeEncoding());
    ~LineDecoder();
    LineDecoder(const LineDecoder&) = delete;
    LineDecoder& operator=(const LineDecoder&) = delete;

    // The text of one line, without a line end, and the encoding it was read in.
    Decoded decode(QByteArrayView line);

private:
    Encoding m_locale;
    iconv_t m_converter = iconv_t(-1);
};

// The text of one line by the rule above.
Decoded decode(QByteArrayView line, const Encoding& locale = localeEncoding());

// One line of text in the encoding, when the encoding holds all its letters and the bytes read
// back, by the rule above in the locale given, as the same text; in UTF-8 otherwise.
QByteArray encode(QStringView line, const Encoding& encoding,
                  const Encoding& locale = localeEncoding());

} // namespace FileText
