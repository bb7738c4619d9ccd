// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The encodings of the game's two text files. A file is read in the locale's encoding (UTF-8,
// or the locale's own 8-bit character set), or in Windows-1252 when its bytes are not valid in
// that encoding, as in a file carried over from another system; it is written back in the
// encoding it was read in, so that every text the game did not change keeps its bytes.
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

struct Decoded
{
    QString text;
    Encoding encoding;
};

// The text of bytes in the locale's encoding when they are valid in it, else in Windows-1252.
Decoded decode(QByteArrayView bytes, const Encoding& locale = localeEncoding());

// The text in the encoding; in UTF-8 when the encoding cannot hold one of its letters, or when
// its bytes in Windows-1252 would read back in the locale's encoding.
QByteArray encode(QStringView text, const Encoding& encoding);

} // namespace FileText
