// SPDX-License-Identifier: GPL-3.0-or-later

#include "SoundSettingsPrinting.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "testing/NamedPipe.h"
#include "testing/StateFolder.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// "soundset.dat" as bytes and as a file, and where the game's own waves are found.
class tst_SoundSetFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void writeEndsEachLineWithCrLf();
    void roundTripKeepsEveryByte();
    void eightBitFiles_data();
    void eightBitFiles();
    void loadFallsBackToTheDefaults_data();
    void loadFallsBackToTheDefaults();
    void saveReplacesTheFile();
    void saveInAReadOnlyFolder();
    void failedSaveKeepsWhatWasThere_data();
    void failedSaveKeepsWhatWasThere();
    void gameSoundsFolder_data();
    void gameSoundsFolder();
    void defaultsPlayTheGameSounds();
    void toPlay_data();
    void toPlay();
};

namespace {

const SoundSettings Defaults{"Off",        "/d/correct.wav", "/d/incorrect.wav",
                             "/d/bad.wav", "/d/ok.wav",      "/d/perfect.wav"};

} // namespace

void tst_SoundSetFile::read_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<SoundSettings>("expected");
    const SoundSettings six{"On", "c.wav", "i.wav", "b.wav", "o.wav", "p.wav"};
    QTest::newRow("six lines") << QByteArray("On\r\nc.wav\r\ni.wav\r\nb.wav\r\no.wav\r\np.wav\r\n")
                               << six;
    QTest::newRow("LF only") << QByteArray("On\nc.wav\ni.wav\nb.wav\no.wav\np.wav\n") << six;
    QTest::newRow("CR only") << QByteArray("On\rc.wav\ri.wav\rb.wav\ro.wav\rp.wav\r") << six;
    QTest::newRow("CR, LF and CR LF mixed")
        << QByteArray("On\rc.wav\r\ni.wav\nb.wav\r\ro.wav\np.wav")
        << SoundSettings{"On", "c.wav", "i.wav", "b.wav", "", "o.wav"};
    QTest::newRow("no end after the last line")
        << QByteArray("On\r\nc.wav\r\ni.wav\r\nb.wav\r\no.wav\r\np.wav") << six;
    QTest::newRow("lines after the sixth")
        << QByteArray("On\r\nc.wav\r\ni.wav\r\nb.wav\r\no.wav\r\np.wav\r\nmore\r\n") << six;
    QTest::newRow("each line whole")
        << QByteArray(" on \r\nC:\\My Sounds\\\"yes\", well.wav\r\n\r\n  \r\n,\r\n\"\"\r\n")
        << SoundSettings{" on ", "C:\\My Sounds\\\"yes\", well.wav", "", "  ", ",", "\"\""};
    QTest::newRow("two lines") << QByteArray("On\r\nmine.wav\r\n")
                               << SoundSettings{"On",         "mine.wav",  "/d/incorrect.wav",
                                                "/d/bad.wav", "/d/ok.wav", "/d/perfect.wav"};
    QTest::newRow("one empty line")
        << QByteArray("\r\n") << SoundSettings{"",           "/d/correct.wav", "/d/incorrect.wav",
                                               "/d/bad.wav", "/d/ok.wav",      "/d/perfect.wav"};
    QTest::newRow("empty") << QByteArray() << Defaults;
}

void tst_SoundSetFile::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(SoundSettings, expected);
    QCOMPARE(SoundSetFile::parse(bytes, Defaults), expected);
}

void tst_SoundSetFile::writeEndsEachLineWithCrLf()
{
    QCOMPARE(SoundSetFile::format({"Off", "a b.wav", "", "x,y", "\"q\"", "z"}),
             QByteArray("Off\r\na b.wav\r\n\r\nx,y\r\n\"q\"\r\nz\r\n"));
}

void tst_SoundSetFile::roundTripKeepsEveryByte()
{
    const QByteArray bytes = QStringLiteral("On\r\n C:\\Wave Files\\a, \"b\".wav \r\n\r\n"
                                            "sons/\u00e9t\u00e9.wav\r\n'\r\n\t\r\n")
                                 .toLocal8Bit();
    QCOMPARE(SoundSetFile::format(SoundSetFile::parse(bytes, Defaults)), bytes);
}

