// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSettingsTesting.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "testing/FileLines.h"
#include "testing/FileOwner.h"
#include "testing/LocaleOfItsOwn.h"
#include "testing/NamedPipe.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

// "soundset.dat" as bytes and as a file, and where the game's own waves are found.
class tst_SoundSetFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds each slot by its name: one that ends in _data fills a table, and the slot of
    // the same name without that ending then runs once for each row. Both of a pair must be
    // renamed together, and the column names given to addColumn must match the names in QFETCH.
    void read_data();
    void read();
    void writeEndsEachLineWithCrLf();
    void roundTripKeepsEveryByte();
    void switchLineKeptWhileTheSwitchStands_data();
    void switchLineKeptWhileTheSwitchStands();
    void eightBitFiles_data();
    void eightBitFiles();
    void eachLineKeepsItsEncoding_data();
    void eachLineKeepsItsEncoding();
    void loadFallsBackToTheDefaults_data();
    void loadFallsBackToTheDefaults();
    void saveReplacesTheFile();
    void saveInAReadOnlyFolder();
    void failedSaveKeepsWhatWasThere_data();
    void failedSaveKeepsWhatWasThere();
    void fileOfItsOwner_data();
    void fileOfItsOwner();
    void gameSoundsFolder_data();
    void gameSoundsFolder();
    void defaultsPlayTheGameSounds_data();
    void defaultsPlayTheGameSounds();
    void toPlay_data();
    void toPlay();
};

namespace {

// What parse falls back on in these tests. The folder "/d" need not exist, since the paths are
// only compared as text; the one test that looks for the waves on disk takes GAME_SOUNDS instead.
const SoundSettings Defaults = GameSounds::defaults(QStringLiteral("/d"));

// The settings a file that starts with these lines holds.
SoundSettings readFrom(const QList<QByteArray>& lines)
{
    // A setting past the given lines comes from Defaults, the same fallback the tests hand to
    // parse, so the expected settings stay right if SoundSettingLines gets another entry.
    return settingsOfLines(lines, Defaults);
}

} // namespace

