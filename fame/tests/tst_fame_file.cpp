// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"

#include <QFileInfo>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the text form of the Hall of Fame in both directions: tables formatted to bytes, bytes
// parsed back to tables, and the same through a real file with load and save. Most tests are
// driven by rows, in which a _data slot supplies input and expected result and the slot of the
// same name makes one comparison run per row. The encoding tests also carry what parse learned
// about the lines on to format, so that lines read earlier can be written back with their own
// bytes. The tests share no state: tables are built afresh, and files live in a temporary folder
// of the test that needs one.
Q_DECLARE_METATYPE(FameEntry)

class tst_FameFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in the order they are declared. A slot whose name ends in
    // _data is not a test of its own: it is called before its namesake to fill the rows, so the
    // two names must stay in step.
    void clearedFile();
    void entryLines_data();
    void entryLines();
    void roundTripOfFullTables();
    void preparedFiles_data();
    void preparedFiles();
    void eachLineInItsOwnEncoding_data();
    void eachLineInItsOwnEncoding();
    void equalEntriesKeepTheirOwnLinesEncodings();
    void fileThatCannotBeRead_data();
    void fileThatCannotBeRead();
    void saveReplacesTheWholeFile();
};

// The rows give expected lines as text, but the comparison is made in bytes. FameFile::format is
// called there without a locale, so the expected line has to go through the system's encoding to
// match it.
static QByteArray inSystemEncoding(const QString& text)
{
    return QStringEncoder(QStringConverter::System).encode(text);
}

void tst_FameFile::clearedFile()
{
    const QByteArray bytes = FameFile::format({});
    // The 2 stands for the CR LF that ends a line, the last one included. Empty tables still give
    // a full file, with a line for every free place.
    QCOMPARE(bytes.size(), FameLineCount * (FreeFameLine.size() + 2));
    QCOMPARE(linesOf(bytes), linesOf(fileOfLines(QList<QByteArray>(FameLineCount, FreeFameLine))));
    QCOMPARE(FameFile::parse(bytes), FameFile::Tables());
}

// A row holds an entry, the line it must be written as, and the entry that line gives when read.
// The last differs from the first where a character would break the format and is replaced on
// writing.
void tst_FameFile::entryLines_data()
{
    QTest::addColumn<FameEntry>("entry");
    QTest::addColumn<QString>("line");
    QTest::addColumn<FameEntry>("readBack");

    const FameEntry ann{"Ann", "Multiplication", "1600"};
    QTest::newRow("free place") << FameEntry::freePlace() << R"("None","None","None")"
                                << FameEntry::freePlace();
    QTest::newRow("example") << ann << R"("Ann","Multiplication","1600")" << ann;
    // A comma inside the quotes belongs to the name and must not split it into two fields.
    const FameEntry comma{"Smith, Jo", "Addition", "900"};
    QTest::newRow("comma in the name") << comma << R"("Smith, Jo","Addition","900")" << comma;
    const FameEntry empty{"", "Division", "0"};
    QTest::newRow("empty name") << empty << R"("","Division","0")" << empty;
    // Blanks inside the quotes are part of the name, so neither writing nor reading may trim them.
    const FameEntry blanks{"  Jo  ", "Addition", "4"};
    QTest::newRow("blanks around the name") << blanks << R"("  Jo  ","Addition","4")" << blanks;
    const FameEntry letters{"Zoë Ærøskøbing", "Subtraction", "2500"};
    QTest::newRow("non-ASCII letters")
        << letters << R"("Zoë Ærøskøbing","Subtraction","2500")" << letters;
    // A double quote would end the field, so it is written as a single one. This cannot be undone
    // on reading: the entry comes back with 'Ace', not "Ace".
    QTest::newRow("double quotes in the name")
        << FameEntry{R"(Jo "Ace" Smith)", "Addition", "100"}
        << R"("Jo 'Ace' Smith","Addition","100")" << FameEntry{"Jo 'Ace' Smith", "Addition", "100"};
    // Written unchanged, the quote and comma in a",b would look like the end of the name and the
    // start of a new field.
    QTest::newRow("a quote before a comma")
        << FameEntry{R"(a",b)", "Addition", "100"} << R"("a',b","Addition","100")"
        << FameEntry{"a',b", "Addition", "100"};
    // CR and LF each become one blank, which is why two blanks stand between Jo and Smith. A line
    // break left in the name would cut the entry's line in two.
    QTest::newRow("line break in the name")
        << FameEntry{"Jo\r\nSmith", "Addition", "100"} << R"("Jo  Smith","Addition","100")"
        << FameEntry{"Jo  Smith", "Addition", "100"};
}

