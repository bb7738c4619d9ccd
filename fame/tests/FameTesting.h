// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "engine/Drill.h"
#include "engine/fakes/FakePlatform.h"
#include "engine/fakes/GameInFolder.h"
#include "engine/fakes/GameResult.h"
#include "fame/FameFile.h"
#include "fame/HallOfFame.h"
#include "testing/FileLines.h"
#include "testing/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// Tables written as a list of the places that are not free, each
// "length/rank=name|operation|score", for instance "120/3=Ann|Addition|900".
inline FameFile::Tables tablesOf(const QStringList& places)
{
    FameFile::Tables tables;
    for (const QString& place : places) {
        const QString key = place.section(u'=', 0, 0);
        const QStringList fields = place.section(u'=', 1).split(u'|');
        const int length = key.section(u'/', 0, 0).toInt();
        FameTable& table = tables[timedLengthOfSeconds(length).value()];
        table.at(key.section(u'/', 1).toInt() - 1) = {fields.at(0), fields.at(1), fields.at(2)};
    }
    return tables;
}

// The games each of the two players of the shared-folder test ends: together they fill every
// table.
inline constexpr int SharedGamesPerPlayer = FameLineCount / 2;

// The engine on a scripted platform, working in an empty folder of its own as the current folder.
struct FameFixture
{
    QTemporaryDir folder;
    QString previousFolder = QDir::currentPath();
    GameState state;
    GameDisplay display;
    FakePlatform platform;
    Drill drill{state, display, platform};

    FameFixture() { QDir::setCurrent(folder.path()); }
    ~FameFixture() { QDir::setCurrent(previousFolder); }

    FameFile::Tables tables() const { return state.fame; }

    // A timed game that has just run out, and the name its player will give at the prompt.
    void ranOut(int length, Operation operation, qint64 score, const QString& name)
    {
        state.timedLength = static_cast<std::int16_t>(length);
        ranOutWithScore(state.game, score, operation);
        QCOMPARE_EQ(state.game.score(), score);
        platform.names = {name};
    }
    QByteArray fameBytes() const { return readBytes(QStringLiteral("fame.dat")); }
    bool writeFame(const FameFile::Tables& tables) const
    {
        return writeBytes(QStringLiteral("fame.dat"), FameFile::format(tables));
    }
};

// The game in a folder of its own, made the current folder for its life: the drill and its Hall
// of Fame at the end of each timed game.
struct FameGame : GameInFolder
{
    explicit FameGame(const QString& folder) : GameInFolder(folder)
    {
        platform.onTimedGameEnded = [this] { fame.addToFame(); };
    }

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

// The two contents the kill test saves in turn: a full Hall of Fame and a cleared one, of very
// different lengths, so that a file cut off in the middle reads as neither.
// The Hall of Fame as it stands before a fault.
inline FameFile::Tables tablesBeforeAFault()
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

inline FameFile::Tables fullTables()
{
    FameFile::Tables tables;
    int place = 0;
    for (FameTable& table : tables) {
        for (FameEntry& entry : table) {
            entry = {QStringLiteral("Player number %1 with a long name").arg(place),
                     operationName(AllOperations[place % AllOperations.size()]),
                     QString::number(9000 - place)};
            ++place;
        }
    }
    return tables;
}

inline FameFile::Tables clearedTables()
{
    return {};
}

// Two Hall of Fames of long names, in which every place holds a name of 32,767 letters (the
// most a name prompt takes) or of 32,000: the first in small letters, the second in capitals, so
// that a file holding the start of one and the end of the other reads as neither.
inline FameFile::Tables longNameTables(int turn)
{
    FameFile::Tables tables;
    int place = 0;
    for (FameTable& table : tables) {
        for (FameEntry& entry : table) {
            const QChar letter((turn % 2 == 0 ? u'a' : u'A') + place % 26);
            entry = {QString(turn % 2 == 0 ? 32767 : 32000, letter), QStringLiteral("Addition"),
                     QString::number(9000 - place)};
            ++place;
        }
    }
    return tables;
}
