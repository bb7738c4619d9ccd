// SPDX-License-Identifier: GPL-3.0-or-later

#include "engine/fakes/ScriptedPlayer.h"
#include "engine/fakes/SoundsOn.h"

#include <QFile>
#include <QTest>

#include <algorithm>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ZORBEL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORBEL_ASAN 1
#endif
#endif
#ifdef ZORBEL_ASAN
// From the sanitizers' allocator interface, which not every compiler ships a header for.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using Field = GameDisplay::Field;

// A long session in one process: a scripted player answers 100,000 problems across games of every
// operation, every whole range from -9 to 15 and every length, most answers right, some wrong, the
// timed games counted down to their end by calling the tick. Every game must count what it was
// given and end as a game ends, and the memory in use after the session must be what it was after
// the first game: nothing is kept per answer or per game. The sanitized build adds the leak check
// at exit.
class tst_Soak : public QObject
{
    Q_OBJECT

private slots:
    void hundredThousandAnswers();
};

namespace {

// Each game of the session answers from 10 to 40 problems, in turn.
constexpr int answersOfGame(int game)
{
    return 10 + game % 31;
}

// Every operation with every whole range but 0 to 0.
constexpr int SettingCount = [] {
    int ranges = 0;
    for (int start = LowestRangeStart; start <= HighestRangeEnd; ++start)
        for (int end = start; end <= HighestRangeEnd; ++end)
            ranges += start != 0 || end != 0 ? 1 : 0;
    return ranges * static_cast<int>(OperationCount);
}();

// The session plays every setting three times over, in no fewer than 100,000 answers.
constexpr int Rounds = 3;
constexpr int Answers = [] {
    int answers = 0;
    for (int game = 0; game < Rounds * SettingCount; ++game)
        answers += answersOfGame(game);
    return std::max(100000, answers);
}();

// Memory in use: the bytes the allocator has handed out and not taken back, and the resident set.
// Under AddressSanitizer freed blocks wait in quarantine before they are reused, so there only the
// bytes handed out say whether memory is kept.
struct Memory
{
    qint64 heap = 0;
    qint64 resident = 0;

    static Memory now()
    {
        Memory memory;
#ifdef ZORBEL_ASAN
        memory.heap = qint64(__sanitizer_get_current_allocated_bytes());
#else
        const struct mallinfo2 info = mallinfo2();
        memory.heap = qint64(info.uordblks + info.hblkhd);
#endif
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly))
            memory.resident = statm.readAll().split(' ').value(1).toLongLong() * getpagesize();
        return memory;
    }
};

struct Player : ScriptedPlayer
{
    int answered = 0;

    void answerCounted(const QString& typed)
    {
        answer(typed);
        ++answered;
    }

