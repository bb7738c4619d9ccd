// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/FileText.h"
#include "testing/LocaleOfItsOwn.h"

#include <QFile>
#include <QTest>

#include <clocale>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

using Kind = FileText::Encoding::Kind;

// Checks how bytes are split into lines, decoded and encoded again. Each method ending in _data
// fills a table, and the method without that ending runs once per row; the declaration below lets
// an encoding be a column of such a table. Decoding and encoding check each other: decoded text
// must encode to the bytes it came from, and encoded bytes must decode to the text that went in.
// These tables pass the locale's encoding as an argument, whereas the last test changes the
// process's locale and environment and restores both before it compares results.
Q_DECLARE_METATYPE(FileText::Encoding)

// The encodings of the data files: what bytes read as, in which encoding, and what the text is
// written back as.
class tst_FileText : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void decode_data();
    void decode();
    void encode_data();
    void encode();
    void localeOfAnEightBitSet_data();
    void localeOfAnEightBitSet();
};

namespace {

// A default-constructed encoding is UTF-8.
const FileText::Encoding Utf8;
const FileText::Encoding Windows1252{Kind::Windows1252, {}};
// The sets differ where the rows need it: 0xA4 is the euro sign in ISO-8859-15 but not in
// ISO-8859-1, and ISO-8859-7 has bytes with no letter.
const FileText::Encoding Latin9 = FileText::eightBit("ISO-8859-15");
const FileText::Encoding Greek = FileText::eightBit("ISO-8859-7");
const FileText::Encoding Latin1 = FileText::eightBit("ISO-8859-1");

} // namespace

void tst_FileText::lines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");
    // Tells "a\r\nb" from "a\r\nb\r\n", which give the same two lines.
    QTest::addColumn<bool>("lastEnded");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"} << true;
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"} << true;
    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"} << true;
    // A run of CRs closed by an LF is one end, so no empty line appears between a and b.
    QTest::newRow("CR CR LF, converted twice")
        << QByteArray("a\r\r\nb\r\r\n") << QStringList{"a", "b"} << true;
    QTest::newRow("CR CR CR LF, converted three times")
        << QByteArray("a\r\r\r\nb") << QStringList{"a", "b"} << false;
    QTest::newRow("an empty line between CR LF ends")
        << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"} << true;
    QTest::newRow("an empty line between CR CR LF ends")
        << QByteArray("a\r\r\n\r\r\nb\r\r\n") << QStringList{"a", "", "b"} << true;
    // Without the closing LF each CR is an end of its own, so what a CR means depends on what
    // follows the whole run.
    QTest::newRow("CR CR with no LF after them: two ends")
        << QByteArray("a\r\rb") << QStringList{"a", "", "b"} << false;
    QTest::newRow("LF CR LF: two ends")
        << QByteArray("a\n\r\nb") << QStringList{"a", "", "b"} << false;
    QTest::newRow("no end after the last line")
        << QByteArray("a\r\nb") << QStringList{"a", "b"} << false;
    QTest::newRow("empty") << QByteArray() << QStringList() << true;
}

void tst_FileText::lines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QFETCH(bool, lastEnded);
    QStringList read;
    // Empty input never enters the loop, so this starting value is what its row compares with
    // true.
    bool ended = true;
    qsizetype at = 0;
    // The call moves the position past the line and its end. For "a\r\nb" it goes from 0 to 3 and
    // then to 4, where no line is left and the loop stops.
    while (const std::optional<FileText::Line> line = FileText::nextLine(bytes, at)) {
        read << QString::fromLatin1(line->bytes);
        ended = line->ended;
    }
    QCOMPARE(read, lines);
    QCOMPARE(ended, lastEnded);
    // Nothing may be left unread, not even the last line end.
    QCOMPARE(at, bytes.size());
}

