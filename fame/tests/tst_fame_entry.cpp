// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "engine/DataFile.h"
#include "fame/HallOfFame.h"
#include "testing/FileOwner.h"
#include "testing/FullDisk.h"
#include "testing/GameLockFile.h"
#include "testing/LocaleOfItsOwn.h"
#include "testing/TakenPermissions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>

#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

class tst_FameEntry : public QObject
{
    Q_OBJECT

private slots:
    void loadFameLeavesTheFileAlone_data();
    void loadFameLeavesTheFileAlone();
    void rankAndShift_data();
    void rankAndShift();
    void entryFields_data();
    void entryFields();
    void foreignEntriesAreKept_data();
    void foreignEntriesAreKept();
    void eightBitFile_data();
    void eightBitFile();
    void eachLineKeepsItsEncoding_data();
    void eachLineKeepsItsEncoding();
    void ratingSound_data();
    void ratingSound();
    void placeTakenWhileTheNameIsTyped_data();
    void placeTakenWhileTheNameIsTyped();
    void clearFame();
    void failedSave_data();
    void failedSave();
    void readOnlyFolder_data();
    void readOnlyFolder();
    void unreadableFileIsLeftAsItWas();
    void fileOfItsOwner_data();
    void fileOfItsOwner();
    void fileNearTheReadBound_data();
    void fileNearTheReadBound();
    void lockHeldByAnotherProgram_data();
    void lockHeldByAnotherProgram();
};

static const QString Prompt = QStringLiteral("Congradulations! You made it to the Hall of Fame! "
                                             "Please enter your name!|Hall Of Fame|************");

// Tables whose other two lengths hold an entry each, so that a change to them shows.
static FameFile::Tables neighbours()
{
    return tablesOf({"60/1=Sixty|Division|60", "120/1=OneTwenty|Division|120",
                     "300/1=ThreeHundred|Division|300"});
}

static FameTable& tableOf(FameFile::Tables& tables, int length)
{
    return tables[timedLengthOfSeconds(length).value()];
}

void tst_FameEntry::loadFameLeavesTheFileAlone_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("no file") << false << QByteArray() << QStringList();
    QTest::newRow("empty file") << true << QByteArray() << QStringList();
    QTest::newRow("garbage") << true << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                             << QStringList{u"60/1=\u2030PNG|\u001a|"_s + QString(3, QChar(0))};
    QTest::newRow("damaged after two entries")
        << true
        << QByteArray("\"Ann\",\"Addition\",\"5\"\n\"Bob\",\"Division\",\"4\"\n\"Cy\",\"Div")
        << QStringList{"60/1=Ann|Addition|5", "60/2=Bob|Division|4"};
}

void tst_FameEntry::loadFameLeavesTheFileAlone()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, places);
    FameFixture game;
    if (exists)
        QVERIFY(writeBytes("fame.dat", bytes));
    game.state.fame[GameLength::Seconds120][3] = {"Left", "Over", "1"};

    HallOfFame(game.drill).loadFame();

    QCOMPARE(game.tables(), tablesOf(places));
    QCOMPARE(QFileInfo::exists("fame.dat"), exists);
    QCOMPARE(linesOf(game.fameBytes()), linesOf(bytes));
    QVERIFY(game.platform.log.isEmpty());
}

void tst_FameEntry::rankAndShift_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("scores");
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("rank");

    const QStringList full{"1000", "900", "800", "700", "600", "500", "400", "300", "200", "100"};
    QStringList fullWithZero = full;
    fullWithZero.last() = "0";

    QTest::newRow("empty table") << 60 << QStringList() << "500" << 1;
    QTest::newRow("empty table, score 0") << 60 << QStringList() << "0" << 1;
    QTest::newRow("beats the best") << 60 << QStringList{"900", "500"} << "901" << 1;
    QTest::newRow("tie goes below") << 60 << QStringList{"900", "500", "300"} << "500" << 3;
    QTest::newRow("score 0 only into a free place")
        << 60 << QStringList{"900", "0", "0"} << "0" << 4;
    QTest::newRow("1600, 1200, new 1200") << 60 << QStringList{"1600", "1200"} << "1200" << 3;
    QTest::newRow("full, tenth not beaten") << 60 << full << "100" << 0;
    QTest::newRow("full of zeros, score 0") << 60 << fullWithZero << "0" << 0;
    QTest::newRow("full, tenth beaten") << 60 << full << "101" << 10;
    QTest::newRow("full, new best drops the tenth") << 60 << full << "5000" << 1;
    QTest::newRow("120 seconds") << 120 << QStringList{"1600", "1200"} << "1300" << 2;
    QTest::newRow("300 seconds") << 300 << QStringList{"800"} << "700" << 2;
    QTest::newRow("300 seconds, full") << 300 << full << "50" << 0;
}

