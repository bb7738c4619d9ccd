// SPDX-License-Identifier: GPL-3.0-or-later
// Plays the wave file named by its one argument through the game's wave player, writes a line to
// its output once the sound has started, and then waits in an event loop as the game does, until
// something ends it.
#include "sound/WavePlayer.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    // As a desktop starts the game; a shell that starts a program in the background would have
    // it ignore SIGINT.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    QCoreApplication application(argc, argv);
    if (argc != 2)
        return 2;
    WavePlayer player;
    if (!player.play(QString::fromLocal8Bit(argv[1]))) {
        std::fputs("the sound did not start\n", stderr);
        return 1;
    }
    std::puts("playing");
    std::fflush(stdout);
    return application.exec();
}
