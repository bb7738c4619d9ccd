// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QWidget>

#include <array>

class Announcement;

// What a screen reader should say that no change of focus tells it: a judgement, the time left,
// the end of a game. The announcer is a hidden status bar of notifications; each message names
// one of them and shows it to the accessibility bus, which a screen reader speaks at once, and
// without the word "notification", since it stands in a status bar. Nothing of it is ever on
// screen.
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
