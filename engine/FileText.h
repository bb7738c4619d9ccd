// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <iconv.h>
#include <optional>

// The lines and encodings of the game's two text files, whose lines players in other locales may
// each have written. A line is read in the first of UTF-8 (which 8-bit text almost never is), the
// locale's 8-bit character set and Windows-1252 (which reads any byte) in which it is valid, and
// written back in that encoding so that every line the game did not change keeps its bytes.
namespace FileText {

struct Encoding
{
    enum class Kind
    {
        Utf8,
        // The five bytes Windows-1252 leaves undefined stand for the control characters of the same
        // numbers, so that they are kept too.
        Windows1252,
        // The 8-bit character set that the locale names.
        EightBit,
    };
    Kind kind = Kind::Utf8;
    // The character set's name, for EightBit.
    QByteArray codeset;

    bool operator==(const Encoding&) const = default;
};

// The locale's own character set when that is an 8-bit one, UTF-8 otherwise (also for ASCII, which
// UTF-8 includes).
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

// The line that starts at position at, which is left at the start of the next line. CRs just
// before an LF end the line with it, so that a file whose CR LF line ends were converted once more
// (CR CR LF) keeps its lines.
std::optional<Line> nextLine(QByteArrayView bytes, qsizetype& at);

struct Decoded
{
    QString text;
    Encoding encoding;
};

// Reads line after line by the rule above, with one converter of the locale's character set for
// them all.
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

// One line of text in the encoding, or in UTF-8 when the encoding lacks one of its letters or its
// bytes would read back as other text.
QByteArray encode(QStringView line, const Encoding& encoding,
                  const Encoding& locale = localeEncoding());

} // namespace FileText
