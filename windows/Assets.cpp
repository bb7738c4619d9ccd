// SPDX-License-Identifier: GPL-3.0-or-later

#include "Assets.h"

#include "forms/Once.h"
#include "pixels/PixelFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QResource>
#include <QString>

#include <cstring>
#include <optional>

// The resources live in this static library; naming them here links them into the program.
static void loadResources()
{
    runOnce([] {
        Q_INIT_RESOURCE(assets);
        Q_INIT_RESOURCE(pixels);
    });
}

namespace {

// A picture compiled in as its pixels: where its rows lie in the program, and their shape.
struct Pixels
{
    const uchar* rows = nullptr;
    QSize size;
    QImage::Format format = QImage::Format_Invalid;
};

bool isPixelFile(const QString& file)
{
    return file.endsWith(QLatin1String(".pixels"));
}

// Nothing where the file is missing, compressed, or not as its header says.
std::optional<Pixels> pixelsIn(const QString& file)
{
    const QResource resource(file);
    std::uint32_t header[PixelFile::HeaderWords];
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < qint64(sizeof header))
        return std::nullopt;
    std::memcpy(header, resource.data(), sizeof header);
    const auto [mark, width, height, format] = header;
    if (mark != PixelFile::Mark || width == 0 || height == 0 || width > 0x4000 || height > 0x4000 ||
        (format != QImage::Format_ARGB32 && format != QImage::Format_RGB32) ||
        resource.size() != qint64(sizeof header) + qint64(width) * height * 4)
        return std::nullopt;
    return Pixels{resource.data() + sizeof header, QSize(int(width), int(height)),
                  QImage::Format(format)};
}

// A file read as the format its name gives: a file read without one has Qt try every image
// format plugin on it first.
class Reader : public QImageReader
{
public:
    explicit Reader(const QString& file) : QImageReader(file, QFileInfo(file).suffix().toLatin1())
    {
        setAutoDetectImageFormat(false);
    }
};

} // namespace

namespace Assets {

QStringList banner()
{
    loadResources();
    return {QStringLiteral(":/pixels/banner.pixels"), QStringLiteral(":/banner@2x.png"),
            QStringLiteral(":/banner@3x.png")};
}

QIcon programIcon()
{
    loadResources();
    QIcon icon;
    for (const char* file :
         {":/pixels/icon-16.pixels", ":/pixels/icon-24.pixels", ":/pixels/icon.pixels",
          ":/pixels/icon-48.pixels", ":/pixels/icon-64.pixels", ":/pixels/icon-128.pixels"})
        icon.addPixmap(QPixmap::fromImage(readPicture(QString::fromLatin1(file))));
    return icon;
}

QImage readPicture(const QString& file)
{
    loadResources();
    if (!isPixelFile(file))
        return Reader(file).read();
    const std::optional<Pixels> pixels = pixelsIn(file);
    if (!pixels)
        return {};
    const QImage rows(pixels->rows, pixels->size.width(), pixels->size.height(),
                      pixels->size.width() * 4, pixels->format);
    // The image reads the program's copy of the rows where they lie on a word boundary, as its
    // pixels must; otherwise it takes a copy of its own.
    return reinterpret_cast<quintptr>(pixels->rows) % alignof(std::uint32_t) == 0 ? rows
                                                                                  : rows.copy();
}

QSize pictureSize(const QString& file)
{
    loadResources();
    if (!isPixelFile(file))
        return Reader(file).size();
    const std::optional<Pixels> pixels = pixelsIn(file);
    return pixels ? pixels->size : QSize();
}

} // namespace Assets
