/*
 * Makes fonts and ready-placed Qt controls for forms measured in twips. The makers create a
 * control under its parent, which owns it, and pass it through Place, which names it, sets its
 * geometry in pixels and returns the same pointer for further setting up.
 */
#include "Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Controls {

namespace {

template <typename Control> Control* Place(Control* control, const char* name, Twips place)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place.pixels());
    return control;
}

} // namespace

QFont Font(const QString& family, qreal points, int style)
{
    QFont font(family);
    font.setPointSizeF(points);
    // The style is a set of bits, so Bold | Underlined turns on both and 0 neither.
    font.setBold(style & Bold);
    font.setUnderline(style & Underlined);
    return font;
}

QFont DefaultFont()
{
    return Font(QStringLiteral("MS Sans Serif"), 8.25);
}

QLabel* Label(QWidget* parent, const char* name, Twips place, const QString& caption,
              Qt::Alignment alignment)
{
    auto* label = Place(new QLabel(caption, parent), name, place);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLineEdit* TextBox(QWidget* parent, const char* name, Twips place, const QString& text)
{
    return Place(new QLineEdit(text, parent), name, place);
}

QPushButton* Button(QWidget* parent, const char* name, Twips place, const QString& caption)
{
    auto* button = Place(new QPushButton(caption, parent), name, place);
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter could then
    // press it.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* Option(QWidget* parent, const char* name, Twips place, const QString& caption)
{
    return Place(new QRadioButton(caption, parent), name, place);
}

void FixedWindow(QWidget* window, const QString& caption, QPoint screenTwips)
{
    // CustomizeWindowHint drops the default decorations, leaving just the title and the close
    // button. Changing the flags hides a visible window, so call this before showing it.
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint);
    window->setWindowTitle(caption);
    window->move(Pixels(screenTwips.x()), Pixels(screenTwips.y()));
}

} // namespace Controls
