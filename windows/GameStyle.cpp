// SPDX-License-Identifier: GPL-3.0-or-later

#include "GameStyle.h"

#include <QApplication>
#include <QMenuBar>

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
