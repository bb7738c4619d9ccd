// SPDX-License-Identifier: GPL-3.0-or-later
// topixels: writes a picture as the pixels the program shows it from (see PixelFile.h), at build
// time, so that the program decodes no PNG file at start-up.
//
//   topixels INPUT OUTPUT

#include "PixelFile.h"

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: topixels INPUT OUTPUT\n");
        return 2;
    }
    const QImage read(QString::fromLocal8Bit(argv[1]));
    if (read.isNull()) {
        std::fprintf(stderr, "topixels: cannot read %s\n", argv[1]);
        return 1;
    }
    // The format a pixmap of the picture takes its pixels from: with an alpha channel where the
    // picture has one, so that the screen shows the same pixels as from the file itself.
    const QImage image =
        read.convertToFormat(read.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const std::uint32_t header[PixelFile::HeaderWords] = {
        PixelFile::Mark, std::uint32_t(image.width()), std::uint32_t(image.height()),
        std::uint32_t(image.format())};
    QFile out(QString::fromLocal8Bit(argv[2]));
    bool written = out.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   out.write(reinterpret_cast<const char*>(header), sizeof header) == sizeof header;
    const qsizetype row = qsizetype(image.width()) * 4;
    for (int y = 0; written && y < image.height(); ++y)
        written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) == row;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "topixels: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
