// SPDX-License-Identifier: GPL-3.0-or-later

#include "DesktopRequired.h"
#include "Zorbel.h"

#include <QApplication>

#include <optional>

int main(int argc, char* argv[])
{
    std::optional<DesktopRequired> desktopRequired(std::in_place);
    QApplication app(argc, argv);
    desktopRequired.reset();
    QApplication::setApplicationName(QString::fromLatin1(Zorbel::Title));
    Zorbel zorbel;
    zorbel.window().show();
    return app.exec();
}
