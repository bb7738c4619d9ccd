// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "frmHallofFame.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

class tst_FameWindow : public QObject
{
    Q_OBJECT

private slots:
    void opensOnFreePlaces_data();
    void opensOnFreePlaces();
    void showsEveryEntryAsStored_data();
    void showsEveryEntryAsStored();
    void reopensOnThe60SecondTable();
    void clearEmptiesEveryTableAndKeepsTheChoice();
    void optionRereadsTheFile();
    void escapeClosesNothing();
    void everyTextFits();
};

static const FameFile::Tables ThreeTables = TablesOf(
    {"60/1=Ann|Addition|1600", "60/2=Bob|Division|900", "120/1=Cy|Subtraction|2500",
     "120/10=Di|Multiplication|5", "300/1=Ed|Multiplication|7000", "300/2=Flo|Addition|6000"});

// The three labels of every rank as "name|operation|score", ranks 1 to 10.
static QStringList Shown(const QWidget& window)
{
    QStringList rows;
    for (int rank = 1; rank <= FameRanks; ++rank) {
        QStringList row;
        for (const char* column : {"Name", "Oper", "Score"}) {
            const auto* label = window.findChild<QLabel*>(column + QString::number(rank));
            row << (label ? label->text() : QStringLiteral("missing"));
        }
        rows << row.join(u'|');
    }
    return rows;
}

static QStringList Rows(const FameTable& table)
{
    QStringList rows;
    for (const FameEntry& entry : table)
        rows << entry.name + u'|' + entry.operation + u'|' + entry.score;
    return rows;
}

static void Click(const QWidget& window, const char* name)
{
    auto* button = window.findChild<QAbstractButton*>(name);
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

static bool Chosen(const QWidget& window, const char* name)
{
    const auto* option = window.findChild<QRadioButton*>(name);
    return option && option->isChecked();
}

void tst_FameWindow::opensOnFreePlaces_data()
{
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cleared file") << true;
    QTest::newRow("no file") << false;
}

void tst_FameWindow::opensOnFreePlaces()
{
    QFETCH(bool, cleared);
    FameFixture game;
    if (cleared)
        QVERIFY(game.writeFame({}));
    frmHallofFame window(game.drill);
    QVERIFY(Chosen(window, "opt60"));
    QCOMPARE(Shown(window), QStringList(FameRanks, "None|None|None"));
    QCOMPARE(QFileInfo::exists("fame.dat"), cleared);
}

void tst_FameWindow::showsEveryEntryAsStored_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    const QByteArray freeLines = QByteArray("\"None\",\"None\",\"None\"\r\n").repeated(27);
    QTest::newRow("entries the game could not have written")
        << QByteArray("\"Di\",\"multiplication\",\"1,600\"\r\n\"Ed\",\"Juggling\",\"lots\"\r\n"
                      "\"Flo\",\"None\",\"7\"\r\n") +
               freeLines
        << QStringList{"Di|multiplication|1,600", "Ed|Juggling|lots", "Flo|None|7"};
    QTest::newRow("names in an 8-bit code page")
        << ReadBytes(QStringLiteral(":/fixtures/eight-bit.dat"))
        << QStringList{u"Jos\u00e9|Multiplication|1600"_qs, u"Ren\u00e9e|Addition|900"_qs};
}

void tst_FameWindow::showsEveryEntryAsStored()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);
    FameFixture game;
    QVERIFY(WriteBytes("fame.dat", file));
    frmHallofFame window(game.drill);
    while (rows.size() < FameRanks)
        rows << "None|None|None";
    QCOMPARE(Shown(window), rows);
}

void tst_FameWindow::reopensOnThe60SecondTable()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    QPointer<frmHallofFame> window = new frmHallofFame(game.drill);
    window->show();
    QCOMPARE(Shown(*window), Rows(ThreeTables.Fame60));

    Click(*window, "opt300");
    QCOMPARE(Shown(*window), Rows(ThreeTables.Fame300));
    Click(*window, "cmdDone");
    QTRY_VERIFY(window.isNull());

    window = new frmHallofFame(game.drill);
    QVERIFY(Chosen(*window, "opt60"));
    QVERIFY(!Chosen(*window, "opt300"));
    QCOMPARE(Shown(*window), Rows(ThreeTables.Fame60));
    delete window;
}

void tst_FameWindow::clearEmptiesEveryTableAndKeepsTheChoice()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    frmHallofFame window(game.drill);
    Click(window, "opt120");
    QCOMPARE(Shown(window), Rows(ThreeTables.Fame120));

    Click(window, "cmdClear");

    QCOMPARE(Shown(window), QStringList(FameRanks, "None|None|None"));
    QVERIFY(Chosen(window, "opt120"));
    QCOMPARE(game.fameBytes(), FameFile::Format({}));
    QVERIFY(game.platform.log.isEmpty());
}

void tst_FameWindow::optionRereadsTheFile()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    frmHallofFame window(game.drill);

    const FameFile::Tables later = TablesOf({"60/1=Gus|Division|9999"});
    QVERIFY(game.writeFame(later));
    QCOMPARE(Shown(window), Rows(ThreeTables.Fame60));
    Click(window, "opt60");
    QCOMPARE(Shown(window), Rows(later.Fame60));
}

void tst_FameWindow::escapeClosesNothing()
{
    FameFixture game;
    QVERIFY(game.writeFame(ThreeTables));
    frmHallofFame window(game.drill);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : {"opt60", "cmdClear", "cmdDone"}) {
        auto* control = window.findChild<QWidget*>(name);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QTest::keyClick(control, Qt::Key_Return);
        QVERIFY2(window.isVisible(), name);
    }
    QCOMPARE(game.fameBytes(), FameFile::Format(ThreeTables));
}

void tst_FameWindow::everyTextFits()
{
    FameFixture game;
    QVERIFY(game.writeFame(TablesOf({"60/1=Ann|Multiplication|1600"})));
    frmHallofFame window(game.drill);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    QVERIFY(controls.size() > 35);
    for (const QWidget* control : controls) {
        if (qobject_cast<const QLabel*>(control) || qobject_cast<const QAbstractButton*>(control))
            QVERIFY2(control->sizeHint().width() <= control->width(),
                     qPrintable(control->objectName()));
    }
}

QTEST_MAIN(tst_FameWindow)
#include "tst_fame_window.moc"
