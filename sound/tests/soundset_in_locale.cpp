// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the game in the locale its environment names, in the folder named by its first
// argument. "edit BOX PATH" opens the sound settings window, types PATH (UTF-8) into the path box
// named BOX and presses Done; "show" prints the locale's character set, then the lines of
// "soundset.dat" as the game reads them, in UTF-8, one a line.
#include "engine/fakes/FakePlatform.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <langinfo.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    // The window is never shown; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the locale from the environment, as the game's QApplication does.
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3 || chdir(argv[1]) != 0)
        return 2;
    GameState state;
    FakePlatform platform;

    if (arguments[2] == QStringLiteral("show") && argc == 3) {
        const SoundSettings read =
            SoundSetFile::load(SoundSetFile::FileName, GameSounds::defaults(GameSounds::folder()));
        QByteArray shown = QByteArray(nl_langinfo(CODESET)) + '\n';
        for (const SoundSettingLine& line : SoundSettingLines)
            shown += (read.*line.field).toUtf8() + '\n';
        std::fwrite(shown.constData(), 1, std::size_t(shown.size()), stdout);
        return 0;
    }
    if (arguments[2] != QStringLiteral("edit") || argc != 5)
        return 2;
    auto* window = new SoundSettingsWindow(state, platform);
    auto* box = window->findChild<QLineEdit*>(arguments[3]);
    if (!box)
        return 2;
    box->setText(QString::fromUtf8(argv[4]));
    window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
    if (!platform.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", platform.messages.join(u'\n').toUtf8().constData());
        return 1;
    }
    return 0;
}