// Bytes that are not valid UTF-8, as in a file from an 8-bit system (0xE9 is "\u00e9" in
// Windows-1252), read as Windows-1252 and are written back as they were; a path with a letter
// that Windows-1252 lacks puts the whole file in UTF-8, so that every path keeps its letters.
void tst_SoundSetFile::eightBitFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("newBad");
    QTest::addColumn<QByteArray>("written");
    const QByteArray file = readBytes(QStringLiteral(":/fixtures/eight-bit.dat"));
    if (file.isEmpty())
        qFatal("The fixture eight-bit.dat is missing");
    const QString correct = u"/home/jos\u00e9/sons/\u00e9t\u00e9.wav"_qs;
    QTest::newRow("unchanged") << file << correct << QString() << file;
    QTest::newRow("a new path Windows-1252 holds")
        << file << correct << u"/sons/d\u00e9j\u00e0 \u20ac.wav"_qs
        << QByteArray(file).replace("bad.wav", "/sons/d\xe9j\xe0 \x80.wav");
    QTest::newRow("a new path Windows-1252 lacks") << file << correct << u"/sons/\u017bak.wav"_qs
                                                   << QByteArray(file)
                                                          .replace("bad.wav", "/sons/\xc5\xbb"
                                                                              "ak.wav")
                                                          .replace("\xe9", "\xc3\xa9");
}

void tst_SoundSetFile::eightBitFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, correct);
    QFETCH(QString, newBad);
    QFETCH(QByteArray, written);
    FileText::Encoding encoding;
    SoundSettings settings = SoundSetFile::parse(bytes, Defaults, &encoding);
    QCOMPARE(settings.correctSound, correct);
    QCOMPARE(encoding.kind, FileText::Encoding::Kind::Windows1252);
    if (!newBad.isEmpty())
        settings.badSound = newBad;
    QCOMPARE(SoundSetFile::format(settings, encoding), written);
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
    std::optional<NamedPipe> pipe;
    if (inItsPlace == QStringLiteral("folder"))
        QVERIFY(QDir().mkdir(path));
    if (inItsPlace == QStringLiteral("pipe")) {
        pipe.emplace(path);
        QVERIFY(pipe->made());
    }
    QString error;
    QCOMPARE(SoundSetFile::load(path, Defaults, &error), Defaults);
    // A missing file is no fault; anything else in its place is.
    QCOMPARE(error.isEmpty(), inItsPlace.isEmpty());
}

void tst_SoundSetFile::saveReplacesTheFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    QVERIFY(
        writeBytes(path, "On\r\nold.wav\r\nold.wav\r\nold.wav\r\nold.wav\r\nold.wav\r\nextra\r\n"));
    const SoundSettings saved{"Off", "new.wav", "", "b.wav", "o.wav", "p.wav"};
    QString error;
    QVERIFY(SoundSetFile::save(path, saved, &error));
    QCOMPARE(readBytes(path), SoundSetFile::format(saved));
    QCOMPARE(SoundSetFile::load(path, Defaults), saved);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{SoundSetFile::FileName});
}

