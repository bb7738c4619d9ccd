// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowFixture.h"
#include "fame/FameFile.h"
#include "fame/HallOfFameWindow.h"
#include "forms/FittingLabel.h"

#include <QAccessible>
#include <QDir>
#include <QFontMetricsF>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>
#include <set>

// Every text a label of the main window can show is shown whole, in its own font where it fits
// and in the largest size of that font that fits where it does not; a long Hall of Fame entry
// stays in its row. The suite runs on screens scaled by 1, 1.5 and 2 (QT_SCALE_FACTOR).
class tst_Fit : public QObject
{
    Q_OBJECT

private slots:
    void everyTextIsShownWhole_data();
    void everyTextIsShownWhole();
    void longHallOfFameEntriesStayInTheirRows();
    void captionsAreNotFittingLabels_data();
    void captionsAreNotFittingLabels();
};

namespace {

// The part of a label that its text inks, in device pixels: the label alone, drawn over nothing.
QRect inkOf(QWidget* label)
{
    const qreal ratio = label->devicePixelRatioF();
    QImage image(label->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    label->render(&image, {}, {}, QWidget::DrawChildren);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

bool fits(const QFont& font, const QString& text, const QLabel* label)
{
    const QFontMetricsF metrics(font, label);
    const QRectF ink = metrics.boundingRect(text);
    return std::max(metrics.horizontalAdvance(text), ink.right()) -
               std::min<qreal>(0, ink.left()) <=
           label->contentsRect().width();
}

// The numbers the problem table can put in each place, over the widest range a game accepts:
// every accepted range draws from part of it.
QStringList drawnOf(const QString& symbol, bool first)
{
    GameState state;
    GameDisplay display;
    FakePlatform platform;
    Drill drill(state, display, platform);
    state.game.operation = operationShownAs(symbol).value();
    state.rangeStart = LowestRangeStart;
    state.rangeEnd = HighestRangeEnd;
    drill.fillProblemTable();
    std::set<int> numbers;
    for (int row = 1; row <= state.problemCount; ++row)
        numbers.insert(first ? state.problems[row].first : state.problems[row].second);
    QStringList texts;
    for (int number : numbers)
        texts << QString::number(number);
    return texts;
}

} // namespace

void tst_Fit::everyTextIsShownWhole_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("texts");
    auto row = [](const char* label, const QStringList& texts) {
        QTest::newRow(label) << QString::fromLatin1(label) << texts;
    };
    // The numbers of every operation in the places of its layout, every symbol and every name.
    QStringList firsts;
    QStringList seconds;
    QStringList divisionFirsts;
    QStringList divisionSeconds;
    QStringList symbols;
    QStringList names{"Thanks for downloading"};
    for (const OperationRules& rules : Operations) {
        const QString symbol = QString::fromLatin1(rules.symbol);
        (rules.divisionLayout ? divisionFirsts : firsts) << drawnOf(symbol, true);
        (rules.divisionLayout ? divisionSeconds : seconds) << drawnOf(symbol, false);
        symbols << symbol;
        names << QString::fromLatin1(rules.name);
    }
    for (QStringList* numbers : {&firsts, &seconds, &divisionFirsts, &divisionSeconds})
        numbers->removeDuplicates();
    // The seconds each timed length starts from, among the texts of a countdown.
    QStringList counter{"00.0"};
    for (const LengthRules& rules : Lengths) {
        if (rules.seconds > 0)
            counter << QString::number(rules.seconds);
    }
    counter << QStringList{"299.9", "199.9", "0.0", "--"};
    row("lblNum1", firsts);
    row("lblNum2", seconds);
    row("lblOper", symbols);
    row("lblDivNum1", divisionFirsts);
    row("lblDivNum2", divisionSeconds);
    row("lblCounter", counter);
    row("lblSeconds", {"SECONDS", "PRACTICE"});
    const QStringList counts = {"0", "9", "100", "9999", "32767"};
    row("lblCorrectNum", counts);
    row("lblWrongNum", counts);
    row("lblTotalNum", counts);
    row("lblPercentNum", {"0", " 0%", " 33%", " 100%"});
    row("lblScoreNum", {"0", "100", "9801", "3276700"});
    row("lblSetOper", names);
    row("lblSetRange",
        {"Zorbel 2", "Numbers 0 - 9", "Numbers -9 - 15", "Numbers -9 - -9", "Numbers 10 - 15"});
}

void tst_Fit::everyTextIsShownWhole()
{
    QFETCH(QString, label);
    QFETCH(QStringList, texts);
    QVERIFY(texts.size() > 1);
    WindowFixture game;
    game.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&game.window));
    auto* shownIn = game.window.findChild<FittingLabel*>(label);
    QVERIFY(shownIn);
    const QFont own = shownIn->font();
    const qreal ratio = shownIn->devicePixelRatioF();
    const int width = qRound(shownIn->width() * ratio);
    const Qt::Alignment alignment = shownIn->alignment() & Qt::AlignHorizontal_Mask;
    int shrunk = 0;

    for (const QString& text : texts) {
        shownIn->setText(text);
        const QByteArray what = label.toLatin1() + " showing \"" + text.toLatin1() + '"';
        QCOMPARE(shownIn->text(), text);
        const QFont font = shownIn->shownFont();
        QVERIFY2(fits(font, text, shownIn), what);
        if (fits(own, text, shownIn)) {
            QVERIFY2(font == own, what);
        } else {
            ++shrunk;
            // The same face, as large as it can be.
            QVERIFY2(font.family() == own.family() && font.bold() == own.bold(), what);
            QVERIFY2(font.pointSizeF() < own.pointSizeF(), what);
            QFont larger = font;
            larger.setPointSizeF(font.pointSizeF() + 0.25);
            QVERIFY2(!fits(larger, text, shownIn), what);
        }

        // On the screen: nothing of the text at the edge where it would be cut off, and it
        // stands where its alignment puts it.
        const QRect ink = inkOf(shownIn);
        const QByteArray where = what + " inks " + QByteArray::number(ink.left()) + " to " +
                                 QByteArray::number(ink.right()) + " of " +
                                 QByteArray::number(width);
        QVERIFY2(!ink.isEmpty(), what);
        if (alignment != Qt::AlignLeft)
            QVERIFY2(ink.left() > 0, where);
        if (alignment != Qt::AlignRight)
            QVERIFY2(ink.right() < width - 1, where);
        if (alignment == Qt::AlignRight)
            QVERIFY2(width - 1 - ink.right() <= qCeil(4 * ratio), where);
    }
    qInfo("%s: %d of %lld texts drawn smaller", qPrintable(label), shrunk, texts.size());
}

