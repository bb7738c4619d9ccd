// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "testing/TakenPermissions.h"

#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// What flock fails with in this test; none while it is zero.
int flockFails = 0;
} // namespace

// The system's flock as a filesystem without locks, or with a fault, answers it: this program's
// own definition takes the place of the C library's.
extern "C" int flock(int file, int operation)
{
    if (flockFails != 0) {
        errno = flockFails;
        return -1;
    }
    return int(syscall(SYS_flock, file, operation));
}

// A filesystem without locks (some network and user-space filesystems). Where the game can make
// its lock file beside the file, that keeps other games out, and the entry is saved as always;
// where it cannot, the entry is saved, and the player is told in one sentence that names the
// folder that it was saved without protection. Any other failure of the lock refuses the save,
// and says why.
class tst_FameNoLocks : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { flockFails = 0; }
    void lockFails_data();
    void lockFails();
};

void tst_FameNoLocks::lockFails_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("noNewFile");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("told");
    QTest::newRow("no locks (ENOLCK)") << ENOLCK << false << true << false;
    QTest::newRow("no locks (EOPNOTSUPP)") << EOPNOTSUPP << false << true << false;
    QTest::newRow("a fault (EIO)") << EIO << false << false << false;
    QTest::newRow("no locks (ENOLCK), no new file") << ENOLCK << true << true << true;
    QTest::newRow("no locks (EOPNOTSUPP), no new file") << EOPNOTSUPP << true << true << true;
    QTest::newRow("a fault (EIO), no new file") << EIO << true << false << false;
}

void tst_FameNoLocks::lockFails()
{
    QFETCH(int, error);
    QFETCH(bool, noNewFile);
    QFETCH(bool, saved);
    QFETCH(bool, told);
    FameFixture game;
    QVERIFY(game.writeFame({}));
    const QByteArray before = game.fameBytes();
    game.ranOut(60, Operation::Addition, 800, "Ann");
    {
        std::optional<TakenPermissions> readOnly;
        if (noNewFile) {
            readOnly.emplace(game.folder.path(), QFileDevice::WriteOwner);
            QVERIFY(readOnly->taken());
            QVERIFY2(readOnly->holds(), "This user makes files in read-only folders");
        }
        flockFails = error;
        HallOfFame(game.drill).addToFame();
        flockFails = 0;
    }

    QStringList messages;
    if (told)
        messages << QStringLiteral("The Hall of Fame was saved, but in the folder %1 the game can "
                                   "make no lock file, and its file system cannot lock fame.dat "
                                   "for every game that shares it: another game saving it at the "
                                   "same moment could undo this save.")
                        .arg(game.folder.path());
    if (!saved)
        messages << QStringLiteral("The Hall of Fame could not be saved: %1. The entry of Ann "
                                   "with the score 800 was not saved. The file fame.dat is left "
                                   "as it was.")
                        .arg(QString::fromLocal8Bit(std::strerror(EIO)));
    QCOMPARE(game.platform.messages, messages);
    if (saved)
        QCOMPARE(FameFile::load("fame.dat")[GameLength::Seconds60][0],
                 (FameEntry{"Ann", "Addition", "800"}));
    else
        QCOMPARE(game.fameBytes(), before);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"fame.dat"});
    QCOMPARE(game.platform.paintings, 0);
}

QTEST_GUILESS_MAIN(tst_FameNoLocks)
#include "tst_fame_nolocks.moc"