void tst_FameFile::entryLines()
{
    QFETCH(FameEntry, entry);
    QFETCH(QString, line);
    QFETCH(FameEntry, readBack);

    // The entry at rank 1 of the 120-second table stands on line 11, after ten free places.
    FameFile::Tables tables;
    tables[GameLength::Seconds120][0] = entry;
    const QByteArray bytes = FameFile::format(tables);
    QCOMPARE(
        linesOf(bytes),
        linesOf(fameFileOf({{fameLineOf(GameLength::Seconds120, 0), inSystemEncoding(line)}})));

    FameFile::Tables expected;
    expected[GameLength::Seconds120][0] = readBack;
    // Whole tables are compared, so an entry that also turned up at another rank or in another
    // table would fail here too.
    QCOMPARE(FameFile::parse(bytes), expected);
}

void tst_FameFile::roundTripOfFullTables()
{
    // Names that could be taken for something else: an empty one, one of digits only, blanks at
    // either end, and "None", the word in the fields of a free place. With a real operation and
    // score beside it, "None" must stay a player's name.
    const QStringList names{"Ann",    "Smith, Jo", "",     "Zoë",          " lead",
                            "trail ", "12",        "None", "************", "O'Neil"};
    FameFile::Tables tables;
    int line = 0;
    for (FameTable& table : tables) {
        for (FameEntry& entry : table) {
            entry = {names[line % names.size()],
                     operationName(AllOperations[line % AllOperations.size()]),
                     QString::number(3000 - 10 * line)};
            ++line;
        }
    }
    const QByteArray bytes = FameFile::format(tables);
    QCOMPARE(bytes.count("\r\n"), FameLineCount);
    QVERIFY(bytes.endsWith("\r\n"));
    // As many LF as CR LF means that no line ends in a bare LF.
    QCOMPARE(bytes.count('\n'), FameLineCount);
    QCOMPARE(FameFile::parse(bytes), tables);
}

