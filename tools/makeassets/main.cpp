// SPDX-License-Identifier: GPL-3.0-or-later
// makeassets: draws the banner and icons of Zorbel 2. Usage: makeassets <output folder>

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Set once in main, after the arguments are checked and before makeImages runs; savePng resolves
// each file name against it.
QDir outDir;

// Hands `ok` back unchanged, so that savePng can print the outcome and return it in one
// expression.
bool report(bool ok, const QString& name)
{
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(name));
    return ok;
}

// ---------------------------------------------------------------- images

QFont titleFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    // The size only fixes the outline's proportions and units: fitInto rescales the outlines drawn
    // from this font.
    font.setPixelSize(100);
    return font;
}

// Maps `source` onto the centre of `box`, scaled uniformly to fit.
QTransform fitInto(const QRectF& source, const QRectF& box)
{
    // The smaller ratio wins, so neither side overflows: a 100 x 50 source in a 190 x 48 box gives
    // min(1.9, 0.96) = 0.96, hence 96 x 48. The source needs a width and a height above zero.
    const qreal s = std::min(box.width() / source.width(), box.height() / source.height());
    QTransform t;
    // QTransform applies the last call first: a point is moved so that the source's centre is the
    // origin, then scaled, then moved to the box's centre.
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-source.center().x(), -source.center().y());
    return t;
}

// The outline of `text`, scaled and centred to fit into `box`.
QPainterPath fittedText(const QString& text, const QRectF& box)
{
    QPainterPath path;
    // The baseline's place does not matter, because fitInto centres the bounding box of the
    // outline.
    path.addText(0, 0, titleFont(), text);
    return fitInto(path.boundingRect(), box).map(path);
}

// Shadow, dark outline and fill: the look shared by the banner and the icon.
void drawLetters(QPainter& p, const QPainterPath& path, const QBrush& fill, qreal outline,
                 QPointF shadowOffset)
{
    if (!shadowOffset.isNull())
        p.fillPath(path.translated(shadowOffset), QColor(0, 0, 0, 110));
    // A stroke lies half inside and half outside the path. The fill has to come after it and
    // covers the inner half, so an outline of 5 shows as 2.5 around the letters.
    p.strokePath(
        path, QPen(QColor(0x10, 0x12, 0x30), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, fill);
}

// The gradient runs in the painter's coordinates, not relative to the shape filled, so callers
// pass the top and bottom of the letters.
QLinearGradient yellowFill(qreal top, qreal bottom)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, QColor(0xff, 0xf5, 0x8a));
    g.setColorAt(1, QColor(0xff, 0xc2, 0x00));
    return g;
}

// Banner in a 250 x 100 coordinate system.
void drawBanner(QPainter& p)
{
    // Inset by half of the 4 unit pen, so the border's outer edge falls exactly on 0 and 250
    // across, 0 and 100 down.
    const QRectF panel(2, 2, 246, 96);
    QLinearGradient bg(0, panel.top(), 0, panel.bottom());
    bg.setColorAt(0, QColor(0x2c, 0x3c, 0x9a));
    bg.setColorAt(1, QColor(0x14, 0x1a, 0x52));
    p.setPen(QPen(QColor(0xff, 0xd0, 0x1a), 4));
    p.setBrush(bg);
    p.drawRoundedRect(panel, 16, 16);

    // Arithmetic symbols sprinkled over the panel.
    struct Symbol
    {
        QString text;
        QPointF centre;
        // Side of the square the symbol is fitted into, not a font size; the angle below is in
        // degrees, clockwise.
        qreal size;
        qreal angle;
        QColor colour;
    };
    const QColor cyan(0x4f, 0xd8, 0xff), green(0x72, 0xe8, 0x5a), orange(0xff, 0x9a, 0x2e),
        pink(0xff, 0x70, 0xc0);
    const Symbol symbols[] = {
        {QStringLiteral("+"), {22, 22}, 22, -12, cyan},
        {QStringLiteral("\u00f7"), {66, 15}, 14, 8, green},
        {QStringLiteral("\u00d7"), {122, 14}, 15, 0, pink},
        {QStringLiteral("\u2212"), {178, 15}, 14, -6, orange},
        {QStringLiteral("\u00d7"), {228, 22}, 22, 14, green},
        {QStringLiteral("\u00f7"), {24, 80}, 20, 10, orange},
        {QStringLiteral("\u2212"), {78, 87}, 14, 0, cyan},
        {QStringLiteral("+"), {128, 87}, 14, 10, green},
        {QStringLiteral("\u00f7"), {176, 87}, 14, -8, pink},
        {QStringLiteral("+"), {227, 79}, 22, 20, cyan},
    };
    for (const Symbol& s : symbols) {
        p.save();
        // With the origin at the symbol's centre, the rotation turns it in place; save and restore
        // keep one symbol's transform from adding to the next.
        p.translate(s.centre);
        p.rotate(s.angle);
        const QPainterPath path =
            fittedText(s.text, QRectF(-s.size / 2, -s.size / 2, s.size, s.size));
        p.fillPath(path, s.colour);
        p.restore();
    }

    // The title: "Zorbel" in yellow, "2" in white.
    QPainterPath name, two;
    name.addText(0, 0, titleFont(), QStringLiteral("Zorbel"));
    // The "2" is a path of its own to get its own fill. It starts where text would continue after
    // "Zorbel" and a space.
    two.addText(QFontMetricsF(titleFont()).horizontalAdvance(QStringLiteral("Zorbel ")), 0,
                titleFont(), QStringLiteral("2"));
    // One transform, made from both paths together, keeps their spacing and common baseline.
    const QTransform t = fitInto(name.boundingRect() | two.boundingRect(), QRectF(30, 26, 190, 48));
    name = t.map(name);
    two = t.map(two);

    // Measured again after the mapping, so that both gradients span the same final height.
    const QRectF tb = name.boundingRect() | two.boundingRect();
    drawLetters(p, name, yellowFill(tb.top(), tb.bottom()), 5, {2, 3});
    QLinearGradient white(0, tb.top(), 0, tb.bottom());
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, QColor(0xc8, 0xee, 0xff));
    drawLetters(p, two, white, 5, {2, 3});
}

