// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameStyle.h"

#include "Assets.h"

#include <QApplication>
#include <QGroupBox>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>
#include <qdrawutil.h>

// Wraps the application's style in a proxy that answers one icon request with an empty icon and
// passes other requests on to the wrapped style.
void GameStyle::install()
{
    // The style is passed by name so that the proxy creates its own copy, as setStyle deletes the
    // style it replaces.
    QApplication::setStyle(new GameStyle(QApplication::style()->name()));
}

QIcon GameStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                              const QWidget* widget) const
{
    if (standardIcon == SP_ToolBarHorizontalExtensionButton &&
        qobject_cast<const QMenuBar*>(widget))
        return {};
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

// Fusion draws a group box's frame from a picture it reads by its file name alone, and Qt tries
// every image format plugin on such a file before its own PNG reader: the first window with a
// group box loaded the gif, ico and jpeg plugins and libjpeg, some 250 kB resident. The frame is
// the same picture, read as PNG, at the place Fusion gives it on this Qt; on a later Qt, which
// places the frame otherwise, Fusion draws it itself.
void GameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    if (element == PE_FrameGroupBox && baseStyle()->name() == QLatin1String("fusion")) {
        if (m_groupBoxFrame.isNull())
            m_groupBoxFrame = QPixmap::fromImage(Assets::readPicture(
                QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png")));
        if (!m_groupBoxFrame.isNull()) {
            // Fusion's room above the frame: the title's line, and 3 pixels more, where there is
            // a title or a check box.
            constexpr int TopMargin = 3;
            const auto* box = qobject_cast<const QGroupBox*>(widget);
            const int top = box && !box->isCheckable() && box->title().isEmpty()
                                ? TopMargin
                                : qMax(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                       option->fontMetrics.height()) +
                                      TopMargin;
            qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6),
                              m_groupBoxFrame);
            return;
        }
    }
#endif
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