void tst_SoundSetFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SoundSettings>("expected");
    // In file order: the switch, then the waves for correct, wrong, bad, ok and 100.
    const QList<QByteArray> sixLines{"On", "c.wav", "i.wav", "b.wav", "o.wav", "p.wav"};
    const SoundSettings six = readFrom(sixLines);
    QTest::newRow("six lines") << fileOfLines(sixLines) << six;
    QTest::newRow("LF only") << fileOfLines(sixLines, "\n") << six;
    QTest::newRow("CR only") << fileOfLines(sixLines, "\r") << six;
    // The second CR in "b.wav\r\ro.wav" has no LF after it, so it ends an empty line of its own.
    // The bytes thus hold seven lines, which puts "" on the fifth and moves "o.wav" to the sixth.
    QTest::newRow("CR, LF and CR LF mixed")
        << QByteArray("On\rc.wav\r\ni.wav\nb.wav\r\ro.wav\np.wav")
        << readFrom({"On", "c.wav", "i.wav", "b.wav", "", "o.wav", "p.wav"});
    // chopped(2) takes off the last CR LF, so "p.wav" ends with the file and must still count as a
    // line.
    QTest::newRow("no end after the last line") << fileOfLines(sixLines).chopped(2) << six;
    // wholeFile first adds a line for each setting past the sixth, if there are such, so that
    // "more" lies beyond every line that holds a setting and must change nothing.
    QTest::newRow("lines after the sixth")
        << wholeFile(fileOfLines(sixLines), Defaults) + "more\r\n"
        << six;
    // Nothing is trimmed, unquoted or split at commas: " on " with its blanks is not "On" and
    // reads as off, a line of two blanks is a path of two blanks, and the quotes stay part of the
    // path.
    QTest::newRow("each line whole")
        << QByteArray(" on \r\nC:\\My Sounds\\\"yes\", well.wav\r\n\r\n  \r\n,\r\n\"\"\r\n")
        << readFrom({" on ", "C:\\My Sounds\\\"yes\", well.wav", "", "  ", ",", "\"\""});
    // A file that ends early is no error: the wrong, bad, ok and 100 waves keep their defaults. An
    // empty line that is there is different, as it sets an empty path.
    QTest::newRow("two lines") << QByteArray("On\r\nmine.wav\r\n") << readFrom({"On", "mine.wav"});
    QTest::newRow("one empty line") << QByteArray("\r\n") << readFrom({""});
    QTest::newRow("empty") << QByteArray() << Defaults;

    // CR LF line ends converted once more, as by a second conversion to CR LF, are CR CR LF: the
    // CRs before an LF end the line with it. An LF after a line end is an empty line of its own.
    const QByteArray crCrLf = readBytes(QStringLiteral(":/fixtures/cr-cr-lf.dat"));
    if (crCrLf.isEmpty())
        qFatal("The fixture cr-cr-lf.dat is missing");
    QTest::newRow("CR CR LF") << crCrLf
                              << readFrom({"On", "/sons/right.wav", "/sons/wrong.wav",
                                           "/sons/bad.wav", "/sons/ok.wav", "/sons/100.wav"});
    const QList<QByteArray> secondEmptyLines{"On", "", "i.wav", "b.wav", "o.wav", "p.wav"};
    const SoundSettings secondEmpty = readFrom(secondEmptyLines);
    QTest::newRow("an empty line between CR LF ends")
        << fileOfLines(secondEmptyLines) << secondEmpty;
    // "On\r\r\n\r\r\ni.wav" is three lines: both CRs go with the LF after them, so the first line
    // is "On", the second is empty and the third is "i.wav". Taking each CR as an end of its own
    // would push "i.wav" further down.
    QTest::newRow("an empty line between CR CR LF ends")
        << fileOfLines(secondEmptyLines, "\r\r\n") << secondEmpty;
    QTest::newRow("an empty line between LF ends")
        << fileOfLines(secondEmptyLines, "\n") << secondEmpty;
}

void tst_SoundSetFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SoundSettings, expected);
    // The defaults given to parse must be those readFrom used, or the rows with fewer lines than
    // settings would differ in the lines they leave out.
    QCOMPARE(SoundSetFile::parse(bytes, Defaults), expected);
}

void tst_SoundSetFile::writeEndsEachLineWithCrLf()
{
    // The empty path, the comma and the quotes must come out as they are: format writes each value
    // bare, with no quoting that would change how the line reads back.
    const QList<QByteArray> lines{"Off", "a b.wav", "", "x,y", "\"q\"", "z"};
    QCOMPARE(linesOf(SoundSetFile::format(readFrom(lines))),
             linesOf(wholeFile(fileOfLines(lines), Defaults)));
}

void tst_SoundSetFile::roundTripKeepsEveryByte()
{
    // The switch's line has to be exactly "On" or "Off" here. The settings keep only whether it is
    // on, and format is not given the lines that were read, so another spelling such as "on" could
    // not come back.
    const QByteArray bytes = QStringLiteral("On\r\n C:\\Wave Files\\a, \"b\".wav \r\n\r\n"
                                            "sons/\u00e9t\u00e9.wav\r\n'\r\n\t\r\n")
                                 .toLocal8Bit();
    QCOMPARE(linesOf(SoundSetFile::format(SoundSetFile::parse(bytes, Defaults))),
             linesOf(wholeFile(bytes, Defaults)));
}

