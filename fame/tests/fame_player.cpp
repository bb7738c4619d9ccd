// SPDX-License-Identifier: GPL-3.0-or-later
// A game that ends timed games in a row in the folder named by its first argument, each with a
// score that earns a place, and gives the names its second argument begins: "A1", "A2" ... for
// "A". It plays SharedGamesPerPlayer games, as many of each length, unless told otherwise, and
// prints "saved NAME" after each entry the game saved without a word to the player. Options:
//   held      it is held to permission bits as any user is, also when it runs as root
//   from=N    it starts with game N, as a player who comes back after a crash goes on
//   games=N   it plays up to game N
//   uid=N     it plays as the user N (with its group), as a pupil of a class with an account of
//             their own does; only root may
// The player takes a moment over each name, as players do, so that games running at once save in
// between each other's prompts and saves.
#include "FameTesting.h"
#include "fame/HallOfFame.h"
#include "testing/Unprivileged.h"

#include <QRandomGenerator>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

class SlowPlayer : public FakePlatform
{
public:
    QString askText(const QString& prompt, const QString& title,
                    const QString& defaultText) override
    {
        std::this_thread::sleep_for(
            std::chrono::microseconds(QRandomGenerator::global()->bounded(2000)));
        return FakePlatform::askText(prompt, title, defaultText);
    }
};

// The value of the option name=N among the arguments, or fallback.
int option(int argc, char* argv[], const char* name, int fallback)
{
    const std::size_t length = std::strlen(name);
    for (int at = 3; at < argc; ++at)
        if (std::strncmp(argv[at], name, length) == 0 && argv[at][length] == '=')
            return std::atoi(argv[at] + length + 1);
    return fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    const int user = option(argc, argv, "uid", -1);
    if (user >= 0 && (setresgid(gid_t(user), gid_t(user), gid_t(user)) != 0 ||
                      setresuid(uid_t(user), uid_t(user), uid_t(user)) != 0))
        return 2;
    if (chdir(argv[1]) != 0)
        return 2;
    std::optional<Unprivileged> held;
    for (int at = 3; at < argc; ++at)
        if (std::strcmp(argv[at], "held") == 0)
            held.emplace();
    const QString player = QString::fromLatin1(argv[2]);
    GameState state;
    GameDisplay display;
    SlowPlayer platform;
    Drill drill{state, display, platform};
    HallOfFame fame(drill);
    const int last = option(argc, argv, "games", SharedGamesPerPlayer);
    for (int game = option(argc, argv, "from", 1); game <= last; ++game) {
        state.timedLength = static_cast<std::int16_t>(TimedLengths[game % TimedLengthCount]);
        ranOutWithScore(state.game, 100 * game + player.size());
        const QString name = player + QString::number(game);
        platform.names = {name};
        fame.addToFame();
        if (!platform.messages.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(platform.messages.join(u'\n')));
            return 1;
        }
        if (!platform.names.isEmpty())
            return 3;
        std::printf("saved %s\n", qPrintable(name));
        std::fflush(stdout);
    }
    return 0;
}