void tst_FameEntry::rankAndShift()
{
    QFETCH(int, length);
    QFETCH(QStringList, scores);
    QFETCH(QString, score);
    QFETCH(int, rank);

    FameFile::Tables before = neighbours();
    FameTable& table = tableOf(before, length);
    table = freeFameTable();
    for (int i = 0; i < scores.size(); ++i)
        table[i] = {QStringLiteral("P%1").arg(i + 1), "Addition", scores[i]};

    FameFixture game;
    QVERIFY(game.writeFame(before));
    const QDateTime longAgo(QDate(2001, 2, 3), QTime(4, 5, 6));
    {
        QFile file("fame.dat");
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    }
    game.ranOut(length, Operation::Multiplication, score.toLongLong(), "Zed");

    HallOfFame(game.drill).addToFame();

    if (rank == 0) {
        QVERIFY(game.platform.prompts.isEmpty());
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(before)));
        QCOMPARE(QFileInfo("fame.dat").lastModified(), longAgo);
        QCOMPARE(game.tables(), before);
        return;
    }
    FameFile::Tables after = before;
    FameTable& changed = tableOf(after, length);
    std::copy(table.begin() + rank - 1, table.end() - 1, changed.begin() + rank);
    changed[rank - 1] = {"Zed", "Multiplication", score};
    QCOMPARE(game.platform.prompts, QStringList{Prompt});
    QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(after)));
    QCOMPARE(game.tables(), after);
}

void tst_FameEntry::entryFields_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("operation");

    QTest::newRow("name, addition") << QStringList{"Ann"} << "+"
                                    << "Ann"
                                    << "Addition";
    QTest::newRow("cancelled, subtraction") << QStringList() << "-"
                                            << ""
                                            << "Subtraction";
    QTest::newRow("asterisks kept, multiplication") << QStringList{"************"} << "X"
                                                    << "************"
                                                    << "Multiplication";
    QTest::newRow("comma, division") << QStringList{"Smith, Jo"} << "/"
                                     << "Smith, Jo"
                                     << "Division";
    QTest::newRow("double quotes") << QStringList{R"(Jo "Ace" Smith)"} << "+"
                                   << "Jo 'Ace' Smith"
                                   << "Addition";
    QTest::newRow("quote and comma") << QStringList{R"(",",")"} << "+"
                                     << "',','"
                                     << "Addition";
    QTest::newRow("non-ASCII") << QStringList{"Zoë Ærøskøbing"} << "X"
                               << "Zoë Ærøskøbing"
                               << "Multiplication";
}

void tst_FameEntry::entryFields()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, symbol);
    QFETCH(QString, name);
    QFETCH(QString, operation);

    FameFixture game;
    const FameFile::Tables before =
        tablesOf({"60/1=Ann|Addition|500", "60/2=Bob|Division|100", "120/1=Cy|Addition|9"});
    QVERIFY(game.writeFame(before));
    game.ranOut(60, operationShownAs(symbol).value(), 300, {});
    game.platform.names = typed;

    HallOfFame fame(game.drill);
    fame.addToFame();
    fame.loadFame();

    FameFile::Tables after = before;
    after[GameLength::Seconds60][2] = after[GameLength::Seconds60][1];
    after[GameLength::Seconds60][1] = {name, operation, "300"};
    QCOMPARE(game.tables(), after);
}

void tst_FameEntry::foreignEntriesAreKept_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<int>("rank");
    // By their leading values the stored scores rank 900, 1 ("1,600"), 0 ("lots") and 0.
    QTest::newRow("above all") << "1000" << 1;
    QTest::newRow("above a score of leading value 1") << "5" << 2;
    QTest::newRow("tied with it, below") << "1" << 3;
    QTest::newRow("0, into the first free place") << "0" << 5;
}

