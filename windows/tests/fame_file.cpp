// SPDX-License-Identifier: GPL-3.0-or-later
// Prints fame.dat as the game writes it with the given places held and every other place free,
// so that the end-to-end tests take its lines from the tables. Each argument is one held place,
// "SECONDS/RANK=LINE" with the rank from 1 and the line without its CR LF, for instance
// 60/1="Ann","Addition","900".
#include "testing/FileLines.h"

#include <QByteArray>
#include <QMap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QMap<int, QByteArray> lines;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        const QByteArray place = argument.left(argument.indexOf('='));
        const auto length = timedLengthOfSeconds(place.left(place.indexOf('/')).toInt());
        bool isRank = false;
        const int rank = place.mid(place.indexOf('/') + 1).toInt(&isRank);
        if (!argument.contains('=') || !length || !isRank || rank < 1 || rank > FameRanks) {
            std::fprintf(stderr, "fame_file: no place of fame.dat in '%s'\n", argv[i]);
            return 2;
        }
        lines[fameLineOf(*length, rank - 1)] = argument.mid(place.size() + 1);
    }
    const QByteArray file = fameFileOf(lines);
    const auto size = std::size_t(file.size());
    const bool written = std::fwrite(file.constData(), 1, size, stdout) == size;
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}
