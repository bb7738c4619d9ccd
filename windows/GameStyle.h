// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QProxyStyle>

// The desktop's own style without the icon of the menu bar's extension button, which the main
// window's short menu never shows: Qt reads that icon as it makes the menu bar, which loads every
// image format plugin before the first frame. For the same reason Fusion's frame of a group box is
// drawn here from the same picture, read as the PNG file it is.
class GameStyle : public QProxyStyle
{
public:
    // Puts the style in place of the application's own, around the same style; call it before
    // the first window is made.
    static void install();

    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    // Read as the first group box is drawn.
    mutable QPixmap m_groupBoxFrame;
};
