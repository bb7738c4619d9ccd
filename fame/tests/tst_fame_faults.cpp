// SPDX-License-Identifier: GPL-3.0-or-later

#include "FameTesting.h"
#include "fame/HallOfFame.h"
#include "testing/ReplacedFile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using Replacement = DataFileReplacement::Replacement;

// fame.dat under faults: replaced by a folder, by a very large file, by a file the game may not
// read, by a named pipe or by a link to an endless device. The game must tell the player what it
// could not save, go on, and leave the file whole.
class tst_FameFaults : public QObject
{
    Q_OBJECT

private slots:
    void replacedFile_data();
    void replacedFile();
};

namespace {

const QString FameDat = QStringLiteral("fame.dat");

} // namespace

void tst_FameFaults::replacedFile_data()
{
    ReplacedFile::addRows(FameDat);
}

// The file replaced by something the game cannot use as it is: the game starts from free places,
// or from the lines it can read, and its next save either puts a whole file in place or tells the
// player why it could not.
void tst_FameFaults::replacedFile()
{
    QFETCH(Replacement, replacement);
    const QString file = FameDat;

    QTemporaryDir folder;
    FameGame game(folder.path());
    ReplacedFile replaced;
    replaced.make(
        replacement, file,
        {QByteArray(), "\"Ed\",\"Addition\",\"300\"\r\n", FameFile::format(tablesBeforeAFault())});
    if (QTest::currentTestFailed())
        return;
    if (!replaced.holds())
        QSKIP("This process reads files without read permission");

    QElapsedTimer took;
    took.start();
    game.fame.loadFame();
    // A file larger than the game ever writes cannot be read whole: none of it is read.
    for (const FameTable& table : game.state.fame)
        for (const FameEntry& entry : table)
            QCOMPARE(entry, FameEntry::freePlace());
    game.playTimedGame(QStringLiteral("Ann"));
    qInfo("Read and saved again in %lld ms", took.elapsed());
    replaced.unreadable.reset();

    if (ReplacedFile::standsInTheWay(replacement)) {
        replaced.checkStillStands(replacement, file, game.platform.messages);
        return;
    }
    // The rest are files the game could not read, or not whole: the entries it could not read
    // stay where they are.
    replaced.checkKeptWhole(replacement, file, game.platform.messages,
                            QStringLiteral("The Hall of Fame could not be saved: "));
}

QTEST_GUILESS_MAIN(tst_FameFaults)
#include "tst_fame_faults.moc"
