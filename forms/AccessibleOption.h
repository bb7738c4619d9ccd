// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAccessibleWidget>

class QRadioButton;

// An option of a group, as a screen reader meets it: its caption, whether it is chosen, and the
// action that chooses it. Qt names a group box the label of each option in it, so a screen reader
// would say the group's name again with every option the arrows reach; the group box says its
// name once, as the focus enters it, and the options leave it out.
class AccessibleOption : public QAccessibleWidget
{
public:
    explicit AccessibleOption(QRadioButton* option);

    // Has every option of the program made with this interface.
    static void install();

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match = QAccessible::AllRelations) const override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QRadioButton* option() const;
};
