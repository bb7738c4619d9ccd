// SPDX-License-Identifier: GPL-3.0-or-later

#include "FullDisk.h"
#include "SaveInOneStep.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

class tst_SaveInOneStep : public QObject
{
    Q_OBJECT

private slots:
    void save_data();
    void save();
};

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
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
    }
    // More than the full disk has room for, in more than one buffer's worth.
    const QByteArray bytes = QByteArray("\"None\",\"None\",\"None\"\r\n").repeated(30);
    QVERIFY(bytes.size() > qsizetype(FullDisk::Room));

    QString error;
    bool result = false;
    {
        std::optional<FullDisk> full;
        if (fullDisk)
            full.emplace();
        result = SaveInOneStep(path, bytes, &error);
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
    QCOMPARE(left, (saved || !before.isEmpty()) ? QStringList{"table.dat"} : QStringList{});
}

QTEST_GUILESS_MAIN(tst_SaveInOneStep)
#include "tst_saveinonestep.moc"
