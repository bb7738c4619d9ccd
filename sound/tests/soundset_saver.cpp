// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two sound settings of very different lengths in turn into the file named by its one
// argument, for ever, and writes a line to its output after each save, so that a test can kill it
// at a random moment of its saving.
#include "SoundSetTurns.h"
#include "engine/fakes/FakePlatform.h"
#include "sound/SoundSetFile.h"

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const SoundSettings turns[] = {longSoundSettings(), shortSoundSettings()};
    FakePlatform platform; // waits for the lock of a game killed a moment ago
    for (unsigned turn = 0;; ++turn) {
        QString error;
        if (!SoundSetFile::save(path, turns[turn % 2], &error, {}, platform.waiting())) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::puts("saved");
        std::fflush(stdout);
    }
}