void tst_SoundSetFile::switchLineKeptWhileTheSwitchStands_data()
{
    // firstLine is what the file holds, on is the state the player leaves the switch in, and
    // written is the line expected after the save. What counts is whether on differs from what
    // firstLine reads as, not whether the player touched the switch.
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("On, left on") << QByteArray("On") << true << QByteArray("On");
    QTest::newRow("On, turned off") << QByteArray("On") << false << QByteArray("Off");
    QTest::newRow("Off, left off") << QByteArray("Off") << false << QByteArray("Off");
    QTest::newRow("Off, turned on") << QByteArray("Off") << true << QByteArray("On");
    // "on" reads as off, so leaving the switch off changes nothing and the line stays "on",
    // although it looks like the opposite.
    QTest::newRow("lower case, left off") << QByteArray("on") << false << QByteArray("on");
    QTest::newRow("lower case, turned on") << QByteArray("on") << true << QByteArray("On");
    QTest::newRow("blank after On, left off") << QByteArray("On ") << false << QByteArray("On ");
    QTest::newRow("empty, left off") << QByteArray("") << false << QByteArray("");
    QTest::newRow("empty, turned on") << QByteArray("") << true << QByteArray("On");
    // 0xE9 is "\u00e9" in Windows-1252: the line keeps its bytes.
    QTest::newRow("8-bit text, left off")
        << QByteArray("\xe9t\xe9") << false << QByteArray("\xe9t\xe9");
}

// A switch's line that reads neither "On" nor "Off" reads as off, and is written back as the file
// has it while the switch stays off; a switch turned is written "On" or "Off".
void tst_SoundSetFile::switchLineKeptWhileTheSwitchStands()
{
    QFETCH(QByteArray, firstLine);
    QFETCH(bool, on);
    QFETCH(QByteArray, written);
    // A default Encoding stands for UTF-8. Handing it to both parse and format keeps the locale
    // this test runs in out of the result.
    const FileText::Encoding utf8;
    SoundSetFile::Contents read;
    // Besides the settings it returns, parse fills read.lines with the lines as the file had them.
    // format needs both: the settings to see what has changed since, and the lines to give back
    // the bytes of what has not.
    read.settings =
        SoundSetFile::parse(wholeFile(firstLine + "\r\n", Defaults), Defaults, &read.lines, utf8);
    QCOMPARE(read.settings.soundOn, firstLine == "On");
    // The change goes into a copy, because read must go on holding the state of the file. With
    // "on" in the file, read.settings.soundOn is false: a copy set to false gets "on" back, one
    // set to true gets "On".
    SoundSettings settings = read.settings;
    settings.soundOn = on;
    QCOMPARE(linesOf(SoundSetFile::format(settings, read, utf8)),
             linesOf(wholeFile(written + "\r\n", Defaults)));
}

// Bytes that are not valid UTF-8, as in a file from an 8-bit system (0xE9 is "\u00e9" in
// Windows-1252), read as Windows-1252 and are written back as they were; an edited path is written
// in the locale's encoding, UTF-8, and the other lines keep their bytes.
void tst_SoundSetFile::eightBitFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("newBad");
    QTest::addColumn<QByteArray>("written");
    const QByteArray file = readBytes(QStringLiteral(":/fixtures/eight-bit.dat"));
    if (file.isEmpty())
        qFatal("The fixture eight-bit.dat is missing");
    const QString correct = u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_s;
    // An empty newBad means that no path is edited, so the whole file must come back byte for
    // byte.
    QTest::newRow("unchanged") << file << correct << QString() << file;
    QTest::newRow("a new path Windows-1252 holds")
        << file << correct << u"/sons/d\u00e9j\u00e0 \u20ac.wav"_s
        << QByteArray(file).replace("bad.wav", "/sons/d\xc3\xa9j\xc3\xa0 \xe2\x82\xac.wav");
    // The literal is split after \xbb because a hex escape takes every hex digit that follows, and
    // the "a" of "ak.wav" would be read as one more.
    QTest::newRow("a new path Windows-1252 lacks")
        << file << correct << u"/sons/\u017bak.wav"_s
        << QByteArray(file).replace("bad.wav", "/sons/\xc5\xbb"
                                               "ak.wav");
}

