// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "Unprivileged.h"

#include <QByteArray>
#include <QFile>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// While it lives, files and folders lack their owner's read or write permission (ReadOwner,
// WriteOwner), and get back what they had of it when it goes: a file that cannot be read or
// written, a folder whose list cannot be read or where no file can be made. Root reads and writes
// past permission bits; where the bits do not hold for this process, the thread that made the
// guard is held to them as any user is (Unprivileged) for as long as the guard lives. holds()
// tries what the bits forbid, so a test skips where this user is not held to them.
class TakenPermissions
{
public:
    TakenPermissions(const QStringList& paths, QFileDevice::Permissions taken)
        : m_taken(modeOf(taken))
    {
        m_done = m_taken != 0 && !(taken & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        for (const QString& path : paths) {
            struct stat status
            {};
            const QByteArray name = QFile::encodeName(path);
            m_done = m_done && stat(name.constData(), &status) == 0 &&
                     chmod(name.constData(), (status.st_mode & 07777) & ~m_taken) == 0;
            m_paths.append({name, S_ISDIR(status.st_mode), status.st_mode & m_taken});
        }
        if (m_done && !refused())
            m_unprivileged.emplace();
    }
    TakenPermissions(const QString& path, QFileDevice::Permissions taken)
        : TakenPermissions(QStringList{path}, taken)
    {}
    ~TakenPermissions()
    {
        m_unprivileged.reset();
        for (qsizetype i = m_paths.size() - 1; i >= 0; --i) {
            struct stat status
            {};
            const QByteArray& name = m_paths[i].name;
            if (stat(name.constData(), &status) == 0)
                chmod(name.constData(), (status.st_mode & 07777) | m_paths[i].given);
        }
    }
    TakenPermissions(const TakenPermissions&) = delete;
    TakenPermissions& operator=(const TakenPermissions&) = delete;

    // Whether every path lost the permission.
    bool taken() const { return m_done; }
    // Whether the permission taken holds for this thread: every path refuses what it forbids.
    bool holds() const { return m_done && refused(); }

private:
    struct Path
    {
        QByteArray name;
        bool folder = false;
        mode_t given = 0; // what the path had of the bits taken, to be given back
    };

    static mode_t modeOf(QFileDevice::Permissions permissions)
    {
        return (permissions & QFileDevice::ReadOwner ? S_IRUSR : 0) |
               (permissions & QFileDevice::WriteOwner ? S_IWUSR : 0);
    }

    // Whether opening fails for want of permission; what opens is closed again.
    static bool openRefused(const QByteArray& name, int flags)
    {
        const int opened = open(name.constData(), flags | O_NONBLOCK | O_CLOEXEC);
        if (opened < 0)
            return errno == EACCES || errno == EPERM;
        close(opened);
        return false;
    }

    bool refused() const
    {
        for (const Path& path : m_paths) {
            if (m_taken & S_IRUSR &&
                !openRefused(path.name, O_RDONLY | (path.folder ? O_DIRECTORY : 0)))
                return false;
            if (m_taken & S_IWUSR && !path.folder && !openRefused(path.name, O_WRONLY))
                return false;
            if (m_taken & S_IWUSR && path.folder) {
                const QByteArray probe = path.name + "/.taken-permissions-probe";
                const int made =
                    open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (made >= 0) {
                    close(made);
                    unlink(probe.constData());
                }
                if (made >= 0 || (errno != EACCES && errno != EPERM))
                    return false;
            }
        }
        return true;
    }

    mode_t m_taken = 0;
    QList<Path> m_paths;
    bool m_done = false;
    std::optional<Unprivileged> m_unprivileged;
};