// Entries that the game could not have written (an operation it does not know, a score that is
// not a plain number) are places like any other: ranked by their scores' leading values, and
// written back as they stood.
void tst_FameEntry::foreignEntriesAreKept()
{
    QFETCH(QString, score);
    QFETCH(int, rank);
    const QList<QByteArray> stored{
        R"("Yo","Juggling","900")",
        R"("Zed","multiplication","1,600")",
        R"("Xi","Division","lots")",
        R"("Wu","None","0")",
    };
    FameFixture game;
    QVERIFY(writeBytes("fame.dat", fameFileStartingWith(stored)));
    game.ranOut(60, Operation::Addition, score.toLongLong(), "Ann");

    HallOfFame(game.drill).addToFame();

    QList<QByteArray> lines = stored;
    lines.insert(rank - 1, QByteArray(R"("Ann","Addition",")") + score.toLatin1() + '"');
    QCOMPARE(linesOf(game.fameBytes()), linesOf(fameFileStartingWith(lines)));
}

void tst_FameEntry::eightBitFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    const QByteArray file = readBytes(QStringLiteral(":/fixtures/eight-bit.dat"));
    if (file.isEmpty())
        qFatal("The fixture eight-bit.dat is missing");
    const QByteArray jose = R"("Jos)"
                            "\xe9"
                            R"(","Multiplication","1600")"
                            "\r\n";
    const QByteArray renee = R"("Ren)"
                             "\xe9"
                             R"(e","Addition","900")"
                             "\r\n";
    QVERIFY(file.startsWith(jose + renee));
    const QByteArray rest = file.mid(jose.size() + renee.size());
    const QByteArray freeLine = FreeFameLine + "\r\n";
    QTest::newRow("a name Windows-1252 holds")
        << u"Zo\u00eb"_s
        << fameFileEndedFree(jose +
                             R"("Zo)"
                             "\xc3\xab"
                             R"(","Addition","1000")"
                             "\r\n" +
                             renee + rest.mid(freeLine.size()));
    QTest::newRow("a name Windows-1252 lacks")
        << u"\u0141ukasz"_s
        << fameFileEndedFree(jose +
                             "\"\xc5\x81ukasz\",\"Addition\",\"1000\""
                             "\r\n" +
                             renee + rest.mid(freeLine.size()));
}

// A Hall of Fame written in an 8-bit code page, as one carried over from another system: its
// names show their letters, and every entry that the game does not change keeps its bytes; a new
// name is written in the locale's encoding, UTF-8 here, which the next start reads it in.
void tst_FameEntry::eightBitFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    FameFixture game;
    QVERIFY(writeBytes("fame.dat", readBytes(QStringLiteral(":/fixtures/eight-bit.dat"))));
    game.ranOut(60, Operation::Addition, 1000, name);
    HallOfFame fame(game.drill);
    fame.loadFame();
    QCOMPARE(game.state.fame[GameLength::Seconds60][0].name, u"Jos\u00e9"_s);

    fame.addToFame();

    QCOMPARE(linesOf(game.fameBytes()), linesOf(written));
    QCOMPARE(game.state.fame[GameLength::Seconds60][1].name, name);
    fame.loadFame();
    QCOMPARE(game.state.fame[GameLength::Seconds60][2].name, u"Ren\u00e9e"_s);
}

// The lines of a fixture with the 60-second table's line for rank given in the place of that rank,
// the ranks below it one down and the tenth off the table, as an entry at that rank leaves them;
// the places the fixture lacks free.
static QByteArray withEntry(const char* fixture, int rank, const QByteArray& line)
{
    const QByteArray bytes = readBytes(QStringLiteral(":/fixtures/") + QLatin1String(fixture));
    if (bytes.isEmpty())
        qFatal("The fixture %s is missing", fixture);
    QList<QByteArray> lines = bytes.split('\n');
    lines.insert(rank - 1, line + '\r');
    lines.removeAt(FameRanks);
    return fameFileEndedFree(lines.join('\n'));
}