    // One game: so many answers, every fifth one wrong, spread over the countdown of a timed game,
    // which then runs out. False, with the reason in `failure`, when the game went wrong.
    bool play(int game, const GameSettings& settings, int answers, QString& failure)
    {
        platform.log.clear();
        platform.played.clear();
        if (!drill.startGame(settings)) {
            failure = QStringLiteral("the range was refused");
            return false;
        }
        const int ticks = int(settings.length) * 10;
        int ticked = 0;
        int right = 0;
        // Each answer's judgement plays its wave; a sound of the game's other moments is not one.
        const QString& rightWave = state.sounds.correctSound;
        const QString& wrongWave = state.sounds.wrongSound;
        QStringList judged;
        for (int n = 0; n < answers; ++n) {
            const bool wrong = (game + n) % 5 == 0;
            answerCounted(wrong ? rightAnswer() + u'1' : rightAnswer());
            right += wrong ? 0 : 1;
            judged << (wrong ? wrongWave : rightWave);
            for (; ticked < ticks * (n + 1) / (answers + 1); ++ticked)
                drill.countdownTick();
        }
        const QString counts =
            text(Field::Correct) + u'/' + text(Field::Wrong) + u'/' + text(Field::Total);
        const QString expected =
            QStringLiteral("%1/%2/%3").arg(right).arg(answers - right).arg(answers);
        if (counts != expected) {
            failure = QStringLiteral("counted %1 instead of %2").arg(counts, expected);
            return false;
        }
        QStringList judgements;
        for (const QString& wave : std::as_const(platform.played)) {
            if (wave == rightWave || wave == wrongWave)
                judgements << wave;
        }
        if (judgements != judged) {
            failure = QStringLiteral("%1 judgements' sounds for %2 answers, or not in their order")
                          .arg(judgements.size())
                          .arg(answers);
            return false;
        }
        if (settings.length == GameLength::Practice)
            return true;
        while (display.countdownRunning() && ticked++ < ticks)
            drill.countdownTick();
        if (text(Field::Counter) != QStringLiteral("0.0") || ticked != ticks ||
            platform.log.filter(QStringLiteral("timedGameEnded")).size() != 1) {
            failure =
                QStringLiteral("ended at %1 after %2 ticks").arg(text(Field::Counter)).arg(ticked);
            return false;
        }
        return true;
    }
};

} // namespace

void tst_Soak::hundredThousandAnswers()
{
    Player player;
    turnEverySoundOn(player.state.sounds);
    // Each wave file a name of its own, so that what was played says which moment played it.
    for (const SoundSettingLine& line : SoundSettingLines) {
        if (const auto* wave = std::get_if<SoundSettingLine::WaveFile>(&line.field))
            player.state.sounds.*(*wave) =
                QString::fromLatin1(line.ownWave) + QStringLiteral(".wav");
    }
    // Every operation with every range, over and over, each time round with the next length.
    QList<GameSettings> games;
    for (int start = LowestRangeStart; start <= HighestRangeEnd; ++start)
        for (int end = start; end <= HighestRangeEnd; ++end)
            for (Operation operation : AllOperations)
                if (start != 0 || end != 0)
                    games.append({GameLength::Practice, operation, QString::number(start),
                                  QString::number(end)});

    Memory afterFirstGame;
    int played = 0;
    for (int game = 0; player.answered < Answers; ++game, ++played) {
        GameSettings settings = games[game % games.size()];
        settings.length = AllGameLengths[(game + game / games.size()) % AllGameLengths.size()];
        const int answers = qMin(answersOfGame(game), Answers - player.answered);
        QString failure;
        QVERIFY2(player.play(game, settings, answers, failure),
                 qPrintable(QStringLiteral("game %1, %2 %3 to %4, %5 s: %6")
                                .arg(game)
                                .arg(operationName(settings.operation), settings.startText,
                                     settings.endText)
                                .arg(int(settings.length))
                                .arg(failure)));
        if (game == 0)
            afterFirstGame = Memory::now();
    }
    const Memory afterSession = Memory::now();

    QCOMPARE(games.size(), SettingCount);
    QVERIFY2(
        played >= Rounds * games.size(),
        qPrintable(QStringLiteral("%1 games played, fewer than three rounds of the %2 settings")
                       .arg(played)
                       .arg(games.size())));
    QCOMPARE(player.answered, Answers);
    qInfo("%d answers in %d games; in use after the first game: heap %lld bytes, resident %lld "
          "KiB; after the session: heap %lld bytes, resident %lld KiB",
          player.answered, played, afterFirstGame.heap, afterFirstGame.resident / 1024,
          afterSession.heap, afterSession.resident / 1024);
    QVERIFY2(afterSession.heap - afterFirstGame.heap < 64 * 1024, "the heap grew");
#ifndef ZORBEL_ASAN
    QVERIFY2(afterSession.resident - afterFirstGame.resident < 2 * 1024 * 1024,
             "the resident set grew");
#endif
}

QTEST_GUILESS_MAIN(tst_Soak)
#include "tst_soak.moc"
