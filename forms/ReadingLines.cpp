// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReadingLines.h"

#include "Once.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>

namespace ReadingLines {

namespace {

// The band a control is read on, top to bottom in its parent's coordinates, where one was given.
constexpr char Band[] = "zorbelReadingBand";
// Set on an area whose labels report their bands.
constexpr char ReviewedLabels[] = "zorbelReviewedLabels";

void readOn(QWidget* control, const QRect& band)
{
    control->setProperty(Band, QRect(0, band.top(), 1, band.height()));
}

// A label of such an area: as Qt's own for a label of plain text, a static text named by what it
// shows, over the band it is read on.
class AccessibleLabel : public QAccessibleWidget
{
public:
    explicit AccessibleLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* label = static_cast<const QLabel*>(widget());
        if (t == QAccessible::Name && label->accessibleName().isEmpty())
            return label->text();
        return QAccessibleWidget::text(t);
    }

    QRect rect() const override { return reportedPlace(widget(), QAccessibleWidget::rect()); }
};

QAccessibleInterface* accessibleLabel(const QString& key, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    if (key != QLatin1String("QLabel") || !label || !label->parentWidget() ||
        !label->parentWidget()->property(ReviewedLabels).toBool())
        return nullptr;
    return new AccessibleLabel(label);
}

} // namespace

void reviewLabelsOf(QWidget* area)
{
    runOnce([] { QAccessible::installFactory(&accessibleLabel); });
    area->setProperty(ReviewedLabels, true);
}

void readOnOneLine(const QList<QWidget*>& controls)
{
    QRect band;
    for (const QWidget* control : controls)
        band |= reportedGeometry(control);
    for (QWidget* control : controls)
        readOn(control, band);
}

void readOnLineOf(QWidget* control, const QWidget* other)
{
    readOn(control, reportedGeometry(other));
}

void readAboveLevel(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls)
        readOn(control, reportedGeometry(control).translated(0, -(ReviewTolerance + 1)));
}

QRect reportedGeometry(const QWidget* control)
{
    const QRect own = control->geometry();
    const QVariant band = control->property(Band);
    if (!band.isValid())
        return own;
    const QRect rows = band.toRect();
    return {own.left(), rows.top(), own.width(), rows.height()};
}

QRect reportedPlace(const QWidget* control, const QRect& onScreen)
{
    const QRect own = control->geometry();
    const QRect reported = reportedGeometry(control);
    if (onScreen.isEmpty() || reported == own)
        return onScreen;
    return {onScreen.left(), onScreen.top() + reported.top() - own.top(), onScreen.width(),
            reported.height()};
}

void renewForScreenReaders(QWidget* control)
{
    // With no screen reader listening, nothing holds the state of a hidden control.
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
}

} // namespace ReadingLines
