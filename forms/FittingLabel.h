// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QLabel>

// A label that always shows its whole text: a text wider than the label is drawn in the largest
// size of the label's font that fits, while the label's font stays the one its layout gives it.
class FittingLabel : public QLabel
{
    // Without it the class would have QLabel's meta-object, and findChild and qobject_cast would
    // take any label for a fitting one.
    Q_OBJECT

public:
    explicit FittingLabel(QWidget* parent = nullptr);

    // The font the text is drawn in: the label's font, or a smaller size of it.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool fits(const QFont& font) const;
};
