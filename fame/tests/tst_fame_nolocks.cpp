// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"

#include <QTest>

#include <cerrno>
#include <cstring>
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

// A filesystem without locks (some network and user-space filesystems): the entry is saved, and
// the player is told that it was saved without protection. Any other failure of the lock refuses
// the save, and says why.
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
    QTest::addColumn<bool>("saved");
    QTest::newRow("no locks (ENOLCK)") << ENOLCK << true;
    QTest::newRow("no locks (EOPNOTSUPP)") << EOPNOTSUPP << true;
    QTest::newRow("a fault (EIO)") << EIO << false;
}

void tst_FameNoLocks::lockFails()
{
    QFETCH(int, error);
    QFETCH(bool, saved);
    FameFixture game;
    QVERIFY(game.writeFame({}));
    const QByteArray before = game.fameBytes();
    game.ranOut(60, "+", " 80%", "800", "Ann");
    flockFails = error;
    HallOfFame(game.drill).addToFame();
    flockFails = 0;

    if (saved) {
        QCOMPARE(game.platform.messages,
                 QStringList{"The Hall of Fame was saved, but the file system of fame.dat cannot "
                             "lock it: another game saving it at the same moment could undo this "
                             "save."});
        QCOMPARE(FameFile::load("fame.dat")[GameLength::Seconds60][0],
                 (FameEntry{"Ann", "Addition", "800"}));
    } else {
        QCOMPARE(game.platform.messages,
                 QStringList{QStringLiteral("The Hall of Fame could not be saved: %1. The entry of "
                                            "Ann with the score 800 was not saved. The file "
                                            "fame.dat is left as it was.")
                                 .arg(QString::fromLocal8Bit(std::strerror(EIO)))});
        QCOMPARE(game.fameBytes(), before);
    }
    QCOMPARE(game.platform.paintings, 0);
}

QTEST_GUILESS_MAIN(tst_FameNoLocks)
#include "tst_fame_nolocks.moc"
