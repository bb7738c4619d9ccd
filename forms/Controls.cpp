// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"

#include "AccessibleOption.h"
#include "AccessibleTextBox.h"
#include "FittingLabel.h"
#include "Once.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFontDatabase>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace Controls {

namespace {

// Returns the control with its own type, so that each maker can go on with it or return it
// directly. Position and size are cut to whole pixels separately: left 20 and width 25 twips give
// 1 and 1, so the right edge falls at pixel 2, though 45 twips would be 3.
template <typename Control>
Control* placeControl(Control* control, const QString& name, Twips place)
{
    control->setObjectName(name);
    control->setGeometry(place.pixels());
    return control;
}

// A push button that Enter presses as Space does, while it has the focus. It is never a window's
// default button: Enter elsewhere presses nothing.
class PushButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Key_Return is the main key and Key_Enter the keypad's. Returning without the base class
        // leaves the event accepted, so it doesn't go on to the parent widget.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Plain widgets made top-level, as the secondary windows are, are dialogs to screen readers.
QAccessibleInterface* accessibleWindow(const QString& key, QObject* object)
{
    // Qt asks with the names of an object's class and then of its bases; only the object's own
    // class is answered here.
    if (!object->isWidgetType() || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // Only a direct subclass of QWidget with its own Q_OBJECT passes. Without that macro the
    // meta-object would be QWidget's, whose superclass is QObject's.
    if (widget->windowType() != Qt::Window ||
        object->metaObject()->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Dialog);
}

// The faces that stand in for a face of the layouts where it is not installed: Arial's metrics
// are those the captions were fitted to, where the desktop's sans face would cut them off.
QStringList standInsOf(const QString& family)
{
    if (family == u"MS Sans Serif")
        return {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                QStringLiteral("Arimo")};
    if (family == u"Arial")
        return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    return {};
}

bool installed(const QString& family)
{
    return !QFontDatabase::styles(family).isEmpty();
}

} // namespace

QString installedFace(const QString& family)
{
    if (installed(family))
        return family;
    const QStringList standIns = standInsOf(family);
    const auto found = std::find_if(standIns.begin(), standIns.end(), installed);
    return found == standIns.end() ? family : *found;
}

QFont makeFont(const QString& family, qreal points, int style)
{
    // The stand-in alone: with the face named after it, Qt would also have fontconfig sort every
    // font by its likeness to the stand-in, for the characters it lacks.
    QFont font(installedFace(family));
    font.setPointSizeF(points);
    font.setBold(style & Bold);
    font.setUnderline(style & Underlined);
    return font;
}

QFont defaultFont()
{
    return makeFont(QStringLiteral("MS Sans Serif"), 8.25);
}

namespace {

// Callers choose the horizontal alignment only, as the top is added here. The format is set before
// the caption, so that the caption is never taken for rich text.
QLabel* shownWith(QLabel* label, const QString& caption, Qt::Alignment alignment, bool wrap)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

QLabel* makeLabel(QWidget* parent, const QString& name, Twips place, const QString& caption,
                  Qt::Alignment alignment)
{
    return shownWith(placeControl(new QLabel(parent), name, place), caption, alignment, true);
}

QLabel* makeGameTextLabel(QWidget* parent, const QString& name, Twips place,
                          Qt::Alignment alignment)
{
    // Wrapping is off because FittingLabel measures its text as a single line.
    return shownWith(placeControl(new FittingLabel(parent), name, place), {}, alignment, false);
}

QLabel* makeRowLabel(QWidget* parent, const QString& name, Twips place)
{
    return shownWith(placeControl(new QLabel(parent), name, place), {}, Qt::AlignLeft, false);
}

QLineEdit* makeTextBox(QWidget* parent, const QString& name, Twips place, const QString& text)
{
    // Installed before the box exists, since Qt keeps the interface it first makes for an object
    // and would not ask the factory again.
    AccessibleTextBox::install();
    return placeControl(new QLineEdit(text, parent), name, place);
}

QPushButton* makeButton(QWidget* parent, const QString& name, Twips place, const QString& caption)
{
    auto* button = placeControl(new PushButton(caption, parent), name, place);
    // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in another
    // field could then press one.
    button->setAutoDefault(false);
    return button;
}

QRadioButton* makeOption(QWidget* parent, const QString& name, Twips place, const QString& caption)
{
    AccessibleOption::install();
    return placeControl(new QRadioButton(caption, parent), name, place);
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, Twips place, const QString& caption)
{
    return placeControl(new QCheckBox(caption, parent), name, place);
}

QString withoutAccessKeyMark(const QString& caption)
{
    // A loop rather than a regular expression: the first window with options would otherwise page
    // in the regular expression library (some 380 kB resident) for this alone.
    QString read;
    read.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&' || (i + 1 < caption.size() && caption[i + 1] == u'&'))
            read += caption[i];
    }
    return read;
}

void makeFixedWindow(QWidget* window, const QString& caption, QPoint screenTwips)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(caption);
    // Named by its title for screen readers on every Qt: a window without a name of its own is
    // named by its title on Qt 6.4, but on Qt 6.11 by the title of its platform window, which it
    // has only once it is shown.
    window->setAccessibleName(caption);
    window->move(toPixels(screenTwips.x()), toPixels(screenTwips.y()));
}

void makeFixedSecondaryWindow(QWidget* window, const QString& caption, QPoint screenTwips)
{
    // The factory has to be in place before a screen reader first asks about the window.
    runOnce([] { QAccessible::installFactory(&accessibleWindow); });
    makeFixedWindow(window, caption, screenTwips);
    window->setWindowIcon(QIcon());
}

} // namespace Controls
