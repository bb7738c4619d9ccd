// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A named pipe at a path, for as long as it lives. Its writing end is opened and closed again and
// again, so that a reader which waits for a writer gets through and reads an end of file: a test
// of code that opens the pipe as a file ends instead of hanging.
class NamedPipe
{
public:
    explicit NamedPipe(const QString& path) : m_path(QFile::encodeName(path))
    {
        m_made = mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_writer = std::thread([this] { write(); });
    }
    ~NamedPipe()
    {
        m_stop = true;
        if (m_writer.joinable())
            m_writer.join();
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return m_made; }
    // Whether a pipe still stands at the path.
    bool stands() const
    {
        struct stat status
        {};
        return lstat(m_path.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    void write()
    {
        while (!m_stop) {
            const int end = open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (end >= 0)
                close(end);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};
