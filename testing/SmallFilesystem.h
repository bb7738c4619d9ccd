// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A filesystem of a few pages mounted on an empty folder, where the machine lets this process
// mount one (root with the right to mount); Fill then takes up all of its room.
class SmallFilesystem
{
public:
    explicit SmallFilesystem(const QString& folder) : m_folder(folder)
    {
        m_mounted = QDir().mkpath(folder) && mount("tmpfs", QFile::encodeName(folder).constData(),
                                                   "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallFilesystem()
    {
        if (m_mounted)
            umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return m_mounted; }

    // Writes a filler file until the filesystem has no room left; false if it never ran out.
    bool fill() const
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray block(512, 'x');
        for (int written = 0; written < 1024; ++written)
            if (filler.write(block) != block.size())
                return true;
        return false;
    }
    bool makeRoom() const { return QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

    QString m_folder;
    bool m_mounted = false;
};
