// SPDX-License-Identifier: GPL-3.0-or-later

#include "Assets.h"

#include "forms/Once.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

// The resources live in this static library; naming them here links them into the program.
static void loadResources()
{
    runOnce([] { Q_INIT_RESOURCE(assets); });
}

namespace Assets {

QStringList banner()
{
    loadResources();
    return {QStringLiteral(":/banner.png"), QStringLiteral(":/banner@2x.png"),
            QStringLiteral(":/banner@3x.png")};
}

QIcon programIcon()
{
    loadResources();
    QIcon icon;
    // Read as what they are: a file read without its format named has Qt try every image format
    // plugin on it first.
    for (const char* file : {":/icon-16.png", ":/icon-24.png", ":/icon.png", ":/icon-48.png",
                             ":/icon-64.png", ":/icon-128.png"}) {
        QImageReader reader(QString::fromLatin1(file), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace Assets
