// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

class Announcer;
class QRadioButton;
class QWidget;

// What a screen reader is told, in speech only, where a key does nothing that could be seen.
namespace SpokenHints {

// The announcer a window speaks through: the one of the window it was opened from, which a
// screen reader already listens to, or a new one of its own.
Announcer* announcerFor(QWidget* window);

// Escape, which no button of the window answers, says how to leave it.
void sayOnEscape(QWidget* window, Announcer* announcer, const QString& hint);

// An arrow that would move past the first or the last option of a group says that there is none
// further: "60 seconds is the first length."
void sayAtTheEnds(const QList<QRadioButton*>& options, Announcer* announcer, const QString& kind);

} // namespace SpokenHints
