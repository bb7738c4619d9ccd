// SPDX-License-Identifier: GPL-3.0-or-later

#include "Controls.h"

#include "FittingLabel.h"

#include <QAccessibleWidget>
#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace Controls {

namespace {

template <typename Control> Control* Place(Control* control, const QString& name, Twips place)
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
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

// Plain widgets made top-level, as the secondary windows are, are dialogs to screen readers.
QAccessibleInterface* AccessibleWindow(const QString& key, QObject* object)
{
    if (!object->isWidgetType() || key != QLatin1String(object->metaObject()->className()))
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (widget->windowType() != Qt::Window ||
        object->metaObject()->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Dialog);
}

} // namespace

QFont Font(const QString& family, qreal points, int style)
{
    // Qt tries a face's substitutes only where the face itself is not found, so they are given
    // without asking first whether it is installed, which would have Qt look fonts up twice.
    static const bool standIn = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
        return true;
    }();
    Q_UNUSED(standIn);
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(style & Bold);
    font.setUnderline(style & Underlined);
    return font;
}

QFont DefaultFont()
{
    return Font(QStringLiteral("MS Sans Serif"), 8.25);
}

namespace {

QLabel* Shown(QLabel* label, const QString& caption, Qt::Alignment alignment, bool wrap)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(caption);
    label->setAlignment(alignment | Qt::AlignTop);
    label->setWordWrap(wrap);
    return label;
}

} // namespace

QLabel* Label(QWidget* parent, const QString& name, Twips place, const QString& caption,
              Qt::Alignment alignment)
{
    return Shown(Place(new QLabel(parent), name, place), caption, alignment, true);
}

QLabel* GameTextLabel(QWidget* parent, const QString& name, Twips place, Qt::Alignment alignment)
{
    return Shown(Place(new FittingLabel(parent), name, place), {}, alignment, false);
}

QLabel* RowLabel(QWidget* parent, const QString& name, Twips place)
{
    return Shown(Place(new QLabel(parent), name, place), {}, Qt::AlignLeft, false);
}

QLineEdit* TextBox(QWidget* parent, const QString& name, Twips place, const QString& text)
{
    return Place(new QLineEdit(text, parent), name, place);
}

QPushButton* Button(QWidget* parent, const QString& name, Twips place, const QString& caption)
{
    auto* button = Place(new PushButton(caption, parent), name, place);
    button->setAutoDefault(false);
    return button;
}

QRadioButton* Option(QWidget* parent, const QString& name, Twips place, const QString& caption)
{
    return Place(new QRadioButton(caption, parent), name, place);
}

QCheckBox* CheckBox(QWidget* parent, const QString& name, Twips place, const QString& caption)
{
    return Place(new QCheckBox(caption, parent), name, place);
}

void FixedWindow(QWidget* window, const QString& caption, QPoint screenTwips)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    window->setWindowTitle(caption);
    window->move(Pixels(screenTwips.x()), Pixels(screenTwips.y()));
}

void FixedSecondaryWindow(QWidget* window, const QString& caption, QPoint screenTwips)
{
    static const bool accessible = (QAccessible::installFactory(&AccessibleWindow), true);
    Q_UNUSED(accessible);
    FixedWindow(window, caption, screenTwips);
    window->setWindowIcon(QIcon());
}

} // namespace Controls