void tst_FameFile::preparedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A place is written as table/rank=name|operation|score: "60/2=Bob|Addition|1200" is rank 2 of
    // the 60-second table.
    QTest::addColumn<QStringList>("places");

    const auto fixture = [](const char* name) {
        const QByteArray bytes = readBytes(QStringLiteral(":/fixtures/") + QLatin1String(name));
        // Stops the whole program, since a row with no bytes would test something else than its
        // name says. The row for an empty file therefore passes an empty QByteArray itself instead
        // of using a fixture.
        if (bytes.isEmpty())
            qFatal("The fixture %s is missing", name);
        return bytes;
    };

    QTest::newRow("LF only") << fixture("lf-only.dat")
                             << QStringList{"60/1=Ann|Multiplication|1600",
                                            "60/2=Bob|Addition|1200", "120/1=Cy|Division|2500",
                                            "300/1=Di|Subtraction|7000", "300/10=Ed|Addition|5"};
    QTest::newRow("blanks around fields")
        << fixture("blanks.dat")
        << QStringList{"60/1=Ann|Multiplication|1600", "60/2=  Bob  |Addition|1200",
                       "60/3=Cy|Division|2500"};
    QTest::newRow("unquoted fields")
        << fixture("unquoted.dat")
        << QStringList{"60/1=Ann|Multiplication|1600", "60/2=Bob|Addition|1200",
                       "60/3=Smith, Jo|Division|300", "60/4=|Addition|0"};

    // Ten entries fill the 60-second table, from A with 1000 to J with 100. The eleventh, K, then
    // falls to rank 1 of the 120-second table: a place follows from the order of the entries
    // alone, as no line names its table.
    QStringList eleven;
    for (int rank = 1; rank <= FameRanks; ++rank)
        eleven << QStringLiteral("60/%1=%2|Addition|%3")
                      .arg(rank)
                      .arg(QChar(u'A' + rank - 1))
                      .arg(1100 - 100 * rank);
    eleven << "120/1=K|Addition|50";
    QTest::newRow("missing lines") << fixture("missing-lines.dat") << eleven;

    // Any three fields are an entry, whatever they hold. These bytes are not valid UTF-8, so they
    // read as Windows-1252, in which 0x89 is the per mille sign.
    const QChar nul(0);
    // Control characters do not end the reading: 0x1A is the whole second field of the first
    // entry, three NULs are its third, and two more entries follow.
    QTest::newRow("garbage") << fixture("garbage.dat")
                             << QStringList{u"60/1=\u2030PNG|\u001a|"_s + QString(3, nul),
                                            u"60/2=IHDR"_s + nul + nul + QChar(1) + nul +
                                                u"[sound]|On|right.wav"_s,
                                            "60/3=wrong.wav|x|1"};
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // Lines that are empty or hold only blanks and tabs take up no rank, and the last line counts
    // even without a line end.
    QTest::newRow("blank lines")
        << QByteArray("\r\n\r\n\"Ann\",\"Addition\",\"5\"\r\n \t\n\n\"Bob\",\"Addition\",\"4\"")
        << QStringList{"60/1=Ann|Addition|5", "60/2=Bob|Addition|4"};
    // The extra CR adds no field and no entry. Bob's line ends after its second comma, so his
    // score is empty and Cy still starts a new entry.
    QTest::newRow("CR CR LF") << QByteArray(
                                     "\"Ann\",\"Addition\",\"5\"\r\r\n\r\r\n\"Bob\",\"Addition\","
                                     "\r\r\n\"Cy\",\"Division\",\"4\"\r\r\n")
                              << QStringList{"60/1=Ann|Addition|5", "60/2=Bob|Addition|",
                                             "60/3=Cy|Division|4"};
    QTest::newRow("CR only") << QByteArray(
                                    "\"Ann\",\"Addition\",\"5\"\r\"Bob\",\"Division\",\"4\"\r")
                             << QStringList{"60/1=Ann|Addition|5", "60/2=Bob|Division|4"};
    // The comma before the line end leaves an empty third field. Were it skipped, "Bob" would
    // become Ann's score and all later fields would shift.
    QTest::newRow("empty field before a line end")
        << QByteArray("\"Ann\",\"Addition\",\r\n\"Bob\",\"Addition\",\"4\"\r\n")
        << QStringList{"60/1=Ann|Addition|", "60/2=Bob|Addition|4"};
    // Entries the game could not have written are kept as they stand: no one's place is lost.
    QTest::newRow("entries the game cannot have written")
        << QByteArray("\"Ann\",\"Addition\",\"5\"\r\n\"Bob\",\"Juggling\",\"4\"\r\n"
                      "\"Cy\",\"Division\",\"lots\"\r\n\"Di\",\"multiplication\",\"1,600\"\r\n"
                      "\"Ed\",\"None\",\"3\"\r\n\"Fay\",\"Addition\",\"None\"\r\n")
        << QStringList{"60/1=Ann|Addition|5",   "60/2=Bob|Juggling|4",
                       "60/3=Cy|Division|lots", "60/4=Di|multiplication|1,600",
                       "60/5=Ed|None|3",        "60/6=Fay|Addition|None"};
    // Fields are taken in threes across line ends, not line by line: after Ann's three come x, Bob
    // and Addition, and the "4" left over makes no entry.
    QTest::newRow("a line with four fields shifts the rest")
        << QByteArray("\"Ann\",\"Addition\",\"5\",\"x\"\r\n\"Bob\",\"Addition\",\"4\"\r\n")
        << QStringList{"60/1=Ann|Addition|5", "60/2=x|Bob|Addition"};
    QTest::newRow("entry cut off by the end")
        << QByteArray("\"Ann\",\"Addition\",\"5\"\r\n\"Bob\",\"Addition\"")
        << QStringList{"60/1=Ann|Addition|5"};
    // A quote left open ends with its line, so the damage stays within that field and "Addition"
    // and "5" still complete Ann's entry.
    QTest::newRow("closing quote missing")
        << QByteArray("\"Ann\r\n\"Addition\",\"5\"\r\n\"Bob\",\"Addition\",\"4\"\r\n")
        << QStringList{"60/1=Ann|Addition|5", "60/2=Bob|Addition|4"};
}

