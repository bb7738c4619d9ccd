// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>

#include <array>

class Announcement;

// Tells a screen reader what no change of focus tells it: a judgement, the time left, the end of a
// game. It is a hidden status bar, so that screen readers speak each message at once and without
// the word "notification".
class Announcer : public QWidget
{
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& message);

signals:
    void announced(const QString& message);

private:
    // A few notifications in turn, so that a screen reader that reads one a moment after it was
    // shown still finds its message there when the next comes quickly after it.
    std::array<Announcement*, 4> m_announcements{};
    int m_last = -1;
};

// One notification of the announcer, named by its message.
class Announcement : public QWidget
{
    Q_OBJECT

public:
    explicit Announcement(QWidget* parent);

    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

private:
    QString m_message;
};