void tst_FameEntry::eachLineKeepsItsEncoding_data()
{
    QTest::addColumn<bool>("latin1");
    // LC_CTYPE switched to UTF-8 in the game, as Qt later than 6.4 switches it.
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QStringList>("shown");

    const QString free = QStringLiteral("None");
    const auto latin1 = [&](const QString& name) {
        return QStringList{u"Jos\u00e9"_s, name, u"M\u00fcller"_s} + QStringList(7, free);
    };
    QTest::newRow("ISO-8859-1: a name Latin-1 lacks in UTF-8, the others as they were")
        << true << false << "latin-1.dat" << u"\u20acva"_s
        << withEntry("latin-1.dat", 2, "\"\xe2\x82\xacva\",\"Addition\",\"1000\"")
        << latin1(u"\u20acva"_s);
    QTest::newRow("ISO-8859-1: a name Latin-1 holds in Latin-1")
        << true << false << "latin-1.dat" << u"Zo\u00eb"_s
        << withEntry("latin-1.dat", 2, "\"Zo\xeb\",\"Addition\",\"1000\"") << latin1(u"Zo\u00eb"_s);
    // Its Latin-1 bytes, 0xC3 0xA9, would read back as UTF-8's for "\u00e9".
    QTest::newRow("ISO-8859-1: a name whose Latin-1 bytes are UTF-8 in UTF-8")
        << true << false << "latin-1.dat" << u"\u00c3\u00a9ric"_s
        << withEntry("latin-1.dat", 2, "\"\xc3\x83\xc2\xa9ric\",\"Addition\",\"1000\"")
        << latin1(u"\u00c3\u00a9ric"_s);
    QTest::newRow("ISO-8859-1, LC_CTYPE switched to UTF-8: a name Latin-1 holds in Latin-1")
        << true << true << "latin-1.dat" << u"Zo\u00eb"_s
        << withEntry("latin-1.dat", 2, "\"Zo\xeb\",\"Addition\",\"1000\"") << latin1(u"Zo\u00eb"_s);
    QTest::newRow("ISO-8859-1, LC_CTYPE switched to UTF-8: a name Latin-1 lacks in UTF-8")
        << true << true << "latin-1.dat" << u"\u20acva"_s
        << withEntry("latin-1.dat", 2, "\"\xe2\x82\xacva\",\"Addition\",\"1000\"")
        << latin1(u"\u20acva"_s);
    QTest::newRow("C.UTF-8: the Latin-1 names as they were, a new name in UTF-8")
        << false << false << "latin-1.dat" << u"Zo\u00eb"_s
        << withEntry("latin-1.dat", 2, "\"Zo\xc3\xab\",\"Addition\",\"1000\"")
        << latin1(u"Zo\u00eb"_s);

    // A file saved by an editor that starts it with UTF-8's byte order mark: the mark is no part
    // of the first name, and stays at the start of the file.
    QTest::newRow("C.UTF-8: a byte order mark before the first line")
        << false << false << "byte-order-mark.dat"
        << "Ann" << withEntry("byte-order-mark.dat", 2, "\"Ann\",\"Addition\",\"1000\"")
        << (QStringList{u"Zo\u00eb"_s, "Ann"} + QStringList(8, free));

    // Zo\u00eb's line is UTF-8, Jos\u00e9's at rank 10 Windows-1252; the entry at rank 8 puts him
    // off the table.
    const auto mixed = [&](const QString& name) {
        return QStringList{u"Zo\u00eb"_s, "Ann", "Bob", "Cy",  "Di",
                           "Ed",          "Fay", name,  "Gus", "Hal"};
    };
    QTest::newRow("C.UTF-8: Jos\u00e9 off the end, Zo\u00eb as she was")
        << false << false << "mixed.dat"
        << "Ivy" << withEntry("mixed.dat", 8, "\"Ivy\",\"Addition\",\"1000\"") << mixed("Ivy");
    QTest::newRow("ISO-8859-1: Jos\u00e9 off the end, Zo\u00eb as she was")
        << true << false << "mixed.dat" << u"\u20acva"_s
        << withEntry("mixed.dat", 8, "\"\xe2\x82\xacva\",\"Addition\",\"1000\"")
        << mixed(u"\u20acva"_s);
}

// Two starts of the game in one locale, each a process of its own: the first enters a name into
// a file whose lines are in different encodings, the second shows the names. Every line the game
// did not change keeps its bytes, every name shows its letters, the new one as it was typed; also
// where Qt has switched the game's LC_CTYPE to UTF-8, the locale's encoding is the player's.
void tst_FameEntry::eachLineKeepsItsEncoding()
{
    QFETCH(bool, latin1);
    QFETCH(bool, switched);
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(QByteArray, written);
    QFETCH(QStringList, shown);

    const ChosenLocale chosen(latin1);
    QVERIFY2(chosen.ready(), qPrintable(chosen.error()));
    QTemporaryDir folder;
    QVERIFY(writeBytes(folder.filePath("fame.dat"),
                       readBytes(QStringLiteral(":/fixtures/") + fixture)));

    const QStringList inFolder =
        switched ? QStringList{folder.path(), "utf8-ctype"} : QStringList{folder.path()};
    const ProcessRun entered =
        runInLocale(QStringLiteral(FAME_IN_LOCALE), inFolder + QStringList{"enter", name, "1000"},
                    chosen.name(), chosen.path());
    QVERIFY2(entered.succeeded, entered.errors.constData());
    QCOMPARE(linesOf(readBytes(folder.filePath("fame.dat"))), linesOf(written));

    const ProcessRun next =
        runInLocale(QStringLiteral(FAME_IN_LOCALE), inFolder + QStringList{"show"}, chosen.name(),
                    chosen.path());
    QVERIFY2(next.succeeded, next.errors.constData());
    const QStringList lines = QString::fromUtf8(next.output).split(u'\n');
    QCOMPARE(lines.value(0), latin1 ? QStringLiteral("ISO-8859-1") : QStringLiteral("UTF-8"));
    QCOMPARE(lines.mid(1, FameRanks), shown);
}