void tst_SoundSetFile::eightBitFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, correct);
    QFETCH(QString, newBad);
    QFETCH(QByteArray, written);
    const FileText::Encoding utf8;
    SoundSetFile::Contents read;
    read.settings = SoundSetFile::parse(bytes, Defaults, &read.lines, utf8);
    QCOMPARE(read.settings.correctSound, correct);
    QCOMPARE(read.lines[1]->encoding.kind, FileText::Encoding::Kind::Windows1252);
    QCOMPARE(read.lines[3]->encoding.kind, FileText::Encoding::Kind::Utf8);
    SoundSettings settings = read.settings;
    if (!newBad.isEmpty())
        settings.badSound = newBad;
    QCOMPARE(linesOf(SoundSetFile::format(settings, read, utf8)),
             linesOf(wholeFile(written, Defaults)));
}

void tst_SoundSetFile::eachLineKeepsItsEncoding_data()
{
    QTest::addColumn<bool>("latin1");
    // LC_CTYPE switched to UTF-8 in the game, as Qt later than 6.4 switches it.
    QTest::addColumn<bool>("switched");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("written");

    // Its second line, the path kept, holds 0xE9 for "\u00e9": Latin-1, and Windows-1252 in a
    // UTF-8 locale.
    const QByteArray file = readBytes(QStringLiteral(":/fixtures/eight-bit.dat"));
    if (file.isEmpty())
        qFatal("The fixture eight-bit.dat is missing");
    // The file expected after the edit: the fixture with only the bad wave's path exchanged, here
    // as bytes already encoded, so that a change to any other line shows as a difference.
    const auto withBad = [&](const QByteArray& bad) {
        return QByteArray(file).replace("bad.wav", bad);
    };
    QTest::newRow("ISO-8859-1: an edited path Latin-1 holds in Latin-1")
        << true << false << "txtBad" << u"/sons/d\u00e9j\u00e0 vu.wav"_s
        << withBad("/sons/d\xe9j\xe0 vu.wav");
    // Latin-1 has no euro sign, so this one line goes over to UTF-8, 0xE2 0x82 0xAC, rather than
    // lose the letter.
    QTest::newRow("ISO-8859-1: an edited path Latin-1 lacks in UTF-8")
        << true << false << "txtBad" << u"/sons/\u20ac.wav"_s << withBad("/sons/\xe2\x82\xac.wav");
    // Its Latin-1 bytes, 0xC3 0xA9, would read back as UTF-8's for "\u00e9".
    QTest::newRow("ISO-8859-1: an edited path whose Latin-1 bytes are UTF-8 in UTF-8")
        << true << false << "txtBad" << u"/sons/\u00c3\u00a9.wav"_s
        << withBad("/sons/\xc3\x83\xc2\xa9.wav");
    // The same bytes are expected as without the switch. The character set must therefore come
    // from the locale the game was started in, not from LC_CTYPE as it stands when the file is
    // written.
    QTest::newRow("ISO-8859-1, LC_CTYPE switched to UTF-8: an edited path Latin-1 holds in Latin-1")
        << true << true << "txtBad" << u"/sons/d\u00e9j\u00e0 vu.wav"_s
        << withBad("/sons/d\xe9j\xe0 vu.wav");
    QTest::newRow("C.UTF-8: an edited path in UTF-8")
        << false << false << "txtBad" << u"/sons/d\u00e9j\u00e0.wav"_s
        << withBad("/sons/d\xc3\xa9j\xc3\xa0.wav");
}

