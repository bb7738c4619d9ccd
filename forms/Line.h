// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLine>
#include <QWidget>

// A straight line control: a black stroke between two points of its window's client area, in
// twips, which takes no input and lets everything around it show through.
class Line : public QWidget
{
    Q_OBJECT

public:
    Line(QWidget* parent, const QString& name, QPoint fromTwips, QPoint toTwips, int width);

    // The stroke's end points in the parent's pixels.
    QLine line() const { return m_line; }
    int lineWidth() const { return m_width; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLine m_line;
    int m_width;
};
