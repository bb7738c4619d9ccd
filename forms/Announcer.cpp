// SPDX-License-Identifier: GPL-3.0-or-later

#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class AccessibleAnnouncement : public QAccessibleWidget
{
public:
    explicit AccessibleAnnouncement(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification)
    {}

    // The name is fetched from the widget at each call, so it is the message the widget holds at
    // that moment, not the one it held when this interface was made.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return static_cast<const Announcement*>(object())->message();
        return QAccessibleWidget::text(t);
    }
};

// Qt passes a class name as the key. A null result leaves the object to the other factories and to
// Qt's own interfaces.
QAccessibleInterface* accessibleAnnouncer(const QString& key, QObject* object)
{
    if (key == QLatin1String(Announcer::staticMetaObject.className()) && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StatusBar);
    if (key == QLatin1String(Announcement::staticMetaObject.className()) && object->isWidgetType())
        return new AccessibleAnnouncement(static_cast<Announcement*>(object));
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent)
{
    // A static local is initialised once, so the first announcer installs the factory and later
    // ones skip it. It runs before the children are made.
    static const bool accessible = (QAccessible::installFactory(&accessibleAnnouncer), true);
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    for (Announcement*& announcement : m_announcements)
        announcement = new Announcement(this);
    hide();
}

void Announcer::announce(const QString& message)
{
    // Starting from -1, the first message takes slot 0. After slot 3 comes 0 again, so the fifth
    // message overwrites the first.
    m_last = (m_last + 1) % static_cast<int>(m_announcements.size());
    Announcement* announcement = m_announcements[m_last];
    // The message must be set before the event goes out, as the name is read from it.
    announcement->setMessage(message);
    // Qt has no event of its own for an announcement: a notification that is shown is spoken.
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    emit announced(message);
}

Announcement::Announcement(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Announcement"));
}