void tst_FameFile::preparedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, places);
    QCOMPARE(FameFile::parse(bytes), tablesOf(places));
}

// Lets an encoding be a column of test data, which QTest stores by its meta type.
Q_DECLARE_METATYPE(FileText::Encoding)

// Lines in different encodings, as games in different locales wrote them into one file: each name
// shows its letters, each line is written back with its bytes, and a new entry is written in the
// locale's encoding where that holds its letters and reads back as them, else in UTF-8.
void tst_FameFile::eachLineInItsOwnEncoding_data()
{
    QTest::addColumn<FileText::Encoding>("locale");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QByteArray>("newLine");

    // A default-made Encoding serves as UTF-8 here.
    const FileText::Encoding utf8;
    const FileText::Encoding latin1 = FileText::eightBit("ISO-8859-1");
    // Zo\u00eb in UTF-8, Jos\u00e9 in Latin-1 or Windows-1252, M\u00fcller cut off in the middle of
    // a UTF-8 letter (0xC3 0xBC).
    const QByteArray mixed("\"Zo\xc3\xab\",\"Addition\",\"9\"\r\n\"Jos\xe9\",\"Addition\",\"8\"\r\n"
                           "\"M\xc3\",\"Addition\",\"7\"\r\n");
    QTest::newRow("UTF-8 locale") << utf8 << mixed
                                  << QStringList{u"Zo\u00eb"_s, u"Jos\u00e9"_s, u"M\u00c3"_s}
                                  << u"\u20acva"_s << QByteArray("\"\xe2\x82\xacva\"");
    // The euro sign is not in Latin-1, so the new line falls back to UTF-8. The first line still
    // reads as Zoë in this locale, because bytes that are valid UTF-8 are read as such before the
    // locale is considered.
    QTest::newRow("Latin-1 locale")
        << latin1 << mixed << QStringList{u"Zo\u00eb"_s, u"Jos\u00e9"_s, u"M\u00c3"_s}
        << u"\u20acva"_s << QByteArray("\"\xe2\x82\xacva\"");
    // Here the locale does hold the new name's letters, so ü is the single byte 0xFC and not the
    // pair 0xC3 0xBC.
    QTest::newRow("Latin-1 locale, a name Latin-1 holds")
        << latin1 << mixed << QStringList{u"Zo\u00eb"_s, u"Jos\u00e9"_s, u"M\u00c3"_s}
        << u"M\u00fcller"_s << QByteArray("\"M\xfcller\"");
    // 0xAE has no letter in ISO-8859-7: that line is Windows-1252.
    QTest::newRow("Greek locale")
        << FileText::eightBit("ISO-8859-7")
        << QByteArray("\"\xe1\xae\",\"Addition\",\"9\"\r\n\"\xe1\xe2\",\"Addition\",\"8\"\r\n")
        << QStringList{u"\u00e1\u00ae"_s, u"\u03b1\u03b2"_s} << u"\u03b3"_s
        << QByteArray("\"\xe3\"");
}

void tst_FameFile::eachLineInItsOwnEncoding()
{
    QFETCH(FileText::Encoding, locale);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, names);
    QFETCH(QString, newName);
    QFETCH(QByteArray, newLine);

    FameFile::Contents file;
    file.tables = FameFile::parse(bytes, locale, &file.encodings);
    // The changes go into a copy. file keeps the tables as they were read, next to their
    // encodings, and format needs both to tell which line an entry came from.
    FameFile::Tables tables = file.tables;
    FameTable& table = tables[GameLength::Seconds60];
    QStringList read;
    for (qsizetype rank = 0; rank < names.size(); ++rank)
        read << table[rank].name;
    QCOMPARE(read, names);
    const QByteArray freeLine = FreeFameLine + "\r\n";
    const QByteArray rest = freeLine.repeated(FameLineCount - names.size());
    // With nothing changed, the lines read come back byte for byte, and free lines fill the file
    // up to FameLineCount.
    QCOMPARE(linesOf(FameFile::format(tables, file, locale)), linesOf(bytes + rest));

    // The new entry at rank 1 moves the others down, each with its encoding.
    std::move_backward(table.begin(), table.end() - 1, table.end());
    table[0] = {newName, "Addition", "10"};
    const QByteArray written = FameFile::format(tables, file, locale);
    // The table keeps its length, so the new entry pushes the free place at its last rank out.
    // That is why one free line is taken off rest.
    QCOMPARE(linesOf(written),
             linesOf(newLine + ",\"Addition\",\"10\"\r\n" + bytes + rest.mid(freeLine.size())));
    QCOMPARE(FameFile::parse(written, locale)[GameLength::Seconds60][0].name, newName);
}

