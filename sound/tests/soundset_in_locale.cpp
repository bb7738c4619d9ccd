// SPDX-License-Identifier: GPL-3.0-or-later
// A start of the game in the locale its environment names, in the folder named by its first
// argument. "edit BOX PATH" opens the sound settings window, types PATH (UTF-8) into the path box
// named BOX and presses Done; "show" prints the character set the game takes for the locale's,
// then the lines of "soundset.dat" as the game reads them, in UTF-8, one a line. Either command
// after "utf8-ctype" runs with LC_CTYPE switched to UTF-8, as Qt later than 6.4 switches it.
#include "SoundSettingsTesting.h"
#include "engine/FileText.h"
#include "engine/fakes/FakePlatform.h"
#include "sound/GameSounds.h"
#include "sound/SoundSetFile.h"
#include "sound/SoundSettingsWindow.h"
#include "testing/LocaleOfItsOwn.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>

int main(int argc, char* argv[])
{
    // The window is never shown; the offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes the locale from the environment, as the game's QApplication does.
    QApplication application(argc, argv);
    // Qt 6 reads the arguments as UTF-8 in every locale.
    QStringList arguments = QApplication::arguments();
    if (arguments.value(2) == QStringLiteral("utf8-ctype")) {
        if (!switchCharactersToUtf8())
            return 4;
        arguments.removeAt(2);
    }
    if (arguments.size() < 3 || !QDir::setCurrent(arguments[1]))
        return 2;
    GameState state;
    FakePlatform platform;

    if (arguments[2] == QStringLiteral("show") && arguments.size() == 3) {
        const SoundSettings read =
            SoundSetFile::load(SoundSetFile::FileName, GameSounds::defaults(GameSounds::folder()));
        const FileText::Encoding locale = FileText::localeEncoding();
        QByteArray shown = (locale.codeset.isEmpty() ? "UTF-8" : locale.codeset) + '\n';
        for (const QString& line : linesOfSettings(read))
            shown += line.toUtf8() + '\n';
        std::fwrite(shown.constData(), 1, std::size_t(shown.size()), stdout);
        return 0;
    }
    if (arguments[2] != QStringLiteral("edit") || arguments.size() != 5)
        return 2;
    auto* window = new SoundSettingsWindow(state, platform);
    auto* box = window->findChild<QLineEdit*>(arguments[3]);
    if (!box)
        return 2;
    box->setText(arguments[4]);
    window->findChild<QPushButton*>(QStringLiteral("cmdDone"))->click();
    if (!platform.messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", platform.messages.join(u'\n').toUtf8().constData());
        return 1;
    }
    return 0;
}
