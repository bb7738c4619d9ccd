// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>
#include <QImage>
#include <QSize>
#include <QStringList>

// The game's pictures, compiled into the program: the banner with its renderings for denser
// screens, and the program icon.
namespace Assets {

// The files of the banner at 250 x 100 pixels, then at twice and three times that.
QStringList banner();
// The program icon in the sizes a window icon is drawn at, up to 32 pixels on a screen scaled
// four times; the larger renderings are for the desktop's icon theme only.
QIcon programIcon();

// A picture read from its file: taken as it is from a file of its pixels (one whose name ends in
// ".pixels", see pixels/PixelFile.h), otherwise decoded as the format its name ends in. A null
// image where it cannot be read.
QImage readPicture(const QString& file);
// The size of the picture in a file, from the file's header alone.
QSize pictureSize(const QString& file);

} // namespace Assets