void tst_FameEntry::ratingSound_data()
{
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<QString>("sound");
    QTest::newRow("100") << 1 << 0 << "hundred.wav";
    QTest::newRow("99") << 99 << 1 << "ok.wav";
    QTest::newRow("50") << 1 << 1 << "ok.wav";
    QTest::newRow("49") << 49 << 51 << "bad.wav";
    QTest::newRow("0") << 0 << 1 << "bad.wav";
    QTest::newRow("no answers") << 0 << 0 << "bad.wav";
}

void tst_FameEntry::ratingSound()
{
    QFETCH(int, right);
    QFETCH(int, wrong);
    QFETCH(QString, sound);

    FameFixture game;
    game.state.sounds.soundOn = true;
    game.state.sounds.sound100 = "hundred.wav";
    game.state.sounds.okSound = "ok.wav";
    game.state.sounds.badSound = "bad.wav";
    game.state.timedLength = 120;
    game.state.game.phase = GamePhase::Over;
    game.state.game.correct = right;
    game.state.game.wrong = wrong;

    HallOfFame(game.drill).addToFame();

    QCOMPARE(game.state.nextSound, sound);
    QCOMPARE(game.platform.log, QStringList({"playWave " + sound, "askText"}));
}

void tst_FameEntry::placeTakenWhileTheNameIsTyped_data()
{
    QTest::addColumn<int>("othersScore");
    QTest::addColumn<int>("othersPlaces");
    QTest::addColumn<bool>("entered");
    // The game's score is 500, and the table holds one place when the name is asked for.
    QTest::newRow("ten better scores") << 900 << 10 << false;
    QTest::newRow("ten equal scores") << 500 << 10 << false;
    QTest::newRow("nine better scores") << 900 << 9 << true;
    QTest::newRow("ten lower scores") << 400 << 10 << true;
}

// Another game sharing the folder saves while this game's player types a name: the entry goes
// where it ranks in the file as it is then, or, when it ranks nowhere, the player is told so in
// one sentence and the other game's file is left as it was.
void tst_FameEntry::placeTakenWhileTheNameIsTyped()
{
    QFETCH(int, othersScore);
    QFETCH(int, othersPlaces);
    QFETCH(bool, entered);

    FameFixture game;
    QStringList first;
    for (int rank = 1; rank <= 9; ++rank)
        first << QStringLiteral("60/%1=P%1|Addition|%2").arg(rank).arg(1000 - rank);
    QVERIFY(game.writeFame(tablesOf(first)));
    QStringList others;
    for (int rank = 1; rank <= othersPlaces; ++rank)
        others << QStringLiteral("60/%1=O%1|Division|%2").arg(rank).arg(othersScore);
    const FameFile::Tables othersTables = tablesOf(others);
    game.platform.onAskText = [&] { QVERIFY(game.writeFame(othersTables)); };
    game.ranOut(60, Operation::Addition, 500, "Ann");

    HallOfFame(game.drill).addToFame();

    QCOMPARE(game.platform.prompts.size(), 1);
    if (entered) {
        QCOMPARE(game.platform.messages, QStringList());
        const FameFile::Tables tables = game.tables();
        const FameTable& table = tables[GameLength::Seconds60];
        QVERIFY(std::ranges::find(table, FameEntry{"Ann", "Addition", "500"}) != table.end());
        return;
    }
    QCOMPARE(game.platform.messages,
             QStringList{"While the name was typed, other games sharing the Hall of Fame filled "
                         "all its places with scores of 500 or more, so the score 500 was not "
                         "entered."});
    QCOMPARE(game.fameBytes(), FameFile::format(othersTables));
}

void tst_FameEntry::clearFame()
{
    FameFixture game;
    const FameFile::Tables before = neighbours();
    QVERIFY(game.writeFame(before));
    HallOfFame fame(game.drill);
    fame.loadFame();

    fame.clearFame();

    QCOMPARE(linesOf(game.fameBytes()), linesOf(fameFileOf()));
    QCOMPARE(game.tables(), before);
    QVERIFY(game.platform.log.isEmpty());
}

