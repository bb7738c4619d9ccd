// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QString>
#include <QWidget>

// Runs an action on a control as an assistive technology does, through the accessibility
// interface: the toggle action of an option or a check box, for instance. False when the control
// does not offer that action.
inline bool doAccessibleAction(QWidget* control, const QString& action)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface* actions = accessible ? accessible->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

inline bool toggle(QWidget* control)
{
    return doAccessibleAction(control, QAccessibleActionInterface::toggleAction());
}
