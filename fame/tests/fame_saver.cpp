// SPDX-License-Identifier: GPL-3.0-or-later
// Saves two Hall of Fames in turn into the file named by its first argument, for ever, and writes
// a line to its output after each save, so that a test can kill it at a random moment of its
// saving: a full one and a cleared one, or with a second argument "long" the two of
// longNameTables(). It is held to file permissions as any user is, also when it runs as root, so
// that in a folder where no new file may be made it rewrites the file in place.
#include "FameTesting.h"
#include "testing/Unprivileged.h"

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[])
{
    if (argc != 2 && !(argc == 3 && std::strcmp(argv[2], "long") == 0))
        return 2;
    const Unprivileged unprivileged;
    const QString path = QString::fromLocal8Bit(argv[1]);
    const FameFile::Tables turns[] = {argc == 3 ? longNameTables(0) : fullTables(),
                                      argc == 3 ? longNameTables(1) : clearedTables()};
    FakePlatform platform; // waits for the lock of a game killed a moment ago
    for (unsigned turn = 0;; ++turn) {
        QString error;
        if (!FameFile::save(path, turns[turn % 2], &error, platform.waiting())) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        std::puts("saved");
        std::fflush(stdout);
    }
}