// Icon in a 32 x 32 coordinate system: "Z2" on a red tile.
void drawIcon(QPainter& p)
{
    QLinearGradient bg(0, 1, 0, 31);
    bg.setColorAt(0, QColor(0xff, 0x4a, 0x30));
    bg.setColorAt(1, QColor(0xc8, 0x00, 0x00));
    p.setPen(QPen(QColor(0x50, 0x00, 0x00), 1.5));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);

    // At the smallest size a thinner outline and no shadow keep the letters
    // from blurring together.
    const bool tiny = p.transform().m11() < 0.75;
    const QPainterPath text = fittedText(QStringLiteral("Z2"), QRectF(4, 6, 24, 20));
    // At 16 px the scale is 0.5, so the outline is 1.6 * 0.5 = 0.8 px wide. At 24 px it is exactly
    // 0.75, which is not below the limit, and the shadow stays. The gradient's 6 to 26 is the
    // height of the text box.
    drawLetters(p, text, yellowFill(6, 26), tiny ? 1.6 : 2.2, tiny ? QPointF() : QPointF(0.8, 1.0));
}

// `draw` works in its own units, so width and height must be those units times `scale`: the 250 x
// 100 banner at scale 2 needs 500 x 200.
QImage render(int width, int height, qreal scale, void (*draw)(QPainter&))
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    draw(p);
    p.end();
    // toPalette reads the pixels as plain QRgb values, which the premultiplied format used for
    // painting does not hold.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Reduces an image to at most `maxColours` colours (alpha included) by median
