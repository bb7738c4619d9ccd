// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a few lines once into the file named by its argument and ends: 0 when the save reported
// success. When ZORBEL_CALLTRACE names a trace file, "returned" and the result are appended to it
// as the save returns. With --as-any-user, it is held to permission bits as any user is, also as
// root.
#include "engine/DataFile.h"
#include "testing/FileLines.h"
#include "testing/Unprivileged.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

int main(int argc, char* argv[])
{
    const bool asAnyUser = argc == 3 && std::strcmp(argv[1], "--as-any-user") == 0;
    if (argc != 2 && !asAnyUser)
        return 2;
    std::optional<Unprivileged> unprivileged;
    if (asAnyUser)
        unprivileged.emplace();
    QString error;
    const bool saved = DataFile::save(QString::fromLocal8Bit(argv[argc - 1]),
                                      fameFileOfEvery("\"Ann\",\"Addition\",\"800\""), &error);
    if (const char* trace = std::getenv("ZORBEL_CALLTRACE")) {
        const int file = open(trace, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        const char* line = saved ? "returned\ttrue\n" : "returned\tfalse\n";
        if (file < 0 || write(file, line, std::strlen(line)) < 0)
            return 3;
        close(file);
    }
    if (!saved)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return saved ? 0 : 1;
}