void tst_FileText::decode_data()
{
    QTest::addColumn<FileText::Encoding>("locale");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileText::Encoding>("readIn");

    QTest::newRow("UTF-8") << Utf8 << QByteArray("Jos\xc3\xa9") << u"Jos\u00e9"_s << Utf8;
    // The mark stays in the text as U+FEFF; dropping it would lose three bytes when the line is
    // written back.
    QTest::newRow("a byte-order mark is kept")
        << Utf8 << QByteArray("\xef\xbb\xbfJo") << u"\ufeffJo"_s << Utf8;
    // 0xE9 opens a three-byte UTF-8 sequence, but a space follows, so the whole line is read as
    // Windows-1252, where 0x80 is the euro sign.
    QTest::newRow("not UTF-8: Windows-1252")
        << Utf8 << QByteArray("Jos\xe9 \x80 \x9c") << u"Jos\u00e9 \u20ac \u0153"_s << Windows1252;
    QTest::newRow("a UTF-8 letter cut off at the end")
        << Utf8 << QByteArray("Jos\xc3") << u"Jos\u00c3"_s << Windows1252;
    QByteArray upperHalf;
    QString latin1;
    // In this range Windows-1252 gives each byte the code point of the same number, so the byte
    // value itself serves as the expected character.
    for (int byte = 0xA0; byte <= 0xFF; ++byte) {
        upperHalf += char(byte);
        latin1 += QChar(byte);
    }
    QTest::newRow("every byte from 0xA0 to 0xFF in Windows-1252")
        << Utf8 << upperHalf << latin1 << Windows1252;
    // Each becomes the control character of the same number, so that these bytes also survive
    // being read and written.
    QTest::newRow("the bytes Windows-1252 leaves undefined")
        << Utf8 << QByteArray("\x81\x8d\x8f\x90\x9d") << u"\u0081\u008d\u008f\u0090\u009d"_s
        << Windows1252;
    QTest::newRow("an 8-bit locale")
        << Latin9 << QByteArray("Jos\xe9 \xa4") << u"Jos\u00e9 \u20ac"_s << Latin9;
    // A line that is valid UTF-8 was written in UTF-8, as by a game in another locale.
    QTest::newRow("UTF-8 in an 8-bit locale")
        << Latin9 << QByteArray("Jos\xc3\xa9") << u"Jos\u00e9"_s << Utf8;
    // Plain ASCII has the same bytes in both encodings; it counts as UTF-8 because valid UTF-8
    // goes before the locale's set.
    QTest::newRow("ASCII in an 8-bit locale") << Latin9 << QByteArray("Jo") << u"Jo"_s << Utf8;
    // 0xAE has no letter in ISO-8859-7.
    QTest::newRow("not valid in the 8-bit locale")
        << Greek << QByteArray("\xe1\xae") << u"\u00e1\u00ae"_s << Windows1252;
}

void tst_FileText::decode()
{
    QFETCH(FileText::Encoding, locale);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(FileText::Encoding, readIn);
    const FileText::Decoded decoded = FileText::decode(bytes, locale);
    QCOMPARE(decoded.text, text);
    QVERIFY(decoded.encoding == readIn);
    // Text written back in the encoding it was read in must give the same bytes, or an unedited
    // line would change on saving.
    QCOMPARE(FileText::encode(decoded.text, decoded.encoding, locale), bytes);
}

void tst_FileText::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileText::Encoding>("encoding");
    QTest::addColumn<FileText::Encoding>("locale");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Windows-1252") << u"Zo\u00eb \u20ac"_s << Windows1252 << Utf8
                                  << QByteArray("Zo\xeb \x80");
    QTest::newRow("a letter Windows-1252 lacks: UTF-8")
        << u"Jos\u00e9 \u0141"_s << Windows1252 << Utf8 << QByteArray("Jos\xc3\xa9 \xc5\x81");
    QTest::newRow("Windows-1252 bytes that would read as UTF-8: UTF-8")
        << u"\u00c3\u00a9"_s << Windows1252 << Utf8 << QByteArray("\xc3\x83\xc2\xa9");
    QTest::newRow("8-bit") << u"\u20ac\u00e9"_s << Latin9 << Latin9 << QByteArray("\xa4\xe9");
    QTest::newRow("a letter the 8-bit set lacks: UTF-8")
        << u"\u00e9\u0416"_s << Latin9 << Latin9 << QByteArray("\xc3\xa9\xd0\x96");
    QTest::newRow("Latin-1 in a Latin-1 locale")
        << u"M\u00fcller"_s << Latin1 << Latin1 << QByteArray("M\xfcller");
    QTest::newRow("a letter Latin-1 lacks in a Latin-1 locale: UTF-8")
        << u"\u20acva"_s << Latin1 << Latin1 << QByteArray("\xe2\x82\xacva");
    QTest::newRow("Latin-1 bytes that would read as UTF-8: UTF-8")
        << u"\u00c3\u00a9ric"_s << Latin1 << Latin1 << QByteArray("\xc3\x83\xc2\xa9ric");
    // In a Latin-1 locale 0x80 reads as the control character U+0080, not as the euro sign.
    QTest::newRow("Windows-1252 bytes that read as other Latin-1 letters: UTF-8")
        << u"\u20acva"_s << Windows1252 << Latin1 << QByteArray("\xe2\x82\xacva");
    // 0xE9 is the same letter in both sets, so the Windows-1252 byte can stay although it will be
    // read as Latin-1.
    QTest::newRow("Windows-1252 that reads the same in a Latin-1 locale")
        << u"Jos\u00e9"_s << Windows1252 << Latin1 << QByteArray("Jos\xe9");
}