// Two equal entries read from lines in different encodings each keep their own line's bytes as
// they move down, and an equal new entry entered below them is written in the locale's encoding.
void tst_FameFile::equalEntriesKeepTheirOwnLinesEncodings()
{
    const FileText::Encoding utf8;
    // Jos\u00e9 in Latin-1, then in UTF-8, then Zo\u00eb in Latin-1.
    const QByteArray latin1Jose("\"Jos\xe9\",\"Addition\",\"9\"\r\n");
    const QByteArray utf8Jose("\"Jos\xc3\xa9\",\"Addition\",\"9\"\r\n");
    const QByteArray latin1Zoe("\"Zo\xeb\",\"Addition\",\"5\"\r\n");
    FameFile::Contents file;
    file.tables = FameFile::parse(latin1Jose + utf8Jose + latin1Zoe, utf8, &file.encodings);
    FameFile::Tables tables = file.tables;
    FameTable& table = tables[GameLength::Seconds60];
    // Entries compare by their letters, not by the bytes they came from. format therefore cannot
    // find an entry's encoding by its value alone; the order of equal entries has to count as
    // well.
    QCOMPARE(table[0], table[1]);

    // Ranks 1 and 2 stay, and Zoë goes from rank 3 to rank 4. The move runs from the back because
    // source and target overlap.
    std::move_backward(table.begin() + 2, table.end() - 1, table.end());
    table[2] = {u"Jos\u00e9"_s, "Addition", "9"};
    const QByteArray freeLine = FreeFameLine + "\r\n";
    // Only two lines with José were read, and they belong to the first two entries. The third has
    // no line of its own and is written in the locale's UTF-8, while Zoë keeps her Latin-1 byte at
    // her new rank.
    QCOMPARE(linesOf(FameFile::format(tables, file, utf8)),
             linesOf(latin1Jose + utf8Jose + utf8Jose + latin1Zoe +
                     freeLine.repeated(FameLineCount - 4)));
}

void tst_FameFile::fileThatCannotBeRead_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("no file") << false;
    QTest::newRow("a folder in its place") << true;
}

void tst_FameFile::fileThatCannotBeRead()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath("fame.dat");
    if (folder)
        QVERIFY(QDir(dir.path()).mkdir("fame.dat"));
    QString error;
    // Both cases give free places, so a caller can tell them apart only by the error text.
    QCOMPARE(FameFile::load(path, &error), FameFile::Tables());
    // A missing file is no fault; a folder in its place is.
    QCOMPARE(error.isEmpty(), !folder);
    // Loading must not change what is on the disk: no file is made where there was none, and the
    // folder still stands.
    QCOMPARE(QFileInfo::exists(path), folder);
}

void tst_FameFile::saveReplacesTheWholeFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("fame.dat");
    // The old content is longer than the new file, so bytes left over from it would show in the
    // comparison after the save.
    QVERIFY(writeBytes(path, QByteArray(5000, 'x')));
    const FameFile::Tables tables = tablesOf({"300/2=Ann|Division|700"});
    QString error;
    QVERIFY(FameFile::save(path, tables, &error));
    QCOMPARE(linesOf(readBytes(path)), linesOf(FameFile::format(tables)));
    QCOMPARE(FameFile::load(path), tables);
    // Hidden files are listed too, because the temporary and lock files of a save have names that
    // start with a dot. None may remain after a save that succeeded.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
}

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(tst_FameFile)
#include "tst_fame_file.moc"
