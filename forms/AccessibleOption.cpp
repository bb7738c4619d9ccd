// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleOption.h"

#include "Controls.h"
#include "Once.h"

#include <QGroupBox>
#include <QKeySequence>
#include <QRadioButton>

namespace {

// Gives radio buttons an accessible interface of their own, through a factory that install()
// registers once. Qt asks by class name, going up through the base classes, so a subclass of
// QRadioButton gets it too; null leaves an object to other factories. State, name and access key
// are read from the widget at each call, so nothing here can go stale.
QAccessibleInterface* accessibleOption(const QString& key, QObject* object)
{
    if (key == QLatin1String("QRadioButton") && object->isWidgetType())
        return new AccessibleOption(static_cast<QRadioButton*>(object));
    return nullptr;
}

} // namespace

AccessibleOption::AccessibleOption(QRadioButton* option)
    : QAccessibleWidget(option, QAccessible::RadioButton)
{}

void AccessibleOption::install()
{
    runOnce([] { QAccessible::installFactory(&accessibleOption); });
}

QRadioButton* AccessibleOption::option() const
{
    return static_cast<QRadioButton*>(widget());
}

QAccessible::State AccessibleOption::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = option()->isChecked();
    return state;
}

QString AccessibleOption::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && option()->accessibleName().isEmpty()) {
        // The access key's mark is not read: "&Addition" is "Addition".
        return Controls::withoutAccessKeyMark(option()->text());
    }
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
AccessibleOption::relations(QAccessible::Relation match) const
{
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> related =
        QAccessibleWidget::relations(match);
    const QObject* group = qobject_cast<QGroupBox*>(option()->parentWidget());
    // Only the parent group box's label is dropped; one from a QLabel whose buddy is the option
    // stays.
    related.removeIf([group](const auto& relation) {
        return relation.first && relation.first->object() == group &&
               (relation.second & QAccessible::Label);
    });
    return related;
}

QStringList AccessibleOption::actionNames() const
{
    return {toggleAction()};
}

void AccessibleOption::doAction(const QString& actionName)
{
    // Both actions go through click(), so clicked is emitted as with the mouse, even if the option
    // is already chosen.
    if (actionName == toggleAction() || actionName == pressAction())
        option()->click();
}

QStringList AccessibleOption::keyBindingsForAction(const QString& actionName) const
{
    if (actionName != toggleAction())
        return {};
    // "&Addition" gives Alt+A; a caption without a mark gives an empty list.
    const QKeySequence key = QKeySequence::mnemonic(option()->text());
    return key.isEmpty() ? QStringList() : QStringList{key.toString(QKeySequence::NativeText)};
}