// cut, then maps every pixel to its nearest palette entry without dithering.
QImage toPalette(const QImage& image, int maxColours)
{
    // A working copy that the splitting below reorders; the final mapping therefore reads the
    // image again.
    std::vector<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        pixels.insert(pixels.end(), line, line + image.width());
    }
    // Gives fully transparent pixels one value, so that a colour nobody sees adds nothing to a
    // box's spread or average.
    for (QRgb& px : pixels) {
        if (qAlpha(px) == 0)
            px = 0;
    }

    auto channel = [](QRgb c, int i) {
        switch (i) {
        case 0:
            return qRed(c);
        case 1:
            return qGreen(c);
        case 2:
            return qBlue(c);
        default:
            return qAlpha(c);
        }
    };
    struct Box
    {
        // A half-open range of `pixels`, never empty; `widest` is the channel with the largest
        // spread and `range` that spread.
        size_t begin, end;
        int widest, range;
    };
    auto measure = [&](size_t begin, size_t end) {
        // Starting at -1 lets the first channel be taken even when its spread is 0; on a tie the
        // earlier channel stays.
        Box box{begin, end, 0, -1};
        for (int i = 0; i < 4; ++i) {
            const auto [lo, hi] =
                std::minmax_element(pixels.begin() + begin, pixels.begin() + end,
                                    [&](QRgb a, QRgb b) { return channel(a, i) < channel(b, i); });
            const int range = channel(*hi, i) - channel(*lo, i);
            if (range > box.range)
                box = {begin, end, i, range};
        }
        return box;
    };

    std::vector<Box> boxes{measure(0, pixels.size())};
    while (int(boxes.size()) < maxColours) {
        // Split the box whose spread weighs most.
        auto score = [](const Box& b) { return double(b.range) * double(b.end - b.begin); };
        auto it = std::max_element(boxes.begin(), boxes.end(),
                                   [&](const Box& a, const Box& b) { return score(a) < score(b); });
        // No box is empty, so a best score of 0 means each holds a single colour. The palette then
        // stays smaller than `maxColours`.
        if (it->range <= 0)
            break;
        // Copied because the box is overwritten by its lower half before its end is used for the
        // upper one.
        const Box box = *it;
        // A spread above 0 needs two pixels or more, so both halves get some: 10 to 15 splits at
        // 12 into 2 and 3.
        const size_t mid = box.begin + (box.end - box.begin) / 2;
        // Partitions around the median without a full sort; pixels equal to the median may land in
        // either half.
        std::nth_element(
            pixels.begin() + box.begin, pixels.begin() + mid, pixels.begin() + box.end,
            [&](QRgb a, QRgb b) { return channel(a, box.widest) < channel(b, box.widest); });
        *it = measure(box.begin, mid);
        boxes.push_back(measure(mid, box.end));
    }

    QList<QRgb> palette;
    for (const Box& b : boxes) {
        double sum[4] = {};
        for (size_t i = b.begin; i < b.end; ++i) {
            for (int c = 0; c < 4; ++c)
                sum[c] += channel(pixels[i], c);
        }
        const double n = double(b.end - b.begin);
        auto avg = [&](int c) { return int(std::lround(sum[c] / n)); };
        palette.append(qRgba(avg(0), avg(1), avg(2), avg(3)));
    }

    QImage result(image.size(), QImage::Format_Indexed8);
    result.setColorTable(palette);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        uchar* out = result.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            int best = 0;
            long bestDistance = -1;
            for (int i = 0; i < palette.size(); ++i) {
                long d = 0;
                for (int c = 0; c < 4; ++c) {
                    const long delta = channel(in[x], c) - channel(palette[i], c);
                    d += delta * delta;
                }
                // The strict comparison keeps the lower index when two entries are equally near.
                if (bestDistance < 0 || d < bestDistance) {
                    bestDistance = d;
                    best = i;
                }
            }
            // An index fits a byte as long as `maxColours` is at most 256, the largest value
            // makeImages passes.
            out[x] = uchar(best);
        }
    }
    return result;
}

bool savePng(const QImage& image, const QString& name)
{
    return report(image.save(outDir.filePath(name), "PNG"), name);
}

bool makeImages()
{
    bool ok = true;
    // `&=` does not short-circuit: after a failed save the other images are still made, and the
    // result stays false.
    ok &= savePng(toPalette(render(250, 100, 1, drawBanner), 256), QStringLiteral("banner.png"));
    ok &= savePng(render(500, 200, 2, drawBanner), QStringLiteral("banner@2x.png"));
    ok &= savePng(render(750, 300, 3, drawBanner), QStringLiteral("banner@3x.png"));
    // The window's own icon keeps 16 colours; the desktop's themes get the full-colour 32 px one.
    ok &= savePng(toPalette(render(32, 32, 1, drawIcon), 16), QStringLiteral("icon.png"));
    // Dividing by 32.0 keeps the fraction, 0.5 for 16 px, where an integer division would give 0.
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        ok &= savePng(render(size, size, size / 32.0, drawIcon),
                      QStringLiteral("icon-%1.png").arg(size));
    }
    return ok;
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before the application object, which picks its platform when constructed.
    // Offscreen needs no display; a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // Counted after QGuiApplication has removed the options it handles itself from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeassets <output folder>\n");
        return 2;
    }
    outDir = QDir(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders too, and succeeds when the folder is already there.
    if (!outDir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }

    // Exit status 1 means the folder or at least one image failed, 2 a wrong call.
    return makeImages() ? 0 : 1;
}