// Two starts of the game in one locale, each a process of its own: the first edits a path in the
// sound settings window and presses Done, the second reads the file. The path kept keeps its
// bytes; the edited one is written in the locale's encoding when that holds it, else in UTF-8,
// also where Qt has switched the game's LC_CTYPE to UTF-8; and both read back with their letters.
void tst_SoundSetFile::eachLineKeepsItsEncoding()
{
    QFETCH(bool, latin1);
    QFETCH(bool, switched);
    QFETCH(QString, box);
    QFETCH(QString, path);
    QFETCH(QByteArray, written);

    const ChosenLocale chosen(latin1);
    QVERIFY2(chosen.ready(), qPrintable(chosen.error()));
    QTemporaryDir folder;
    const QString file = folder.filePath(SoundSetFile::FileName);
    QVERIFY(writeBytes(file, readBytes(QStringLiteral(":/fixtures/eight-bit.dat"))));

    // The program looks for "utf8-ctype" right after the folder and takes it out before it reads
    // its command, so the word must stand between the two.
    const QStringList inFolder =
        switched ? QStringList{folder.path(), "utf8-ctype"} : QStringList{folder.path()};
    // The edit needs a process of its own because QApplication takes the locale from the
    // environment as it starts. The program returns a failure when there is no such box or when
    // the game shows a message, as it does for a save that failed.
    const ProcessRun edited =
        runInLocale(QStringLiteral(SOUNDSET_IN_LOCALE), inFolder + QStringList{"edit", box, path},
                    chosen.name(), chosen.path());
    QVERIFY2(edited.succeeded, edited.errors.constData());
    // The started program fills lines the file lacks from the game's own defaults, not from "/d",
    // so the expected file and settings must do the same.
    const SoundSettings game = GameSounds::defaults(GameSounds::folder());
    QCOMPARE(linesOf(readBytes(file)), linesOf(wholeFile(written, game)));

    const ProcessRun next =
        runInLocale(QStringLiteral(SOUNDSET_IN_LOCALE), inFolder + QStringList{"show"},
                    chosen.name(), chosen.path());
    QVERIFY2(next.succeeded, next.errors.constData());
    // settingsOfLines reads its lines as UTF-8, so the expected letters are given in UTF-8 here
    // whatever bytes the file holds for them. Comparing letters shows that the second start
    // decoded each line by the right encoding.
    const SoundSettings shown =
        settingsOfLines({"On", u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_s.toUtf8(), "wrong.wav",
                         path.toUtf8(), "ok.wav", "100.wav"},
                        game);
    const QStringList expected =
        QStringList{latin1 ? "ISO-8859-1" : "UTF-8"} + linesOfSettings(shown);
    // The program ends each line with LF, the last one too, so the split leaves one empty text at
    // the end, which the expected list has to add.
    QCOMPARE(QString::fromUtf8(next.output).split(u'\n'), expected + QStringList{""});
}

void tst_SoundSetFile::loadFallsBackToTheDefaults_data()
{
    QTest::addColumn<QString>("inItsPlace");
    QTest::newRow("no file") << "";
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a named pipe in its place") << "pipe";
}

void tst_SoundSetFile::loadFallsBackToTheDefaults()
{
    QFETCH(QString, inItsPlace);
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    // Only the pipe's row makes one. An ordinary open for reading waits until someone opens the
    // pipe for writing, so load has to turn it away instead of waiting for bytes.
    std::optional<NamedPipe> pipe;
    if (inItsPlace == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(path));
    if (inItsPlace == QStringLiteral("pipe")) {
        pipe.emplace(path);
        QVERIFY(pipe->made());
    }
    QString error;
    // All rows give the same settings; only error tells a game started for the first time from one
    // whose file cannot be used.
    QCOMPARE(SoundSetFile::load(path, Defaults, &error), Defaults);
    // A missing file is no fault; anything else in its place is.
    QCOMPARE(error.isEmpty(), inItsPlace.isEmpty());
}

void tst_SoundSetFile::saveReplacesTheFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    // The old file has a line for every setting and one more, so any line left over from it would
    // show. "extra" must go as well: a save without the lines that were read writes the settings'
    // own lines and nothing after them.
    QList<QByteArray> oldLines(qsizetype(SoundSettingLineCount), "old.wav");
    oldLines.front() = "On";
    QVERIFY(writeBytes(path, fileOfLines(oldLines + QList<QByteArray>{"extra"})));
    const SoundSettings saved = readFrom({"Off", "new.wav", "", "b.wav", "o.wav", "p.wav"});
    QString error;
    QVERIFY(SoundSetFile::save(path, saved, &error));
    QCOMPARE(linesOf(readBytes(path)), linesOf(SoundSetFile::format(saved)));
    QCOMPARE(SoundSetFile::load(path, Defaults), saved);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{SoundSetFile::FileName});
}

