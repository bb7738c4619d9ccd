// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// While it lives, the game keeps its state (the copies of the files it rewrites in place) in an
// empty temporary folder instead of the player's own: XDG_STATE_HOME names that folder, and gets
// back what it was when the guard goes. Processes started meanwhile inherit it.
class StateFolder
{
public:
    StateFolder() : m_had(qEnvironmentVariableIsSet(Variable)), m_before(qgetenv(Variable))
    {
        qputenv(Variable, QFile::encodeName(m_root.path()));
    }
    ~StateFolder()
    {
        if (m_had)
            qputenv(Variable, m_before);
        else
            qunsetenv(Variable);
    }
    StateFolder(const StateFolder&) = delete;
    StateFolder& operator=(const StateFolder&) = delete;

    bool made() const { return m_root.isValid(); }
    // The folder that XDG_STATE_HOME names.
    QString root() const { return m_root.path(); }
    // The game's own folder in it.
    QString gameFolder() const { return m_root.filePath(QStringLiteral("zorbel2")); }
    // What stands in the game's own folder, hidden files included.
    QStringList entries() const
    {
        return QDir(gameFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

private:
    static constexpr const char* Variable = "XDG_STATE_HOME";
    QTemporaryDir m_root;
    bool m_had = false;
    QByteArray m_before;
};
