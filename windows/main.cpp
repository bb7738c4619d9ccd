// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"
#include "CommandLine.h"
#include "DesktopRequired.h"
#include "FontSetup.h"
#include "GameStyle.h"

#include <QApplication>

#include <malloc.h>

#include <optional>

int main(int argc, char* argv[])
{
    if (const std::optional<int> status = CommandLine::answer(argc, argv))
        return *status;
    // Every thread allocates from the one heap: a thread of its own heap (the font set-up's, the
    // display connection's event reader's) would keep its pages, some 170 kB, for the whole run,
    // while the threads allocate too little for their locking to matter.
    mallopt(M_ARENA_MAX, 1);
    FontSetup fonts;
    std::optional<DesktopRequired> desktopRequired(std::in_place);
    QApplication app(argc, argv);
    desktopRequired.reset();
    GameStyle::install();
    fonts.finish();
    QApplication::setApplicationName(QString::fromLatin1(Application::Title));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zorbel2.zorbel2"));
    Application application;
    application.window().show();
    return app.exec();
}
