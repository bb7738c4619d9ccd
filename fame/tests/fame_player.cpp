// SPDX-License-Identifier: GPL-3.0-or-later
// A game that ends SharedGamesPerPlayer timed games in a row in the folder named by its first
// argument, as many of each length, each with a score that earns a place, and gives the names its
// second argument begins: "A1", "A2" ... for "A". With a third argument "held", it is held to
// permission bits as any user is, also when it runs as root. The player takes a moment over each
// name, as players do, so that two such games running at once save in between each other's prompts
// and saves.
#include "FameTesting.h"
#include "fame/HallOfFame.h"
#include "testing/Unprivileged.h"

#include <QRandomGenerator>

#include <chrono>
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

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3 || argc > 4 || chdir(argv[1]) != 0)
        return 2;
    std::optional<Unprivileged> held;
    if (argc == 4 && std::strcmp(argv[3], "held") == 0)
        held.emplace();
    const QString player = QString::fromLatin1(argv[2]);
    GameState state;
    GameDisplay display;
    SlowPlayer platform;
    Drill drill{state, display, platform};
    HallOfFame fame(drill);
    for (int game = 1; game <= SharedGamesPerPlayer; ++game) {
        state.timedLength = static_cast<std::int16_t>(TimedLengths[game % TimedLengthCount]);
        display.setText(GameDisplay::Field::OperationSymbol, QStringLiteral("+"));
        display.setText(GameDisplay::Field::Percent, QStringLiteral(" 80%"));
        display.setText(GameDisplay::Field::Score, QString::number(100 * game + player.size()));
        platform.names = {player + QString::number(game)};
        fame.addToFame();
        if (!platform.messages.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(platform.messages.join(u'\n')));
            return 1;
        }
        if (!platform.names.isEmpty())
            return 3;
    }
    return 0;
}
