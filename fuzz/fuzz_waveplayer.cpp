// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the wave player's loading: any bytes, written as a file, are handed to the player, which
// plays them through SDL's dummy audio driver or refuses them, and returns either way.
#include "FuzzInput.h"
#include "sound/WavePlayer.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static QTemporaryDir folder;
    // One player for the whole run, as in the game, where it goes before SDL's loader does; here
    // it is never destroyed, since statics go in an order of their own.
    static WavePlayer& player = *new WavePlayer;
    const QString path = folder.filePath(QStringLiteral("sound.wav"));
    QFile file(path);
    require(file.open(QIODevice::WriteOnly) &&
                file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
            "the input is written as a file");
    // The player keeps what it decoded while a file stays as it was, and a clock's step can be
    // coarser than a run: each input is marked as a file written at a time of its own.
    static qint64 written = 0;
    require(file.flush() && file.setFileTime(QDateTime::fromSecsSinceEpoch(++written),
                                             QFileDevice::FileModificationTime),
            "the input is marked as changed");
    file.close();
    const bool started = player.play(path);
    if (size < 44)
        require(!started, "a file shorter than a wave header is refused");
    return 0;
}
