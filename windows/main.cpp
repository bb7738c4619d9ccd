// SPDX-License-Identifier: GPL-3.0-or-later

#include "Application.h"
#include "CommandLine.h"
#include "DesktopRequired.h"
#include "FontSetup.h"
#include "GameStyle.h"

#include <QApplication>

#include <optional>

// Answers the command line first and returns its status before a QApplication exists; otherwise
// builds the application with DesktopRequired alive only while QApplication is constructed, then
// sets up style and fonts, shows the window and runs the event loop.
int main(int argc, char* argv[])
{
    if (const std::optional<int> status = CommandLine::answer(argc, argv))
        return *status;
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
