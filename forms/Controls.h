// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// The building blocks the windows are laid out with: places in twips as the layouts give them,
// fonts by face and point size, and the fixed top-level window that every window of the game is.
namespace Controls {

inline constexpr int TwipsPerPixel = 15;

constexpr int toPixels(int twips)
{
    return twips / TwipsPerPixel;
}

// A control's place in its window's client area (or in its frame), in twips.
struct Twips
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }

    QRect pixels() const
    {
        return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
    }
};

inline QSize toPixels(QSize twips)
{
    return {toPixels(twips.width()), toPixels(twips.height())};
}

enum FontStyle
{
    Regular = 0,
    Bold = 1,
    Underlined = 2,
};

// The face named where it is installed, else the first installed of those that stand in for it:
// for "MS Sans Serif", the layouts' face, Arial or a face with Arial's metrics (Liberation Sans,
// Arimo); for Arial, one of those two. Asked for a face that is not installed, Qt would first have
// fontconfig sort every font there is by its likeness to the one named.
QString installedFace(const QString& family);
// A face by name and point size, drawn in the face installedFace gives.
QFont makeFont(const QString& family, qreal points, int style = Regular);

// The face the layouts were drawn with; every control that names no font of its own uses it.
QFont defaultFont();

// A label that lets its window's background show through, its text at the top and wrapped at word
// boundaries; the text is never read as markup, as names come from the Hall of Fame file.
QLabel* makeLabel(QWidget* parent, const QString& name, Twips place, const QString& caption = {},
                  Qt::Alignment alignment = Qt::AlignLeft);
// The same for a label that shows a text of the game: a text wider than the label is drawn in a
// smaller size of its font, so that it is shown whole.
QLabel* makeGameTextLabel(QWidget* parent, const QString& name, Twips place,
                          Qt::Alignment alignment = Qt::AlignLeft);
// The same for a label that shows a row of a table: its text stays on one line, cut off at the
// label's edge, so that it never reaches into the next row.
QLabel* makeRowLabel(QWidget* parent, const QString& name, Twips place);
QLineEdit* makeTextBox(QWidget* parent, const QString& name, Twips place, const QString& text = {});
// A push button that a click, Space, or Enter while it has the focus presses; it is no window's
// default button, so Enter elsewhere in its window presses nothing.
QPushButton* makeButton(QWidget* parent, const QString& name, Twips place, const QString& caption);
QRadioButton* makeOption(QWidget* parent, const QString& name, Twips place, const QString& caption);
QCheckBox* makeCheckBox(QWidget* parent, const QString& name, Twips place, const QString& caption);

// A caption as a screen reader says it, without the mark of its access key: "&Addition" is
// "Addition", and "&&" one ampersand (every "&" goes but one that another "&" follows).
QString withoutAccessKeyMark(const QString& caption);

// Makes a top-level window at a fixed place on the screen (its top left corner, in twips), with a
// title bar and a close box but neither minimise nor maximise buttons, named by its caption for
// screen readers. Call it once the window's size is fixed: a resize after it would put the client
// area, not the frame, at that place.
void makeFixedWindow(QWidget* window, const QString& caption, QPoint screenTwips);
// The same for a secondary window, which shows no icon of its own nor the main window's, and
// which screen readers see as the dialog it is to the player.
void makeFixedSecondaryWindow(QWidget* window, const QString& caption, QPoint screenTwips);

// Shows a secondary window modeless at the front, creating it when it is not open; an open one
// keeps what it holds.
template <typename Window, typename Create>
Window* showWindow(QPointer<Window>& window, Create create)
{
    if (!window) {
        window = create();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace Controls
