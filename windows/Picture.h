// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QWidget>

// A picture control: an image at its own size from the top left corner, or squeezed to the frame.
// It paints from the rendering that suits the screen's pixel ratio, so that the picture stays sharp
// on a scaled screen, and decodes only that one.
class Picture : public QWidget
{
    Q_OBJECT

public:
    enum class Fit
    {
        OwnSize,
        Stretch,
    };

    // The files of the image at its own size first, then of its larger renderings, smallest first.
    Picture(QWidget* parent, const char* name, const QRect& place, QStringList renderings, Fit fit);

    // The image at its own size, in the pixels of a screen with this pixel ratio.
    QPixmap pixmap(qreal devicePixelRatio) const;
    // Where the image is painted in the control.
    QRect imageRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_renderings;
    QSize m_ownSize;
    Fit m_fit;
    mutable QPixmap m_painted;
};