// In a folder where no new file can be made, a file that may be written is rewritten in place.
void tst_SoundSetFile::saveInAReadOnlyFolder()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    QList<QByteArray> oldLines(qsizetype(SoundSettingLineCount), "old.wav");
    oldLines.front() = "On";
    QVERIFY(writeBytes(path, fileOfLines(oldLines)));
    // Held in an optional so that it can be ended before the checks. QVERIFY leaves the test at
    // once on failure, which is why the result of the save is kept in done and looked at only
    // after the reset.
    std::optional<TakenPermissions> readOnly;
    readOnly.emplace(folder.path(), QFile::WriteOwner);
    QVERIFY(readOnly->taken());
    // Permission bits do not stop root, and then the save would take the ordinary way and this
    // test would show nothing.
    if (!readOnly->holds())
        QSKIP("This user writes into read-only folders");
    // One path grows and the others shrink, so a rewrite in place that kept the old length or left
    // old bytes behind would be seen.
    const SoundSettings saved =
        readFrom({"Off", "a much longer path than the old one.wav", "", "b", "o", "p"});
    QString error;
    const bool done = SoundSetFile::save(path, saved, &error);
    readOnly.reset();
    QVERIFY2(done, qPrintable(error));
    QCOMPARE(linesOf(readBytes(path)), linesOf(SoundSetFile::format(saved)));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{SoundSetFile::FileName});
}

void tst_SoundSetFile::failedSaveKeepsWhatWasThere_data()
{
    QTest::addColumn<QString>("where");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a named pipe in its place") << "pipe";
    QTest::newRow("a read-only file in a read-only folder") << "read-only";
}

void tst_SoundSetFile::failedSaveKeepsWhatWasThere()
{
    QFETCH(QString, where);
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    const QByteArray old = fileOfLines({"On", "a", "b", "c", "d", "e"});
    std::optional<TakenPermissions> readOnly;
    std::optional<NamedPipe> pipe;
    if (where == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (where == QStringLiteral("pipe")) {
        pipe.emplace(path);
        QVERIFY(pipe->made());
    } else {
        QVERIFY(writeBytes(path, old));
        // Both have to be read-only. With only the folder so, the file would be rewritten in
        // place, as saveInAReadOnlyFolder expects, and the save would succeed.
        readOnly.emplace(QStringList{path, folder.path()}, QFile::WriteOwner);
        QVERIFY(readOnly->taken());
        if (!readOnly->holds())
            QSKIP("This user writes into read-only folders");
    }

    QString error;
    QVERIFY(!SoundSetFile::save(path, Defaults, &error));
    readOnly.reset();
    QVERIFY(!error.isEmpty());
    // One comparison for all rows: the folder must still be a folder, and neither the pipe nor the
    // file may have become one.
    QCOMPARE(QFileInfo(path).isDir(), where == QStringLiteral("folder"));
    if (pipe)
        QVERIFY(pipe->stands());
    if (where == QStringLiteral("read-only"))
        QCOMPARE(linesOf(readBytes(path)), linesOf(old));
    // QDir lists a named pipe only with QDir::System, and Hidden shows a leftover temporary file
    // whose name starts with a dot. Just the one entry may be there, whatever its kind.
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{SoundSetFile::FileName});
}

void tst_SoundSetFile::fileOfItsOwner_data()
{
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<bool>("saved");
    const uint mine = geteuid();
    // Renaming a new file over this one would need write permission on the folder alone, so the
    // save must heed the file's own permission or it would replace what the player locked.
    QTest::newRow("read-only") << mode_t(0444) << mine << false;
    // In 0466 the owner may only read (4) while group and others may read and write (6). The
    // system applies just the owner's bits to the owner, so the save must fail although the file
    // is writable to others.
    QTest::newRow("read-only for its owner only") << mode_t(0466) << mine << false;
    QTest::newRow("nobody's, writable") << mode_t(0666) << 65534u << true;
    // 06777 is 04000 for set-user-id, 02000 for set-group-id and 0777 for everyone. Linux clears
    // the first two when a file changes its owner, so a new file must get its owner first and its
    // permissions after.
    QTest::newRow("nobody's, set-user-id and set-group-id") << mode_t(06777) << 65534u << true;
}

