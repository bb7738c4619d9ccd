// SPDX-License-Identifier: GPL-3.0-or-later

#include "FontSetup.h"
#include "GameStyle.h"
#include "Zorbel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    FontSetup fonts;
    // Set before the application, which makes its style from the desktop's otherwise.
    QApplication::setStyle(new GameStyle);
    QApplication app(argc, argv);
    fonts.finish();
    QApplication::setApplicationName(QString::fromLatin1(Zorbel::Title));
    Zorbel zorbel;
    zorbel.window().show();
    return app.exec();
}
