// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QRect>

class QWidget;

// A window's controls as a screen reader's review of the window line by line finds them. Orca's
// flat review takes the controls from the top and puts each on the line of the one before it when
// their places overlap from top to bottom and their middles stand at most ReviewTolerance pixels
// apart; it reads each line left to right. Where a window's controls stand so that such a review
// would read together what the eye keeps apart, or part what the eye reads together, they report
// to screen readers another band of the window, from top to bottom, than the one they take: their
// left edge and width, and everything on screen, stay as they are. The text boxes and lines of
// every window report the band given to them; labels do so in an area made to (reviewLabelsOf).
namespace ReadingLines {

inline constexpr int ReviewTolerance = 5;

// Has the labels made in area after this call report the bands given to them. They are read as
// Qt reads a label of plain text: by what they show, as static text.
void reviewLabelsOf(QWidget* area);

// The controls report the band they take together, from the highest top to the lowest bottom, so
// that a review reads them on one line, left to right, and top to bottom where they stand as far
// to the left.
void readOnOneLine(const QList<QWidget*>& controls);

// The control reports the band that another one reports, and is read on its line.
void readOnLineOf(QWidget* control, const QWidget* other);

// The controls report their bands raised by more than the tolerance: each stands level with a
// control that the eye reads apart from it, and is read on a line of its own just before it.
void readAboveLevel(const QList<QWidget*>& controls);

// The place a control reports in its parent: its own geometry across the band it is read on.
QRect reportedGeometry(const QWidget* control);

// The place on screen that a control's accessible interface reports, given the one it takes.
QRect reportedPlace(const QWidget* control, const QRect& onScreen);

// To be called as a control shows again. Qt tells screen readers that it shows, but not that it
// is visible, and a screen reader that read its state while it was hidden (Orca, through the
// accessibility library's cache) keeps it invisible and never reviews it: while a screen reader
// listens, the control is given a new accessible object, whose state is read afresh.
void renewForScreenReaders(QWidget* control);

} // namespace ReadingLines
