// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zorbel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Zorbel::Title));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.zorbel2.zorbel2"));
    Zorbel zorbel;
    zorbel.window().show();
    return app.exec();
}
