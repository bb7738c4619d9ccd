// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/Conversions.h"

#include <QTest>

#include <limits>

using namespace Conversions;

// Checks the conversions between numbers and text, from tables of inputs and expected results.
// realText and integerText turn numbers into text; strictNumber, leadingValue and wholeNumber read
// text, each with its own idea of what is acceptable. The same text can therefore have different
// results in different tables, such as " 85%", which strictNumber refuses and leadingValue reads
// as 85. The countdown test joins both directions by feeding realText's output back through
// strictNumber.
class tst_Conversions : public QObject
{
    Q_OBJECT

private slots:
    void realText_data();
    void realText();
    void realTextCountsDownThroughTheTenths();
    void strictNumber_data();
    void strictNumber();
    void leadingValue_data();
    void leadingValue();
    void wholeNumber_data();
    void wholeNumber();
    void integerTextAndFix();
};

// The text holds at most 15 significant digits, without trailing zeros after the point and without
// an exponent. Rounding to 15 digits hides binary noise: 29.0 / 100 * 100 is slightly below 29 as
// a double but reads "29". Larger numbers are filled up with zeros, so the huge row has 15 digits
// and 145 zeros. The literal 5e-324 is stored as about 4.94e-324, hence the digits expected for
// it.
void tst_Conversions::realText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("repeating fraction") << 200.0 / 3 << "66.6666666666667";
    QTest::newRow("whole") << 2.0 << "2";
    QTest::newRow("tenth") << 59.9 << "59.9";
    QTest::newRow("binary noise") << 0.30000000000000004 << "0.3";
    QTest::newRow("one and noise") << 1.0000000000000002 << "1";
    QTest::newRow("negative") << -2.5 << "-2.5";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("score") << 62500.0 << "62500";
    QTest::newRow("29 of 100") << 29.0 / 100 * 100 << "29";
    QTest::newRow("large, no exponent") << 1e20 << "100000000000000000000";
    QTest::newRow("small, no exponent") << 0.000001234 << "0.000001234";
    QTest::newRow("large, 15 digits") << 123456789012345678901.0 << "123456789012346000000";
    QTest::newRow("huge, 15 digits")
        << -7.1208211961309583e159 << "-712082119613096" + QString(145, u'0');
    QTest::newRow("small, 15 digits") << 1.2345678901234567e-10 << "0.000000000123456789012346";
    QTest::newRow("smallest double") << 5e-324 << "0." + QString(323, u'0') + "494065645841247";
}

void tst_Conversions::realText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(Conversions::realText(value), text);
}

// Each step starts from the text of the step before, so rounding to 15 digits drops the error of
// subtracting 0.1 before it can add up: 0.3 - 0.1 is 0.19999999999999998 as a double, but the next
// step starts from "0.2".
void tst_Conversions::realTextCountsDownThroughTheTenths()
{
    QString counter = QStringLiteral("60");
    for (int tenths = 599; tenths >= 0; --tenths) {
        counter = Conversions::realText(*Conversions::strictNumber(counter) - 0.1);
        // Worked out in whole tenths, so the expected text has no rounding error of its own: 599
        // gives "59.9", and 590 gives "59" without a decimal.
        const QString expected = tenths % 10 == 0
                                     ? QString::number(tenths / 10)
                                     : QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
        QCOMPARE(counter, expected);
    }
}

// The whole text has to be a number, apart from blanks around it. One sign and a point at either
// end are accepted, but an exponent is not. The value in rows that are no number is a filler that
// is not compared.
void tst_Conversions::strictNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "12" << true << 12.0;
    QTest::newRow("blanks around") << "  12 " << true << 12.0;
    QTest::newRow("decimal") << "59.9" << true << 59.9;
    QTest::newRow("point first") << ".5" << true << 0.5;
    QTest::newRow("point last") << "5." << true << 5.0;
    QTest::newRow("minus") << "-9" << true << -9.0;
    QTest::newRow("plus") << "+3" << true << 3.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blank") << " " << false << 0.0;
    QTest::newRow("letter") << "a" << false << 0.0;
    QTest::newRow("trailing letters") << "12abc" << false << 0.0;
    QTest::newRow("minus alone") << "-" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("inner blank") << "1 2" << false << 0.0;
    QTest::newRow("two signs") << "--5" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("percent sign") << " 85%" << false << 0.0;
}

void tst_Conversions::strictNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> number = Conversions::strictNumber(text);
    QCOMPARE(number.has_value(), isNumber);
    if (isNumber)
        QCOMPARE(*number, value);
}

// Reads as much of the start as forms a number and ignores the rest, so "1.2.3" gives 1.2. Text
// that starts with no number gives 0, which makes "None" and "0" indistinguishable here. Too many
// digits give infinity and too small a fraction gives 0, not a failure.
void tst_Conversions::leadingValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("blanks and words") << "   7.5 apples" << 7.5;
    QTest::newRow("negative") << "-3" << -3.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    QTest::newRow("percentage") << " 85%" << 85.0;
    QTest::newRow("free place") << "None" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("minus alone") << "-" << 0.0;
    QTest::newRow("point alone") << "." << 0.0;
    QTest::newRow("point last") << "5.x" << 5.0;
    QTest::newRow("second point") << "1.2.3" << 1.2;
    QTest::newRow("two signs") << "--5" << 0.0;
    QTest::newRow("score") << "1600" << 1600.0;
    QTest::newRow("too long for a double")
        << QString(400, u'9') << std::numeric_limits<double>::infinity();
    QTest::newRow("too small for a double") << "0." + QString(400, u'0') + "1" << 0.0;
}

void tst_Conversions::leadingValue()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QCOMPARE(Conversions::leadingValue(text), value);
}

// A half goes to the even neighbour, so 2.5 and 1.5 both become 2. The result is a 16-bit integer:
// 32768 is one too many and yields no value instead of wrapping round to -32768.
void tst_Conversions::wholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "9" << true << 9;
    QTest::newRow("half down to even") << "2.5" << true << 2;
    QTest::newRow("half up to even") << "3.5" << true << 4;
    QTest::newRow("one and a half") << "1.5" << true << 2;
    QTest::newRow("negative half") << "-2.5" << true << -2;
    QTest::newRow("half") << ".5" << true << 0;
    QTest::newRow("above half") << ".6" << true << 1;
    QTest::newRow("largest") << "32767" << true << 32767;
    QTest::newRow("smallest") << "-32768" << true << -32768;
    QTest::newRow("too large") << "32768" << false << 0;
    QTest::newRow("not a number") << "a" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
}

void tst_Conversions::wholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(int, value);
    const std::optional<std::int16_t> number = Conversions::wholeNumber(text);
    QCOMPARE(number.has_value(), fits);
    // Dereferencing is only valid when there is a value. The cast is needed because QCOMPARE wants
    // both sides of the same type and the column holds an int.
    if (fits)
        QCOMPARE(int(*number), value);
}

void tst_Conversions::integerTextAndFix()
{
    QCOMPARE(Conversions::integerText(-9), QStringLiteral("-9"));
    QCOMPARE(Conversions::integerText(0), QStringLiteral("0"));
    QCOMPARE(Conversions::integerText(225), QStringLiteral("225"));
    // fix cuts towards zero, where rounding down would give -3; 66.67 likewise becomes 66, not 67.
    QCOMPARE(Conversions::fix(-2.7), -2.0);
    QCOMPARE(Conversions::fix(66.6666666666667), 66.0);
}

QTEST_GUILESS_MAIN(tst_Conversions)
#include "tst_conversions.moc"
