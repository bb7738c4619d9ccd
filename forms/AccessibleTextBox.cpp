// SPDX-License-Identifier: GPL-3.0-or-later

#include "AccessibleTextBox.h"

#include "Once.h"
#include "ReadingLines.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>

namespace {

QAccessibleInterface* textBoxFactory(const QString& key, QObject* object)
{
    auto* box = qobject_cast<QLineEdit*>(object);
    if (!box || key != QLatin1String("QLineEdit"))
        return nullptr;
    return new AccessibleTextBox(box);
}

// The offset that a caller of the text boundary queries gives for the cursor's position, as Qt's
// own line edit takes it.
constexpr int CursorOffset = -2;

// The offset a text boundary query stands at: the cursor's position for CursorOffset.
int queriedOffset(const AccessibleTextBox& box, int offset)
{
    return offset == CursorOffset ? box.cursorPosition() : offset;
}

QAccessible::UpdateHandler previousHandler = nullptr;
// The control whose focus the accessibility bus was told of last.
QPointer<QObject> toldFocus;

// Qt tells the bus of the selection a line edit makes as Tab focuses it before the focus itself,
// so a screen reader would read the text twice, and a box that loses the focus drops its selection,
// which would be read as "Text unselected". So a selection is told only while its box holds the
// focus the bus was told of.
void tellBus(QAccessibleEvent* event)
{
    QObject* object = event->object();
    if (event->type() == QAccessible::TextSelectionChanged && qobject_cast<QLineEdit*>(object) &&
        (object != QApplication::focusWidget() || object != toldFocus))
        return;
    if (event->type() == QAccessible::Focus)
        toldFocus = object;
    if (previousHandler) {
        previousHandler(event);
        return;
    }
    // With no handler, Qt passes the event to the bus itself.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&tellBus);
}

} // namespace

AccessibleTextBox::AccessibleTextBox(QLineEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText)
{}

void AccessibleTextBox::install()
{
    runOnce([] {
        QAccessible::installFactory(&textBoxFactory);
        previousHandler = QAccessible::installUpdateHandler(&tellBus);
    });
}

QLineEdit* AccessibleTextBox::box() const
{
    return static_cast<QLineEdit*>(widget());
}

// Whether the text is on screen as it stands, and not hidden as a password's.
bool AccessibleTextBox::shown() const
{
    return box()->echoMode() == QLineEdit::Normal;
}

void* AccessibleTextBox::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State AccessibleTextBox::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    if (box()->isReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.passwordEdit = !shown();
    state.selectableText = true;
    return state;
}

QRect AccessibleTextBox::rect() const
{
    return ReadingLines::reportedPlace(box(), QAccessibleWidget::rect());
}

QString AccessibleTextBox::text(QAccessible::Text type) const
{
    QString text;
    if (type == QAccessible::Value && box()->echoMode() != QLineEdit::NoEcho)
        text = shown() ? box()->text() : QString(box()->text().size(), u'*');
    if (text.isEmpty())
        text = QAccessibleWidget::text(type);
    if (text.isEmpty() && type == QAccessible::Description)
        text = box()->placeholderText();
    return text;
}

void AccessibleTextBox::setText(QAccessible::Text type, const QString& text)
{
    if (type != QAccessible::Value) {
        QAccessibleWidget::setText(type, text);
        return;
    }
    box()->setText(text);
}

void AccessibleTextBox::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    // None at all is -1 to -1, which the bus tells as the cursor's position.
    *startOffset = *endOffset = -1;
    if (selectionIndex != 0 || !box()->hasSelectedText())
        return;
    *startOffset = box()->selectionStart();
    *endOffset = box()->selectionEnd();
}

int AccessibleTextBox::selectionCount() const
{
    return box()->hasSelectedText() ? 1 : 0;
}

void AccessibleTextBox::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void AccessibleTextBox::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0)
        box()->deselect();
}

void AccessibleTextBox::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0)
        box()->setSelection(startOffset, endOffset - startOffset);
}

int AccessibleTextBox::cursorPosition() const
{
    return box()->cursorPosition();
}

void AccessibleTextBox::setCursorPosition(int position)
{
    box()->setCursorPosition(position);
}

QString AccessibleTextBox::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset || !shown())
        return {};
    return box()->text().mid(startOffset, endOffset - startOffset);
}

QString AccessibleTextBox::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const
{
    if (!shown()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textBeforeOffset(queriedOffset(*this, offset), boundaryType,
                                                      startOffset, endOffset);
}

QString AccessibleTextBox::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                           int* startOffset, int* endOffset) const
{
    if (!shown()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAfterOffset(queriedOffset(*this, offset), boundaryType,
                                                     startOffset, endOffset);
}

QString AccessibleTextBox::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                        int* startOffset, int* endOffset) const
{
    if (!shown()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return QAccessibleTextInterface::textAtOffset(queriedOffset(*this, offset), boundaryType,
                                                  startOffset, endOffset);
}

int AccessibleTextBox::characterCount() const
{
    return int(box()->text().size());
}

// Measured from the text cursor, which stands where the box has scrolled and aligned its text.
QRect AccessibleTextBox::characterRect(int offset) const
{
    const QString text = this->text(0, characterCount());
    if (offset < 0 || offset >= text.size())
        return {};
    const QFontMetrics metrics(box()->font());
    const QRect cursor = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int start = cursor.left() - metrics.horizontalAdvance(text.left(cursorPosition()));
    const QRect character(start + metrics.horizontalAdvance(text.left(offset)), cursor.top(),
                          metrics.horizontalAdvance(text.mid(offset, 1)), cursor.height());
    return {box()->mapToGlobal(character.topLeft()), character.size()};
}

int AccessibleTextBox::offsetAtPoint(const QPoint& point) const
{
    return box()->cursorPositionAt(box()->mapFromGlobal(point));
}

void AccessibleTextBox::scrollToSubstring(int startIndex, int endIndex)
{
    box()->setCursorPosition(endIndex);
    box()->setCursorPosition(startIndex);
}

// A line edit has one run of attributes, none: its whole text.
QString AccessibleTextBox::attributes(int offset, int* startOffset, int* endOffset) const
{
    const int count = characterCount();
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = 0;
    *endOffset = count;
    return {};
}

void AccessibleTextBox::deleteText(int startOffset, int endOffset)
{
    box()->setText(box()->text().remove(startOffset, endOffset - startOffset));
}

void AccessibleTextBox::insertText(int offset, const QString& text)
{
    box()->setText(box()->text().insert(offset, text));
}

void AccessibleTextBox::replaceText(int startOffset, int endOffset, const QString& text)
{
    box()->setText(box()->text().replace(startOffset, endOffset - startOffset, text));
}