void tst_FameEntry::failedSave_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("disk full, entry") << false;
    QTest::newRow("disk full, clear") << true;
}

void tst_FameEntry::failedSave()
{
    QFETCH(bool, clear);

    FameFixture game;
    const FameFile::Tables before = neighbours();
    QVERIFY(game.writeFame(before));
    game.ranOut(60, Operation::Addition, 800, "Ann");
    {
        FullDisk full;
        HallOfFame fame(game.drill);
        if (clear)
            fame.clearFame();
        else
            fame.addToFame();
    }

    QCOMPARE(game.platform.messages.size(), 1);
    QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: ") &&
                 game.platform.messages[0].endsWith(". The file fame.dat is left as it was."),
             qPrintable(game.platform.messages[0]));
    QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(before)));
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
    if (!clear)
        QCOMPARE(game.state.fame[GameLength::Seconds60][0], (FameEntry{"Ann", "Addition", "800"}));
}

void tst_FameEntry::readOnlyFolder_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::addColumn<bool>("clear");
    QTest::newRow("writable file, entry") << false << false;
    QTest::newRow("writable file, clear") << false << true;
    QTest::newRow("read-only file, entry") << true << false;
    QTest::newRow("read-only file, clear") << true << true;
}

// In a folder where no new file can be made, a file that may be written is rewritten in place; a
// file that may not be written is left as it was, and the player is told.
void tst_FameEntry::readOnlyFolder()
{
    QFETCH(bool, readOnlyFile);
    QFETCH(bool, clear);

    FameFixture game;
    const FameFile::Tables before = neighbours();
    QVERIFY(game.writeFame(before));
    game.ranOut(60, Operation::Addition, 800, "Ann");

    // The message waits for the player: another game must not wait for it.
    bool lockFreeDuringMessage = false;
    game.platform.onShowMessage = [&] {
        lockFreeDuringMessage = DataFile::Lock("fame.dat").held();
    };
    {
        const QStringList readOnly = readOnlyFile ? QStringList{"fame.dat", game.folder.path()}
                                                  : QStringList{game.folder.path()};
        TakenPermissions taken(readOnly, QFileDevice::WriteOwner);
        QVERIFY(taken.taken());
        if (!taken.holds())
            QSKIP("This user may write into read-only folders");
        HallOfFame fame(game.drill);
        if (clear)
            fame.clearFame();
        else
            fame.addToFame();
    }
    QCOMPARE(lockFreeDuringMessage, readOnlyFile);

    FameFile::Tables saved = before;
    if (clear) {
        saved = {};
    } else {
        saved[GameLength::Seconds60][1] = saved[GameLength::Seconds60][0];
        saved[GameLength::Seconds60][0] = {"Ann", "Addition", "800"};
        QCOMPARE(game.tables(), saved);
    }
    if (readOnlyFile) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: "),
                 qPrintable(game.platform.messages[0]));
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(before)));
    } else {
        QCOMPARE(game.platform.messages, QStringList());
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(saved)));
    }
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

// A file that is there but cannot be read holds entries the game cannot see: a table without them
// must not take its place.
void tst_FameEntry::unreadableFileIsLeftAsItWas()
{
    FameFixture game;
    const FameFile::Tables before = neighbours();
    QVERIFY(game.writeFame(before));
    game.ranOut(60, Operation::Addition, 800, "Ann");
    {
        TakenPermissions unreadable("fame.dat", QFileDevice::ReadOwner);
        QVERIFY(unreadable.taken());
        if (!unreadable.holds())
            QSKIP("This process reads files without read permission");
        HallOfFame(game.drill).addToFame();
    }

    QCOMPARE(game.platform.messages.size(), 1);
    QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: "),
             qPrintable(game.platform.messages[0]));
    QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(before)));
}

void tst_FameEntry::fileOfItsOwner_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("saved");
    const uint mine = geteuid();
    QTest::newRow("read-only, entry") << mode_t(0444) << mine << false << false;
    QTest::newRow("read-only, clear") << mode_t(0444) << mine << true << false;
    QTest::newRow("read-only for its owner only") << mode_t(0466) << mine << false << false;
    QTest::newRow("nobody's, writable, entry") << mode_t(0666) << 65534u << false << true;
    QTest::newRow("nobody's, writable, clear") << mode_t(0666) << 65534u << true << true;
}

