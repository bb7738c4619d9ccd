// SPDX-License-Identifier: GPL-3.0-or-later

#include "Line.h"

#include "Controls.h"
#include "Once.h"
#include "ReadingLines.h"

#include <QAccessibleWidget>
#include <QPainter>

using Controls::toPixels;

namespace {

// A screen reader sees the line as a separator, over the band it is read on.
class AccessibleLine : public QAccessibleWidget
{
public:
    explicit AccessibleLine(Line* line) : QAccessibleWidget(line, QAccessible::Separator) {}

    QRect rect() const override
    {
        return ReadingLines::reportedPlace(widget(), QAccessibleWidget::rect());
    }
};

QAccessibleInterface* accessibleLine(const QString& key, QObject* object)
{
    // Qt asks with the object's class name, then with those of its base classes, so the name must
    // match before the cast; null leaves other widgets to the other factories.
    if (key == QLatin1String(Line::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleLine(static_cast<Line*>(object));
    return nullptr;
}

} // namespace

Line::Line(QWidget* parent, const QString& name, QPoint fromTwips, QPoint toTwips, int width)
    : QWidget(parent), m_line(toPixels(fromTwips.x()), toPixels(fromTwips.y()),
                              toPixels(toTwips.x()), toPixels(toTwips.y())),
      m_width(width)
{
    runOnce([] { QAccessible::installFactory(&accessibleLine); });
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QRect ends = QRect(m_line.p1(), m_line.p2()).normalized();
    // A level or upright line spans a single pixel across, so the margin gives the stroke's
    // thickness and round caps room: at y 100 with width 2, the widget covers rows 98 to 102.
    setGeometry(ends.adjusted(-width, -width, width, width));
}

void Line::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, m_width, Qt::SolidLine, Qt::RoundCap));
    // The painter's origin is the widget's corner while the ends are in the parent's pixels: with
    // the widget's top at 98, y 100 is drawn at 2.
    painter.drawLine(m_line.translated(-pos()));
}
