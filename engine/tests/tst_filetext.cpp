// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/FileText.h"

#include <QTest>

using Kind = FileText::Encoding::Kind;

Q_DECLARE_METATYPE(FileText::Encoding)

// The encodings of the data files: what bytes read as, in which encoding, and what the text is
// written back as.
class tst_FileText : public QObject
{
    Q_OBJECT

private slots:
    void decode_data();
    void decode();
    void encode_data();
    void encode();
};

namespace {

const FileText::Encoding Utf8;
const FileText::Encoding Windows1252{Kind::Windows1252, {}};
const FileText::Encoding Latin9 = FileText::eightBit("ISO-8859-15");
const FileText::Encoding Greek = FileText::eightBit("ISO-8859-7");

} // namespace

void tst_FileText::decode_data()
{
    QTest::addColumn<FileText::Encoding>("locale");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileText::Encoding>("readIn");

    QTest::newRow("UTF-8") << Utf8 << QByteArray("Jos\xc3\xa9") << u"Jos\u00e9"_qs << Utf8;
    QTest::newRow("a byte-order mark is kept")
        << Utf8 << QByteArray("\xef\xbb\xbfJo") << u"\ufeffJo"_qs << Utf8;
    QTest::newRow("not UTF-8: Windows-1252")
        << Utf8 << QByteArray("Jos\xe9 \x80 \x9c") << u"Jos\u00e9 \u20ac \u0153"_qs << Windows1252;
    QTest::newRow("a UTF-8 letter cut off at the end")
        << Utf8 << QByteArray("Jos\xc3") << u"Jos\u00c3"_qs << Windows1252;
    QTest::newRow("the bytes Windows-1252 leaves undefined")
        << Utf8 << QByteArray("\x81\x8d\x8f\x90\x9d") << u"\u0081\u008d\u008f\u0090\u009d"_qs
        << Windows1252;
    QTest::newRow("an 8-bit locale")
        << Latin9 << QByteArray("Jos\xe9 \xa4") << u"Jos\u00e9 \u20ac"_qs << Latin9;
    QTest::newRow("UTF-8 in an 8-bit locale")
        << Latin9 << QByteArray("Jos\xc3\xa9") << u"Jos\u00c3\u00a9"_qs << Latin9;
    // 0xAE has no letter in ISO-8859-7.
    QTest::newRow("not valid in the 8-bit locale")
        << Greek << QByteArray("\xe1\xae") << u"\u00e1\u00ae"_qs << Windows1252;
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
    QCOMPARE(FileText::encode(decoded.text, decoded.encoding), bytes);
}

void tst_FileText::encode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<FileText::Encoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("Windows-1252") << u"Zo\u00eb \u20ac"_qs << Windows1252
                                  << QByteArray("Zo\xeb \x80");
    QTest::newRow("a letter Windows-1252 lacks: UTF-8")
        << u"Jos\u00e9 \u0141"_qs << Windows1252 << QByteArray("Jos\xc3\xa9 \xc5\x81");
    QTest::newRow("Windows-1252 bytes that would read as UTF-8: UTF-8")
        << u"\u00c3\u00a9"_qs << Windows1252 << QByteArray("\xc3\x83\xc2\xa9");
    QTest::newRow("8-bit") << u"\u20ac\u00e9"_qs << Latin9 << QByteArray("\xa4\xe9");
    QTest::newRow("a letter the 8-bit set lacks: UTF-8")
        << u"\u00e9\u0416"_qs << Latin9 << QByteArray("\xc3\xa9\xd0\x96");
}

void tst_FileText::encode()
{
    QFETCH(QString, text);
    QFETCH(FileText::Encoding, encoding);
    QFETCH(QByteArray, bytes);
    QCOMPARE(FileText::encode(text, encoding), bytes);
}

QTEST_GUILESS_MAIN(tst_FileText)
#include "tst_filetext.moc"