// In a folder where no new file can be made, a file that may be written is rewritten in place.
void tst_SoundSetFile::saveInAReadOnlyFolder()
{
    // The copy of the old bytes that a rewrite in place keeps goes here, and is gone at the end.
    const StateFolder state;
    QVERIFY(state.made());
    QTemporaryDir folder;
    const QString path = folder.filePath(SoundSetFile::FileName);
    QVERIFY(writeBytes(path, "On\r\nold.wav\r\nold.wav\r\nold.wav\r\nold.wav\r\nold.wav\r\n"));
    std::optional<TakenPermissions> readOnly;
    readOnly.emplace(folder.path(), QFile::WriteOwner);
    QVERIFY(readOnly->taken());
    if (!readOnly->holds())
        QSKIP("This user writes into read-only folders");
    const SoundSettings saved{"Off", "a much longer path than the old one.wav", "", "b", "o", "p"};
    QString error;
    const bool done = SoundSetFile::save(path, saved, &error);
    readOnly.reset();
    QVERIFY2(done, qPrintable(error));
    QCOMPARE(readBytes(path), SoundSetFile::format(saved));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{SoundSetFile::FileName});
    QCOMPARE(state.entries(), QStringList());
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
    const QByteArray old = "On\r\na\r\nb\r\nc\r\nd\r\ne\r\n";
    std::optional<TakenPermissions> readOnly;
    std::optional<NamedPipe> pipe;
    if (where == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (where == QStringLiteral("pipe")) {
        pipe.emplace(path);
        QVERIFY(pipe->made());
    } else {
        QVERIFY(writeBytes(path, old));
        readOnly.emplace(QStringList{path, folder.path()}, QFile::WriteOwner);
        QVERIFY(readOnly->taken());
        if (!readOnly->holds())
            QSKIP("This user writes into read-only folders");
    }

    QString error;
    QVERIFY(!SoundSetFile::save(path, Defaults, &error));
    readOnly.reset();
    QVERIFY(!error.isEmpty());
    QCOMPARE(QFileInfo(path).isDir(), where == QStringLiteral("folder"));
    if (pipe)
        QVERIFY(pipe->stands());
    if (where == QStringLiteral("read-only"))
        QCOMPARE(readBytes(path), old);
    QCOMPARE(QDir(folder.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{SoundSetFile::FileName});
}

void tst_SoundSetFile::gameSoundsFolder_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("sounds");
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
    QCOMPARE(GameSounds::folder(tree.filePath(program)), QDir::cleanPath(tree.filePath(sounds)));
}

void tst_SoundSetFile::defaultsPlayTheGameSounds()
{
    QCOMPARE(GameSounds::defaults("/usr/share/zorbel2/sounds"),
             SoundSettings({"Off", "/usr/share/zorbel2/sounds/correct.wav",
                            "/usr/share/zorbel2/sounds/incorrect.wav",
                            "/usr/share/zorbel2/sounds/bad.wav", "/usr/share/zorbel2/sounds/ok.wav",
                            "/usr/share/zorbel2/sounds/perfect.wav"}));
}

// What the game plays with after reading the file: what the sound settings window's check box
// and path boxes make of it.
void tst_SoundSetFile::toPlay_data()
{
    QTest::addColumn<QString>("onOff");
    QTest::addColumn<QString>("playedOnOff");
    QTest::addColumn<int>("pathLength");
    QTest::newRow("On") << "On"
                        << "On" << 5;
    QTest::newRow("Off") << "Off"
                         << "Off" << 5;
    QTest::newRow("lower case") << "on"
                                << "Off" << 5;
    QTest::newRow("blank after On") << "On "
                                    << "Off" << 5;
    QTest::newRow("empty") << ""
                           << "Off" << 0;
    QTest::newRow("longest path a box holds") << "On"
                                              << "On" << 32767;
    QTest::newRow("longer path") << "On"
                                 << "On" << 40000;
}

void tst_SoundSetFile::toPlay()
{
    QFETCH(QString, onOff);
    QFETCH(QString, playedOnOff);
    QFETCH(int, pathLength);
    // Each path of its own letter, so that a path in the wrong place shows.
    auto path = [&](char16_t letter) { return QString(pathLength, QChar(letter)); };
    const SoundSettings read{onOff, path(u'c'), path(u'i'), path(u'b'), path(u'o'), path(u'h')};
    const SoundSettings played = SoundSetFile::toPlay(read);
    QCOMPARE(played.soundOnOff, playedOnOff);
    const int kept = qMin(pathLength, 32767);
    QCOMPARE(played.correctSound, read.correctSound.left(kept));
    QCOMPARE(played.incorrectSound, read.incorrectSound.left(kept));
    QCOMPARE(played.badSound, read.badSound.left(kept));
    QCOMPARE(played.okSound, read.okSound.left(kept));
    QCOMPARE(played.sound100, read.sound100.left(kept));
}

QTEST_GUILESS_MAIN(tst_SoundSetFile)
#include "tst_soundsetfile.moc"
