// SPDX-License-Identifier: GPL-3.0-or-later

#include "Picture.h"

#include "Assets.h"
#include "forms/Once.h"

#include <QAccessibleWidget>
#include <QImage>
#include <QPainter>

namespace {

// A screen reader sees the picture as a graphic, named by its accessible name.
QAccessibleInterface* accessiblePicture(const QString& key, QObject* object)
{
    // Qt also asks with the names of base classes and for objects that are no pictures; null
    // leaves those to other factories. The widget check makes the cast valid.
    if (key == QLatin1String(Picture::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

// The list must not be empty. The own size is read from the member, which is declared first and so
// already filled, not from the moved-from parameter.
Picture::Picture(QWidget* parent, const char* name, const QRect& place, QStringList renderings,
                 Fit fit)
    : QWidget(parent), m_renderings(std::move(renderings)),
      m_ownSize(Assets::pictureSize(m_renderings.first())), m_fit(fit)
{
    runOnce([] { QAccessible::installFactory(&accessiblePicture); });
    setObjectName(QString::fromLatin1(name));
    setGeometry(place);
}

QRect Picture::imageRect() const
{
    return m_fit == Fit::Stretch ? rect() : QRect(QPoint(0, 0), m_ownSize);
}

QPixmap Picture::pixmap(qreal devicePixelRatio) const
{
    const QSize wanted = (QSizeF(m_ownSize) * devicePixelRatio).toSize();
    // One ratio is kept at a time, so a change of screen scale decodes again.
    if (m_painted.size() == wanted && m_painted.devicePixelRatio() == devicePixelRatio)
        return m_painted;
    // The smallest rendering that has the pixels wanted, or else the largest there is; the
    // sizes come from the files' headers.
    QString file = m_renderings.last();
    // An image 100 wide at ratio 1.5 wants 150: of renderings 100 and 200 wide, the second is
    // taken and scaled down.
    for (const QString& rendering : m_renderings)
        if (Assets::pictureSize(rendering).width() >= wanted.width()) {
            file = rendering;
            break;
        }
    QImage source = Assets::readPicture(file);
    if (source.size() != wanted)
        source = source.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_painted = QPixmap::fromImage(source);
    // The check for a kept pixmap compares this ratio too.
    m_painted.setDevicePixelRatio(devicePixelRatio);
    return m_painted;
}

void Picture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Stretch scales the own-size pixmap to the frame here, hence the smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(imageRect(), pixmap(devicePixelRatioF()));
}
