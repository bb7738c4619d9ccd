// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/fakes/ScriptedPlayer.h"
#include "fame/HallOfFame.h"
#include "testing/NamedPipe.h"
#include "testing/TakenPermissions.h"
#include "testing/TestFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using Field = GameDisplay::Field;

// fame.dat under faults: replaced by a folder, by a very large file, by a file the game may not
// read, by a named pipe or by a link to an endless device. The game must tell the player what it
// could not save, go on, and leave the file whole.
class tst_FameFaults : public QObject
{
    Q_OBJECT

public:
    enum class Replacement
    {
        Folder,
        LargeOneLine,
        LargeManyLines,
        Unreadable,
        NamedPipe,
        LinkToDevZero,
    };
    Q_ENUM(Replacement)

private slots:
    void replacedFile_data();
    void replacedFile();
};

namespace {

const QString FameDat = QStringLiteral("fame.dat");

// The game in a folder of its own, made the current folder for its life: the drill and its Hall
// of Fame at the end of each timed game.
struct Game : ScriptedPlayer
{
    explicit Game(const QString& folder) : previousFolder(QDir::currentPath())
    {
        QDir::setCurrent(folder);
        platform.onTimedGameEnded = [this] { fame.addToFame(); };
    }
    ~Game() { QDir::setCurrent(previousFolder); }

    QString previousFolder;
    HallOfFame fame{drill};

    // A 60-second addition game of 8 right and 2 wrong answers, then the minute runs out and the
    // player, asked for a name, gives this one.
    void playTimedGame(const QString& name)
    {
        platform.names = {name};
        QVERIFY(drill.startGame({GameLength::Seconds60, Operation::Addition, "0", "9"}));
        for (int n = 0; n < 10; ++n)
            answer(n < 8 ? rightAnswer() : rightAnswer() + u'1');
        for (int tick = 0; tick < 600; ++tick)
            drill.countdownTick();
        QCOMPARE(text(Field::Score), QStringLiteral("640"));
        QVERIFY(platform.log.contains(QStringLiteral("timedGameEnded")));
    }
};

// The Hall of Fame as it stands before a fault.
FameFile::Tables oldTables()
{
    FameFile::Tables tables;
    tables[GameLength::Seconds60][0] = {QStringLiteral("Bo"), QStringLiteral("Subtraction"),
                                        QStringLiteral("2500")};
    tables[GameLength::Seconds60][1] = {QStringLiteral("Smith, Jo"), QStringLiteral("Division"),
                                        QStringLiteral("900")};
    tables[GameLength::Seconds300][0] = {QStringLiteral("Di"), QStringLiteral("Addition"),
                                         QStringLiteral("9000")};
    return tables;
}

} // namespace

void tst_FameFaults::replacedFile_data()
{
    QTest::addColumn<Replacement>("replacement");
    const QByteArray name = FameDat.toLatin1();
    QTest::addRow("%s a folder", name.data()) << Replacement::Folder;
    QTest::addRow("%s 40 MB in one line", name.data()) << Replacement::LargeOneLine;
    QTest::addRow("%s 40 MB of lines", name.data()) << Replacement::LargeManyLines;
    QTest::addRow("%s without read permission", name.data()) << Replacement::Unreadable;
    QTest::addRow("%s a named pipe", name.data()) << Replacement::NamedPipe;
    QTest::addRow("%s a link to /dev/zero", name.data()) << Replacement::LinkToDevZero;
}

// The file replaced by something the game cannot use as it is: the game starts from free places,
// or from the lines it can read, and its next save either puts a whole file in place or tells the
// player why it could not.
void tst_FameFaults::replacedFile()
{
    QFETCH(Replacement, replacement);
    constexpr qsizetype Large = 40 * 1024 * 1024;
    const QString file = FameDat;

    QTemporaryDir folder;
    Game game(folder.path());
    std::optional<TakenPermissions> unreadable;
    std::optional<NamedPipe> pipe;
    QByteArray before;
    switch (replacement) {
    case Replacement::Folder:
        QVERIFY(QDir().mkpath(file + QStringLiteral("/inside")));
        break;
    case Replacement::LargeOneLine:
        before = QByteArray(Large, 'x');
        QVERIFY(writeBytes(file, before));
        break;
    case Replacement::LargeManyLines: {
        const QByteArray line = "\"Ed\",\"Addition\",\"300\"\r\n";
        before = line.repeated(Large / line.size());
        QVERIFY(writeBytes(file, before));
        break;
    }
    case Replacement::Unreadable:
        before = FameFile::format(oldTables());
        QVERIFY(writeBytes(file, before));
        unreadable.emplace(file, QFile::ReadOwner);
        QVERIFY(unreadable->taken());
        if (!unreadable->holds())
            QSKIP("This process reads files without read permission");
        break;
    case Replacement::NamedPipe:
        pipe.emplace(file);
        QVERIFY(pipe->made());
        break;
    case Replacement::LinkToDevZero:
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
        break;
    }

    QElapsedTimer took;
    took.start();
    game.fame.loadFame();
    const FameEntry seen = replacement == Replacement::LargeManyLines
                               ? FameEntry{"Ed", "Addition", "300"}
                               : FameEntry::freePlace();
    for (const FameTable& table : game.state.fame)
        for (const FameEntry& entry : table)
            QCOMPARE(entry, seen);
    game.playTimedGame(QStringLiteral("Ann"));
    qInfo("Read and saved again in %lld ms", took.elapsed());
    unreadable.reset();

    // A named pipe is never read as a file, nor replaced: the player is told on saving.
    if (replacement == Replacement::NamedPipe) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].contains("could not be saved"),
                 qPrintable(game.platform.messages[0]));
        QVERIFY(pipe->stands());
        return;
    }
    // Nor is an endless device, nor replaced.
    if (replacement == Replacement::LinkToDevZero) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].contains("could not be saved"),
                 qPrintable(game.platform.messages[0]));
        QCOMPARE(QFileInfo(file).symLinkTarget(), QStringLiteral("/dev/zero"));
        return;
    }
    if (replacement == Replacement::Folder) {
        QCOMPARE(game.platform.messages.size(), 1);
        qInfo("Told: %s", qPrintable(game.platform.messages[0]));
        QVERIFY(QFileInfo(file).isDir() && QFileInfo::exists(file + QStringLiteral("/inside")));
        return;
    }
    const QByteArray after = readBytes(file);
    // Entries the game could not read stay where they are.
    if (replacement == Replacement::Unreadable) {
        QCOMPARE(game.platform.messages.size(), 1);
        QVERIFY2(game.platform.messages[0].startsWith("The Hall of Fame could not be saved: "),
                 qPrintable(game.platform.messages[0]));
        QCOMPARE(after, before);
        return;
    }
    QCOMPARE(game.platform.messages, QStringList());
    QVERIFY(after != before);
    QCOMPARE(FameFile::format(FameFile::parse(after)), after);
}

QTEST_GUILESS_MAIN(tst_FameFaults)
#include "tst_fame_faults.moc"
