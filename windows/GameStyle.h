// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProxyStyle>

// The desktop's own style without the icon of the menu bar's extension button, which the main
// window's short menu never shows: Qt reads that icon as it makes the menu bar, which loads every
// image format plugin before the first frame.
class GameStyle : public QProxyStyle
{
public:
    // Puts the style in place of the application's own, around the same style; call it before
    // the first window is made.
    static void install();

    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