// A file that a player made read-only in a folder that may be written is left as it was; a file
// that may be written keeps its owner, group and permissions.
void tst_SoundSetFile::fileOfItsOwner()
{
    QFETCH(mode_t, mode);
    QFETCH(uint, owner);
    QFETCH(bool, saved);
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    const QByteArray file = QFile::encodeName(path);
    const QByteArray old = fileOfLines({"On", "a", "b", "c", "d", "e"});
    QVERIFY(writeBytes(path, old));
    if (!mayGiveFilesTo(owner))
        QSKIP("Only root can make a file of another user");
    const std::optional<struct stat> given = giveFile(file, owner, mode);
    QVERIFY(given);
    // Taken after the file was given away, so the checks below compare with the owner and mode the
    // save met, not with those writeBytes left.
    const struct stat was = *given;

    QString error;
    bool done = false;
    {
        // Held to the permission bits as any user is, also as root.
        const Unprivileged asAnyUser;
        // done lives outside the block so that asAnyUser is gone before the checks read the file
        // and its folder.
        done = SoundSetFile::save(path, Defaults, &error);
    }

    QCOMPARE(done, saved);
    if (saved) {
        QCOMPARE(linesOf(readBytes(path)), linesOf(SoundSetFile::format(Defaults)));
    } else {
        // The reason must be the system's own text for a refused permission, since this is what
        // the player is told.
        QCOMPARE(error, QString::fromLocal8Bit(std::strerror(EACCES)));
        QCOMPARE(linesOf(readBytes(path)), linesOf(old));
    }
    struct stat is
    {};
    QCOMPARE(stat(file.constData(), &is), 0);
    QCOMPARE(is.st_mode, was.st_mode);
    QCOMPARE(is.st_uid, was.st_uid);
    QCOMPARE(is.st_gid, was.st_gid);
    // A save puts a new file in the old one's place, which shows as another inode; that is why
    // owner, group and mode have to be carried over at all. After a refused save the inode must be
    // the same.
    QCOMPARE(is.st_ino == was.st_ino, !saved);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{SoundSetFile::FileName});
}

void tst_SoundSetFile::gameSoundsFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("sounds");
    // A "sounds" folder beside the program wins. "usr/bin" has none, so the path goes up one and
    // down into "usr/share". For "opt/bin" that folder does not exist either, and its path is
    // still the answer, so callers get a path and no promise that it is there.
    QTest::newRow("build tree") << "build"
                                << "build/sounds";
    QTest::newRow("installed") << "usr/bin"
                               << "usr/share/zorbel2/sounds";
    QTest::newRow("neither, as installed") << "opt/bin"
                                           << "opt/share/zorbel2/sounds";
}

void tst_SoundSetFile::gameSoundsFolder()
{
    QFETCH(QString, program);
    QFETCH(QString, sounds);
    QTemporaryDir root;
    QDir tree(root.path());
    QVERIFY(tree.mkpath("build/sounds"));
    QVERIFY(tree.mkpath("usr/bin"));
    QVERIFY(tree.mkpath("usr/share/zorbel2/sounds"));
    QVERIFY(tree.mkpath("opt/bin"));
    // The paths are compared as text, so folder must return a clean one, without the ".." that
    // leads from "bin" to "share".
    QCOMPARE(GameSounds::folder(tree.filePath(program)), QDir::cleanPath(tree.filePath(sounds)));
}