// A file that a player or a teacher made read-only in a folder that may be written is left as it
// was, and the player is told; a file that may be written keeps its owner, group and permissions.
void tst_FameEntry::fileOfItsOwner()
{
    QFETCH(mode_t, mode);
    QFETCH(uint, owner);
    QFETCH(bool, clear);
    QFETCH(bool, saved);

    FameFixture game;
    const FameFile::Tables before = neighbours();
    QVERIFY(game.writeFame(before));
    const QByteArray file = QByteArrayLiteral("fame.dat");
    if (!mayGiveFilesTo(owner))
        QSKIP("Only root can make a file of another user");
    const std::optional<struct stat> given = giveFile(file, owner, mode);
    QVERIFY(given);
    const struct stat was = *given;
    // Held to the permission bits as any user is, also as root.
    const Unprivileged asAnyUser;
    game.ranOut(60, Operation::Addition, 800, "Ann");
    HallOfFame fame(game.drill);
    if (clear)
        fame.clearFame();
    else
        fame.addToFame();

    FameFile::Tables tables = before;
    if (clear) {
        tables = {};
    } else {
        tables[GameLength::Seconds60][1] = tables[GameLength::Seconds60][0];
        tables[GameLength::Seconds60][0] = {"Ann", "Addition", "800"};
        QCOMPARE(game.tables(), tables);
    }
    if (saved) {
        QCOMPARE(game.platform.messages, QStringList());
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(tables)));
    } else {
        const QString lost =
            clear ? QString()
                  : QStringLiteral(" The entry of Ann with the score 800 was not saved.");
        QCOMPARE(game.platform.messages,
                 QStringList{"The Hall of Fame could not be saved: Permission denied." + lost +
                             " The file fame.dat is left as it was."});
        QCOMPARE(linesOf(game.fameBytes()), linesOf(FameFile::format(before)));
    }
    struct stat is
    {};
    QCOMPARE(stat(file.constData(), &is), 0);
    QCOMPARE(is.st_mode, was.st_mode);
    QCOMPARE(is.st_uid, was.st_uid);
    QCOMPARE(is.st_gid, was.st_gid);
    QCOMPARE(is.st_ino == was.st_ino, !saved);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

// Tables of long names whose file has exactly size bytes: every name is "x" letters, but for
// the last place of the 60-second table, whose name is last.
static QByteArray fameFileOfSize(qsizetype size, const QString& last)
{
    FameFile::Tables tables;
    for (FameTable& table : tables)
        for (int rank = 0; rank < FameRanks; ++rank)
            table[rank] = {QStringLiteral("x"), QStringLiteral("Addition"),
                           QString::number(1000 - 10 * rank)};
    FameEntry& pushedOut = tables[GameLength::Seconds60][FameRanks - 1];
    pushedOut.name = last;
    const qsizetype room = size - FameFile::format(tables).size();
    const qsizetype others = FameLineCount - 1;
    bool first = true;
    for (FameTable& table : tables) {
        for (FameEntry& entry : table) {
            if (&entry == &pushedOut)
                continue;
            entry.name += QString(room / others + (first ? room % others : 0), u'x');
            first = false;
        }
    }
    return FameFile::format(tables);
}

void tst_FameEntry::fileNearTheReadBound_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("pushedOut");
    QTest::addColumn<bool>("saved");
    // The bound is 4 MiB: a file of that size is read whole, and saved again when the new file
    // is no larger; a new file of more than that is never written, and a larger file never read.
    QTest::newRow("4 MiB, the entry's file is smaller")
        << qsizetype(4194304) << QStringLiteral("Tenth of the table") << true;
    QTest::newRow("4 MiB, the entry's file is larger")
        << qsizetype(4194304) << QStringLiteral("T") << false;
    QTest::newRow("4 MiB and a byte") << qsizetype(4194305) << QStringLiteral("T") << false;
    QTest::newRow("4 MiB and 40 bytes") << qsizetype(4194344) << QStringLiteral("T") << false;
}

