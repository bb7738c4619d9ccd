// SPDX-License-Identifier: GPL-3.0-or-later

#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/stat.h>

// The guard that takes permission bits away for a while: the bits go and hold, also for root, and
// come back as they were, with root's hold over them.
class tst_TakenPermissions : public QObject
{
    Q_OBJECT

private slots:
    void takesAndGivesBack_data();
    void takesAndGivesBack();
    void givesBackToAFileThatTookThePathsPlace();
    void refusesWhatItCannotTake();
};

namespace {

mode_t modeOf(const QString& path)
{
    struct stat status
    {};
    return stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                   : mode_t(-1);
}

bool setMode(const QString& path, mode_t mode)
{
    return chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Whether this thread reads a file that no one may read: root does, unless it is held to the bits.
bool readsPastPermissions(const QString& folder)
{
    const QString path = folder + QStringLiteral("/locked");
    const bool made = writeBytes(path, "x") && setMode(path, 0);
    const bool read = made && !readBytes(path).isEmpty();
    QFile::remove(path);
    return read;
}

// Whether the permission can be used: a file read or written, a folder listed (it holds a file) or
// given a new file.
bool canRead(const QString& path, bool folder)
{
    return folder ? !QDir(path).entryList(QDir::Files).isEmpty()
                  : QFile(path).open(QIODevice::ReadOnly);
}

bool canWrite(const QString& path, bool folder)
{
    if (!folder)
        return QFile(path).open(QIODevice::WriteOnly | QIODevice::Append);
    const bool made = writeBytes(path + QStringLiteral("/new"), "x");
    QFile::remove(path + QStringLiteral("/new"));
    return made;
}

} // namespace

void tst_TakenPermissions::takesAndGivesBack_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<mode_t>("mode");
    QTest::addColumn<QFileDevice::Permissions>("taken");
    QTest::addColumn<mode_t>("without");
    QTest::newRow("file, read") << false << mode_t(0640)
                                << QFileDevice::Permissions(QFile::ReadOwner) << mode_t(0240);
    QTest::newRow("file, write") << false << mode_t(0644)
                                 << QFileDevice::Permissions(QFile::WriteOwner) << mode_t(0444);
    QTest::newRow("file, read and write")
        << false << mode_t(0600) << (QFile::ReadOwner | QFile::WriteOwner) << mode_t(0000);
    QTest::newRow("folder, read") << true << mode_t(0750)
                                  << QFileDevice::Permissions(QFile::ReadOwner) << mode_t(0350);
    QTest::newRow("folder, write, sticky kept")
        << true << mode_t(01700) << QFileDevice::Permissions(QFile::WriteOwner) << mode_t(01500);
}

void tst_TakenPermissions::takesAndGivesBack()
{
    QFETCH(bool, folder);
    QFETCH(mode_t, mode);
    QFETCH(QFileDevice::Permissions, taken);
    QFETCH(mode_t, without);
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("path"));
    QVERIFY(folder ? QDir().mkdir(path) && writeBytes(path + QStringLiteral("/inside"), "x")
                   : writeBytes(path, "x"));
    QVERIFY(setMode(path, mode));
    const bool privileged = readsPastPermissions(root.path());
    {
        TakenPermissions guard(path, taken);
        QVERIFY(guard.taken());
        QCOMPARE(modeOf(path), without);
        QVERIFY(guard.holds());
        if (taken & QFile::ReadOwner)
            QVERIFY(!canRead(path, folder));
        if (taken & QFile::WriteOwner)
            QVERIFY(!canWrite(path, folder));
        QVERIFY(!readsPastPermissions(root.path()));
    }
    QCOMPARE(modeOf(path), mode);
    QCOMPARE(readsPastPermissions(root.path()), privileged);
    QVERIFY(canRead(path, folder));
    QVERIFY(canWrite(path, folder));
}

// A save that puts a new file in the path's place keeps the bits it found: the guard gives the new
// file what it took, and keeps the rest of the new file's bits. Bits the path never had it does
// not give.
void tst_TakenPermissions::givesBackToAFileThatTookThePathsPlace()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("file"));
    const QString other = root.filePath(QStringLiteral("other"));
    QVERIFY(writeBytes(path, "old"));
    QVERIFY(writeBytes(other, "other"));
    QVERIFY(setMode(path, 0644));
    QVERIFY(setMode(other, 0444));
    {
        TakenPermissions guard(QStringList{path, other}, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(guard.taken());
        QCOMPARE(modeOf(other), mode_t(0044));
        const QString replacement = root.filePath(QStringLiteral("new"));
        QVERIFY(writeBytes(replacement, "new"));
        QVERIFY(setMode(replacement, 0200));
        QVERIFY(std::rename(QFile::encodeName(replacement).constData(),
                            QFile::encodeName(path).constData()) == 0);
    }
    QCOMPARE(modeOf(path), mode_t(0600));
    QCOMPARE(readBytes(path), QByteArray("new"));
    QCOMPARE(modeOf(other), mode_t(0444));
}

// Only reading and writing are taken, and only from paths that are there.
void tst_TakenPermissions::refusesWhatItCannotTake()
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("file"));
    QVERIFY(writeBytes(path, "x"));
    QVERIFY(setMode(path, 0755));
    {
        TakenPermissions guard(path, QFile::ExeOwner);
        QVERIFY(!guard.taken());
        QVERIFY(!guard.holds());
    }
    QCOMPARE(modeOf(path), mode_t(0755));
    TakenPermissions missing(root.filePath(QStringLiteral("missing")), QFile::ReadOwner);
    QVERIFY(!missing.taken());
    QVERIFY(!missing.holds());
}

QTEST_GUILESS_MAIN(tst_TakenPermissions)
#include "tst_takenpermissions.moc"