// A name or a score wider than its column shows on one line, cut off at the
// column's edge, and nothing of it reaches the next row; screen readers still read it whole.
void tst_Fit::longHallOfFameEntriesStayInTheirRows()
{
    QTemporaryDir folder;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    const QString name = QStringLiteral("Maximilian Bartholomew Featherstonehaugh the Third");
    const QString operation = QStringLiteral("Multiplication");
    const QString score = QStringLiteral("1234567890123456789");
    FameFile::Tables tables;
    tables[GameLength::Seconds60][0] = {name, operation, score};
    tables[GameLength::Seconds60][1] = {QStringLiteral("Ann"), QStringLiteral("Addition"),
                                        QStringLiteral("9")};
    QString error;
    QVERIFY(FameFile::save(QStringLiteral("fame.dat"), tables, &error));

    WindowFixture game;
    HallOfFameWindow window(game.window.drill());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int rowPitch = 240 / 15;
    for (const auto& [column, text] : {std::pair{"Name1", name}, std::pair{"Score1", score}}) {
        auto* label = window.findChild<QLabel*>(QString::fromLatin1(column));
        QVERIFY(label);
        QCOMPARE(label->text(), text);
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(text) > label->width(), column);
        const qreal ratio = label->devicePixelRatioF();
        const QRect ink = inkOf(label);
        QVERIFY2(!ink.isEmpty(), column);
        QVERIFY2(ink.bottom() < rowPitch * ratio, column);
        QVERIFY2(ink.right() >= qRound(label->width() * ratio) - qCeil(2 * ratio), column);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), text);
    }
    QVERIFY(QDir::setCurrent(before));
}

void tst_Fit::captionsAreNotFittingLabels_data()
{
    QTest::addColumn<QString>("caption");
    for (const char* caption :
         {"lblCorrect", "lblWrong", "lblTotal", "lblPercent", "lblScore", "lblCurSet"})
        QTest::newRow(caption) << QString::fromLatin1(caption);
}

// The captions keep their one size: looked up as fitting labels, as the test above looks up the
// game's texts, they are not found, although they are labels.
void tst_Fit::captionsAreNotFittingLabels()
{
    QFETCH(QString, caption);
    WindowFixture game;
    QVERIFY(game.window.findChild<QLabel*>(caption));
    QCOMPARE(game.window.findChild<FittingLabel*>(caption), nullptr);
}

QTEST_MAIN(tst_Fit)
#include "tst_fit.moc"