// A file over the bound reads as a file that cannot be read, and a save that would write one
// fails: either way the player is told, and the file is left as it was, byte for byte.
void tst_FameEntry::fileNearTheReadBound()
{
    QFETCH(qsizetype, size);
    QFETCH(QString, pushedOut);
    QFETCH(bool, saved);

    FameFixture game;
    const QByteArray before = fameFileOfSize(size, pushedOut);
    QCOMPARE(before.size(), size);
    QVERIFY(writeBytes(QStringLiteral("fame.dat"), before));
    game.ranOut(60, Operation::Addition, 995, "Ann");
    HallOfFame(game.drill).addToFame();

    const QByteArray after = game.fameBytes();
    if (saved) {
        QCOMPARE(game.platform.messages, QStringList());
        // Every place was read: all but the one pushed out are saved again.
        FameFile::Tables tables = FameFile::parse(before);
        FameTable& sixty = tables[GameLength::Seconds60];
        std::move_backward(sixty.begin() + 1, sixty.end() - 1, sixty.end());
        sixty[1] = {"Ann", "Addition", "995"};
        QVERIFY(FameFile::parse(after) == tables);
        QVERIFY(after.size() < size);
        return;
    }
    QCOMPARE(game.platform.messages.size(), 1);
    QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: it ") &&
                 game.platform.messages[0].contains("larger than 4 MiB"),
             qPrintable(game.platform.messages[0]));
    QVERIFY(after == before);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

void tst_FameEntry::lockHeldByAnotherProgram_data()
{
    QTest::addColumn<bool>("lockFile");
    QTest::addColumn<bool>("unlistable");
    QTest::addColumn<bool>("letGo");
    // A program that locks the file itself, as a backup or a synchronisation tool may.
    QTest::newRow("file, kept locked") << false << false << false;
    QTest::newRow("file, let go meanwhile") << false << false << true;
    QTest::newRow("file in a folder that cannot be listed, kept locked") << false << true << false;
    QTest::newRow("file in a folder that cannot be listed, let go meanwhile")
        << false << true << true;
    // Another game that is saving, which holds the lock file beside the file.
    QTest::newRow("lock file, kept") << true << false << false;
    QTest::newRow("lock file, let go meanwhile") << true << false << true;
}

// Another game or program holds the file's lock: the game waits for it with its windows painting,
// saves the entry when it lets go in time, and otherwise tells the player why, and that the entry
// was not saved, and leaves the file as it was.
void tst_FameEntry::lockHeldByAnotherProgram()
{
    using namespace std::chrono_literals;
    QFETCH(bool, lockFile);
    QFETCH(bool, unlistable);
    QFETCH(bool, letGo);

    FameFixture game;
    const FameFile::Tables before = neighbours();
    QVERIFY(game.writeFame(before));
    const QByteArray bytesBefore = game.fameBytes();
    game.ranOut(60, Operation::Addition, 800, "Ann");
    // A lock of a descriptor of its own stands for another program's, as flock locks do; a lock
    // file that names this process stands for that of a game that runs.
    const QString lockFileName = game.folder.filePath(".fame.dat.zorbel2-lock");
    if (lockFile)
        QVERIFY(writeBytes(lockFileName, lockFileOf(getpid())));
    int other =
        open(QFile::encodeName(game.folder.filePath("fame.dat")).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(other >= 0);
    const auto closeOther = qScopeGuard([&] {
        if (other >= 0)
            close(other);
    });
    if (!lockFile)
        QCOMPARE(flock(other, LOCK_EX | LOCK_NB), 0);
    game.platform.onKeepPainting = [&] {
        if (letGo && game.platform.paintings == 3) {
            close(other);
            other = -1;
            QFile::remove(lockFileName);
        }
    };
    {
        std::optional<TakenPermissions> taken;
        if (unlistable) {
            taken.emplace(game.folder.path(), QFileDevice::ReadOwner);
            QVERIFY(taken->taken());
            QVERIFY2(taken->holds(), "This user lists folders without read permission");
        }
        HallOfFame fame(game.drill);
        fame.setLongestWait(letGo ? DataFile::LongestWait : 300ms);
        fame.addToFame();
    }

    if (letGo) {
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
        QCOMPARE(game.platform.paintings, 3);
        QCOMPARE(game.platform.messages, QStringList());
        QCOMPARE(FameFile::load("fame.dat")[GameLength::Seconds60][0],
                 (FameEntry{"Ann", "Addition", "800"}));
        return;
    }
    QVERIFY2(game.platform.paintings > 1, qPrintable(QString::number(game.platform.paintings)));
    QCOMPARE(game.platform.messages,
             QStringList{QStringLiteral("The Hall of Fame could not be saved: it stayed locked by "
                                        "another game or program. The entry of Ann with the "
                                        "score 800 was not saved. The file fame.dat is left as "
                                        "it was.")});
    QCOMPARE(game.fameBytes(), bytesBefore);
    QStringList left{"fame.dat"};
    if (lockFile)
        left.prepend(".fame.dat.zorbel2-lock");
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), left);
}

QTEST_GUILESS_MAIN(tst_FameEntry)
#include "tst_fame_entry.moc"
