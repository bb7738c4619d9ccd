// SPDX-License-Identifier: GPL-3.0-or-later

#include "SpokenHints.h"

#include "Announcer.h"
#include "Controls.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace SpokenHints {
namespace {

// Watches the keys that reach an object and says a hint for those it is given; the keys go on to
// do what they did.
class KeyHint : public QObject
{
public:
    // The watched object becomes the parent, so Qt deletes the filter with it. The announcer is
    // only borrowed and must outlive the filter's use.
    KeyHint(QObject* watched, Announcer* announcer, QList<Qt::Key> keys, QString hint)
        : QObject(watched), m_announcer(announcer), m_keys(std::move(keys)), m_hint(std::move(hint))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && watched == parent()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // With a modifier held, as in Shift+Escape, nothing is said.
            if (key->modifiers() == Qt::NoModifier &&
                m_keys.contains(static_cast<Qt::Key>(key->key())))
                m_announcer->announce(m_hint);
        }
        // True would end the event here, even for a matched key.
        return false;
    }

private:
    Announcer* m_announcer;
    QList<Qt::Key> m_keys;
    QString m_hint;
};

QString captionOf(const QRadioButton* option)
{
    return Controls::withoutAccessKeyMark(option->text());
}

} // namespace

Announcer* announcerFor(QWidget* window)
{
    if (QWidget* opener = window->parentWidget()) {
        // Searches all descendants of the opener's top-level window, since the opener may be a
        // nested widget.
        if (auto* announcer = opener->window()->findChild<Announcer*>())
            return announcer;
    }
    // Each call that gets here makes another announcer, so keep the result.
    return new Announcer(window);
}

void sayOnEscape(QWidget* window, Announcer* announcer, const QString& hint)
{
    // A child with the focus gets Escape first; the window sees it only if the child ignores it.
    new KeyHint(window, announcer, {Qt::Key_Escape}, hint);
}

void sayAtTheEnds(const QList<QRadioButton*>& options, Announcer* announcer, const QString& kind)
{
    if (options.isEmpty())
        return;
    QRadioButton* first = options.front();
    QRadioButton* last = options.back();
    // Captions are read once, now. A lone option gets both filters: Up says it is the first, Down
    // the last.
    new KeyHint(first, announcer, {Qt::Key_Up, Qt::Key_Left},
                QStringLiteral("%1 is the first %2.").arg(captionOf(first), kind));
    new KeyHint(last, announcer, {Qt::Key_Down, Qt::Key_Right},
                QStringLiteral("%1 is the last %2.").arg(captionOf(last), kind));
}

} // namespace SpokenHints
