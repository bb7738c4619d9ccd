// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontSetup.h"
#include "GameStyle.h"
#include "Zorbel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    FontSetup fonts;
    QApplication app(argc, argv);
    GameStyle::install();
    fonts.finish();
    QApplication::setApplicationName(QString::fromLatin1(Zorbel::Title));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zorbel2.zorbel2"));
    Zorbel zorbel;
    zorbel.window().show();
    return app.exec();
}