// The switch is off at first, and each wave file's line plays one of the game's own waves, which
// the build makes.
void tst_SoundSetFile::defaultsPlayTheGameSounds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    const SoundSettings installed = GameSounds::defaults("/usr/share/zorbel2/sounds");
    QTest::newRow("correct") << installed.correctSound << "/usr/share/zorbel2/sounds/correct.wav";
    // Field and file are named differently here and for sound100, which plays "perfect.wav"; a
    // rename of either wave must be matched in the build that makes it.
    QTest::newRow("wrong") << installed.wrongSound << "/usr/share/zorbel2/sounds/incorrect.wav";
    QTest::newRow("bad") << installed.badSound << "/usr/share/zorbel2/sounds/bad.wav";
    QTest::newRow("ok") << installed.okSound << "/usr/share/zorbel2/sounds/ok.wav";
    QTest::newRow("perfect") << installed.sound100 << "/usr/share/zorbel2/sounds/perfect.wav";
}

void tst_SoundSetFile::defaultsPlayTheGameSounds()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(path, expected);

    const SoundSettings built = GameSounds::defaults(QStringLiteral(GAME_SOUNDS));
    QVERIFY(!built.soundOn);
    // Going through SoundSettingLines rather than naming the fields means that a wave added there
    // is looked for on disk without a change here. The switch has no file and is passed over.
    for (const SoundSettingLine& line : SoundSettingLines) {
        if (const auto* wave = std::get_if<SoundSettingLine::WaveFile>(&line.field))
            QVERIFY2(QFileInfo((built.*(*wave))).isFile(), qPrintable(built.*(*wave)));
    }
}

// What the game plays with after reading the file: what the sound settings window's check box
// and path boxes make of it.
void tst_SoundSetFile::toPlay_data()
{
    QTest::addColumn<QByteArray>("onOff");
    QTest::addColumn<bool>("playedOn");
    QTest::addColumn<int>("pathLength");
    QTest::newRow("On") << QByteArray("On") << true << 5;
    QTest::newRow("Off") << QByteArray("Off") << false << 5;
    QTest::newRow("lower case") << QByteArray("on") << false << 5;
    QTest::newRow("blank after On") << QByteArray("On ") << false << 5;
    QTest::newRow("empty") << QByteArray("") << false << 0;
    QTest::newRow("longest path a box holds") << QByteArray("On") << true << 32767;
    // Of 40000 letters the first 32767 are played, as many as a path box holds, so that the game
    // plays the same path the window would show.
    QTest::newRow("longer path") << QByteArray("On") << true << 40000;
}

void tst_SoundSetFile::toPlay()
{
    QFETCH(QByteArray, onOff);
    QFETCH(bool, playedOn);
    QFETCH(int, pathLength);
    // Each path of its own letter, so that a path in the wrong place shows.
    QByteArray file;
    for (std::size_t index = 0; index < SoundSettingLineCount; ++index) {
        // Index 1 gives 'b', so with a length of 5 its line is "bbbbb". The switch's line takes
        // onOff instead and uses up its letter, so the letters still follow the line numbers.
        file += std::holds_alternative<SoundSettingLine::Switch>(SoundSettingLines[index].field)
                    ? onOff
                    : QByteArray(pathLength, char('a' + int(index)));
        file += "\r\n";
    }
    const SoundSettings read = SoundSetFile::parse(file, Defaults);
    const SoundSettings played = SoundSetFile::toPlay(read);
    const int kept = qMin(pathLength, 32767);
    for (const SoundSettingLine& line : SoundSettingLines) {
        if (const auto* onOff = std::get_if<SoundSettingLine::Switch>(&line.field)) {
            // This reads as played.*(*onOff): get_if gives a pointer to the pointer to member, so
            // one star follows the first and ".*" applies the second.
            QCOMPARE(played.**onOff, playedOn);
        } else {
            const auto path = std::get<SoundSettingLine::WaveFile>(line.field);
            QCOMPARE(played.*path, (read.*path).left(kept));
            // parse must keep the whole path, all 40000 letters of it: the cut belongs to toPlay
            // alone, and what was read stays as the file has it.
            QCOMPARE((read.*path).size(), pathLength);
        }
    }
}

// No application with a window is needed in this process, because the test that uses the sound
// settings window runs it in the separate program SOUNDSET_IN_LOCALE.
QTEST_GUILESS_MAIN(tst_SoundSetFile)
#include "tst_soundsetfile.moc"
