// SPDX-License-Identifier: GPL-3.0-or-later

#include "Zorbel.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(Zorbel::Title));
    Zorbel zorbel;
    zorbel.window().show();
    return app.exec();
}
