// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/SaveInOneStep.h"
#include "testing/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <optional>
#include <utime.h>

// Runs saveInOneStep on files in temporary folders and compares what it reports with what is then
// on the disk. One table of rows covers a plain save, with and without an old file and with the
// room cut short by FullDisk; the other covers what a save does with files already lying beside
// its target. Qt Test runs each function ending in _data first and then calls its partner once per
// row. Each row gets a fresh temporary folder, so no row depends on another.
class tst_SaveInOneStep : public QObject
{
    Q_OBJECT

private slots:
    void save_data();
    void save();
    void leftoversOfEarlierSaves_data();
    void leftoversOfEarlierSaves();
};

// An empty "before" stands for no file at all, not for a file of zero bytes.
void tst_SaveInOneStep::save_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<bool>("saved");
    const QByteArray old("old lines\r\n");
    QTest::newRow("new file") << QByteArray() << false << true;
    QTest::newRow("replaces the old file") << old << false << true;
    QTest::newRow("disk fills on the last write") << old << true << false;
    QTest::newRow("disk full, no file yet") << QByteArray() << true << false;
}

void tst_SaveInOneStep::save()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, fullDisk);
    QFETCH(bool, saved);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("table.dat"));
    // The QFile goes out of scope here, which flushes and closes it before the save looks at the
    // path.
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    // More than the full disk has room for, in more than one buffer's worth.
    const QByteArray bytes = QByteArray("\"None\",\"None\",\"None\"\r\n").repeated(30);
    // 30 lines of 22 bytes make 660; if they fitted in the room, the full disk rows would have no
    // failure to test.
    QVERIFY2(bytes.size() > qsizetype(FullDisk::Room), "the bytes fit the full disk");

    QString error;
    bool result = false;
    {
        // The inner scope ends the shortage before the checks below, which should see only its
        // effect on the save.
        std::optional<FullDisk> full;
        if (fullDisk)
            full.emplace();
        result = saveInOneStep(path, bytes, &error);
    }

    QCOMPARE(result, saved);
    QCOMPARE(error.isEmpty(), saved);
    QFile file(path);
    if (saved || !before.isEmpty()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved ? bytes : before);
    } else {
        QVERIFY(!file.exists());
    }
    // Nothing half-written is left beside it.
    const QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    // Hidden is needed because a temporary file whose name starts with a dot would otherwise go
    // unlisted.
    QCOMPARE(left, (saved || !before.isEmpty()) ? QStringList{"table.dat"} : QStringList{});
}

void tst_SaveInOneStep::leftoversOfEarlierSaves_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("old");
    QTest::addColumn<bool>("removed");
    // Names that this game's saves and the ones before them gave their temporary files.
    QTest::newRow("a leftover") << "table.dat.aB3xYz" << false << true << true;
    QTest::newRow("letters only") << "table.dat.QwErTy" << false << true << true;
    // Same name as the first row; only its fresh modification time spares it.
    QTest::newRow("a leftover of a save under way")
        << "table.dat.aB3xYz" << false << false << false;
    // Names that people give their own copies.
    QTest::newRow("small letters") << "table.dat.backup" << false << true << false;
    QTest::newRow("a capitalised word") << "table.dat.Before" << false << true << false;
    QTest::newRow("capitals") << "table.dat.COPY01" << false << true << false;
    QTest::newRow("digits") << "table.dat.202401" << false << true << false;
    QTest::newRow("seven letters") << "table.dat.aB3xYzQ" << false << true << false;
    QTest::newRow("another file's") << "other.dat.aB3xYz" << false << true << false;
    QTest::newRow("a folder") << "table.dat.aB3xYz" << true << true << false;
}

// A kill between the two steps of a save leaves the temporary file behind; the next save clears
// such files of the game's own, and no other file.
void tst_SaveInOneStep::leftoversOfEarlierSaves()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    QFETCH(bool, old);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.dat"));
    const QString leftover = dir.filePath(name);
    if (folder) {
        QVERIFY(QDir().mkdir(leftover));
    } else {
        QFile file(leftover);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old lines\r\n") > 0);
    }
    if (old) {
        // The file was created moments ago, so its times are set back 3600 seconds to make it
        // count as old.
        const utimbuf anHourAgo{time(nullptr) - 3600, time(nullptr) - 3600};
        QCOMPARE(utime(QFile::encodeName(leftover).constData(), &anHourAgo), 0);
    }

    QString error;
    QVERIFY2(saveInOneStep(path, "new lines\r\n", &error), qPrintable(error));

    QCOMPARE(QFileInfo::exists(leftover), !removed);
    QStringList expected{QStringLiteral("table.dat")};
    if (!removed)
        expected << name;
    // The folder listing comes sorted by name: "other.dat.aB3xYz" is appended after "table.dat"
    // but listed before it.
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             expected);
}

QTEST_GUILESS_MAIN(tst_SaveInOneStep)
#include "tst_saveinonestep.moc"
