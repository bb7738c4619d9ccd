// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the game in the locale its environment names, in the folder named by its first
// argument. "enter NAME SCORE" ends a 60-second addition game with that score and gives that name
// (UTF-8) at the prompt; "show" prints the locale's character set, then the names of the
// 60-second table as the Hall of Fame shows them, in UTF-8, one a line.
#include "FameTesting.h"
#include "fame/HallOfFame.h"

#include <QCoreApplication>

#include <cstdio>
#include <langinfo.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // Takes the locale from the environment, as the game's QApplication does.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3 || chdir(argv[1]) != 0)
        return 2;
    GameState state;
    GameDisplay display;
    FakePlatform platform;
    Drill drill{state, display, platform};
    HallOfFame fame(drill);

    if (arguments[2] == QStringLiteral("show") && argc == 3) {
        fame.loadFame();
        QByteArray shown = QByteArray(nl_langinfo(CODESET)) + '\n';
        for (const FameEntry& entry : state.fame[GameLength::Seconds60])
            shown += entry.name.toUtf8() + '\n';
        std::fwrite(shown.constData(), 1, std::size_t(shown.size()), stdout);
        return platform.messages.isEmpty() ? 0 : 1;
    }
    if (arguments[2] != QStringLiteral("enter") || argc != 5)
        return 2;
    state.timedLength = 60;
    display.setText(GameDisplay::Field::OperationSymbol, QStringLiteral("+"));
    display.setText(GameDisplay::Field::Percent, QStringLiteral(" 80%"));
    display.setText(GameDisplay::Field::Score, QString::fromUtf8(argv[4]));
    platform.names = {QString::fromUtf8(argv[3])};
    fame.addToFame();
    if (!platform.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", platform.messages.join(u'\n').toUtf8().constData());
        return 1;
    }
    return platform.names.isEmpty() ? 0 : 3;
}
