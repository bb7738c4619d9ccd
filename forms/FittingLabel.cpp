// SPDX-License-Identifier: GPL-3.0-or-later

#include "FittingLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace {

// Sizes are tried in quarter points.
constexpr qreal Step = 0.25;
// Bounds the search from below and keeps the point size above zero, which QFont requires.
constexpr qreal Smallest = 1;

} // namespace

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent) {}

// Measures from the leftmost ink, or 0, to the further of the advance and the rightmost ink. With
// an advance of 50 and ink from -2 to 51 the width is 53.
bool FittingLabel::fits(const QFont& font) const
{
    const QFontMetricsF metrics(font, this);
    // The ink may reach past the advance on either side.
    const QRectF ink = metrics.boundingRect(text());
    const qreal width =
        std::max(metrics.horizontalAdvance(text()), ink.right()) - std::min<qreal>(0, ink.left());
    return width <= contentsRect().width();
}

QFont FittingLabel::shownFont() const
{
    QFont shown = font();
    if (text().isEmpty() || fits(shown))
        return shown;
    // The font must be sized in points, as one sized in pixels reports -1 here. At 12 points, a
    // text 100 wide in a room of 80 gives 9.6, rounded down to 9.5.
    const qreal full = font().pointSizeF();
    const qreal wide = QFontMetricsF(shown, this).horizontalAdvance(text());
    // A first guess in proportion to the room, then step to the largest size that fits.
    qreal points =
        std::max(Smallest, std::floor(full * contentsRect().width() / wide / Step) * Step);
    shown.setPointSizeF(points);
    // At the smallest size the search ends, whether the text fits or not.
    while (points > Smallest && !fits(shown)) {
        points -= Step;
        shown.setPointSizeF(points);
    }
    // Stays below the full size, which has already failed. A size that doesn't fit leaves the last
    // good one in place.
    for (QFont larger = shown; points + Step < full; shown = larger) {
        larger.setPointSizeF(points + Step);
        if (!fits(larger))
            break;
        points += Step;
    }
    return shown;
}

void FittingLabel::paintEvent(QPaintEvent* event)
{
    const QFont shown = shownFont();
    if (shown == font()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(shown);
    // No wrap flag is passed, so the text is drawn as it was measured.
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
}