void tst_FileText::encode()
{
    QFETCH(QString, text);
    QFETCH(FileText::Encoding, encoding);
    QFETCH(FileText::Encoding, locale);
    QFETCH(QByteArray, bytes);
    const QByteArray written = FileText::encode(text, encoding, locale);
    QCOMPARE(written, bytes);
    // Compares the text alone, since the encoding found on reading may differ from the one asked
    // for.
    QCOMPARE(FileText::decode(written, locale).text, text);
}

void tst_FileText::localeOfAnEightBitSet_data()
{
    // LC_CTYPE switched to UTF-8 after the locale was applied, as Qt later than 6.4 switches it.
    QTest::addColumn<bool>("switched");
    QTest::newRow("LC_CTYPE as the environment names it") << false;
    QTest::newRow("LC_CTYPE switched to UTF-8") << true;
}

// The locale's own answer: where the environment names a locale of an 8-bit character set, that
// set, which a line that is not valid UTF-8 is read in; also once the process's LC_CTYPE is
// UTF-8, since the player's files are still written in the player's set.
void tst_FileText::localeOfAnEightBitSet()
{
    QFETCH(bool, switched);
    const LocaleOfItsOwn built;
    // Comes before any change to the process, so a failure here leaves nothing to restore.
    QVERIFY2(built.built(), qPrintable(built.error()));
    // A null argument only asks for the current locale. The answer is copied because later calls
    // may overwrite the C library's string.
    const QByteArray previous = std::setlocale(LC_ALL, nullptr);
    const QByteArray previousAll = qgetenv("LC_ALL");
    const QByteArray previousPath = qgetenv("LOCPATH");
    // Both variables must be set before the locale is applied, since that is when they are looked
    // up.
    qputenv("LOCPATH", QFile::encodeName(built.path()));
    qputenv("LC_ALL", LocaleOfItsOwn::Name.toLatin1());
    // As the application object applies the environment's locale.
    const bool set = std::setlocale(LC_ALL, "") != nullptr;
    const bool utf8 = switched && switchCharactersToUtf8();
    // Results are gathered first and compared after the restoring below: a failed comparison
    // returns at once and would leave the changed locale to later tests.
    const FileText::Encoding locale = FileText::localeEncoding();
    const FileText::Decoded latin1 = FileText::decode("M\xfcller");
    const FileText::Decoded unicode = FileText::decode("\xe2\x82\xacva");
    const QByteArray written = FileText::encode(u"M\u00fcller", locale);
    std::setlocale(LC_ALL, previous.constData());
    for (const auto& [name, value] :
         {std::pair{"LC_ALL", previousAll}, {"LOCPATH", previousPath}}) {
        // Null means the variable was not set at all, which differs from set but empty, so it is
        // removed again.
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QVERIFY(set);
    // Fails if the switch to UTF-8 did not succeed, as the second row would otherwise repeat the
    // first.
    QCOMPARE(utf8, switched);
    QCOMPARE(locale.kind, Kind::EightBit);
    QCOMPARE(locale.codeset, QByteArray("ISO-8859-1"));
    QCOMPARE(latin1.text, u"M\u00fcller"_s);
    QVERIFY(latin1.encoding == locale);
    QCOMPARE(unicode.text, u"\u20acva"_s);
    QVERIFY(unicode.encoding == Utf8);
    QCOMPARE(written, QByteArray("M\xfcller"));
}

QTEST_GUILESS_MAIN(tst_FileText)
#include "tst_filetext.moc"
