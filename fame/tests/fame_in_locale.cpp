// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the game in the locale its environment names, in the folder named by its first
// argument. "enter NAME SCORE" ends a 60-second addition game with that score and gives that name
// (UTF-8) at the prompt; "show" prints the character set the game takes for the locale's, then
// the names of the 60-second table as the Hall of Fame shows them, in UTF-8, one a line. Either
// command after "utf8-ctype" runs with LC_CTYPE switched to UTF-8, as Qt later than 6.4 switches
// it.
#include "FameTesting.h"
#include "engine/FileText.h"
#include "fame/HallOfFame.h"
#include "testing/LocaleOfItsOwn.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Takes the locale from the environment, as the game's QApplication does.
    QCoreApplication application(argc, argv);
    // Qt 6 reads the arguments as UTF-8 in every locale.
    QStringList arguments = QCoreApplication::arguments();
    if (arguments.value(2) == QStringLiteral("utf8-ctype")) {
        if (!switchCharactersToUtf8())
            return 4;
        arguments.removeAt(2);
    }
    if (arguments.size() < 3 || !QDir::setCurrent(arguments[1]))
        return 2;
    GameState state;
    GameDisplay display;
    FakePlatform platform;
    Drill drill{state, display, platform};
    HallOfFame fame(drill);

    if (arguments[2] == QStringLiteral("show") && arguments.size() == 3) {
        fame.loadFame();
        const FileText::Encoding locale = FileText::localeEncoding();
        QByteArray shown = (locale.codeset.isEmpty() ? "UTF-8" : locale.codeset) + '\n';
        for (const FameEntry& entry : state.fame[GameLength::Seconds60])
            shown += entry.name.toUtf8() + '\n';
        std::fwrite(shown.constData(), 1, std::size_t(shown.size()), stdout);
        return platform.messages.isEmpty() ? 0 : 1;
    }
    if (arguments[2] != QStringLiteral("enter") || arguments.size() != 5)
        return 2;
    state.timedLength = 60;
    ranOutWithScore(state.game, arguments[4].toLongLong());
    platform.names = {arguments[3]};
    fame.addToFame();
    if (!platform.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", platform.messages.join(u'\n').toUtf8().constData());
        return 1;
    }
    return platform.names.isEmpty() ? 0 : 3;
}
