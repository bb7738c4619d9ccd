// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "testing/TestProcess.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// A folder as two machines see it on a file server: an SSH server of its own on the loopback
// address and two sshfs mounts of the folder, mount(0) and mount(1). Each mount has sshfs's
// default caches, as a plain "sshfs server:/share /mnt" gives a user, so what one mount does
// reaches the other as late as it would between two machines; extra options ("-o" values) are
// for a test that wants otherwise.
//
// The server, its keys and the mount points live in a temporary folder of the share's own. The
// server and the two sshfs processes are children that never outlive the test; each mount is
// made with auto_unmount, so that fusermount3 unmounts it when its sshfs ends, also when the test
// is killed for taking too long. The destructor unmounts both and ends the server.
//
// ready() says whether both mounts stand; whyNot() why not. unsupported() says whether the
// reason is that this machine gives no FUSE mounts at all (no /dev/fuse, one this process cannot
// open, or the system refusing the mount, as in a container that does not allow it): a reason
// for a test to skip. Every other reason is a fault to fail on: the tools come with the test
// packages, and a server or mount that does not come up is a fault.
class LoopbackShare
{
public:
    explicit LoopbackShare(const QString& folder, const QStringList& extraOptions = {})
        : m_folder(QDir(folder).absolutePath())
    {
        if (!fuseUsable())
            return;
        if (!findTools() || !makeKeys() || !startServer())
            return;
        for (int which = 0; which < 2; ++which) {
            if (!mountOnce(which, extraOptions))
                return;
        }
        m_ready = true;
    }
    ~LoopbackShare()
    {
        bool left = false;
        for (int which = 1; which >= 0; --which)
            left = !unmount(which) || left;
        m_server.reset();
        // A mount that would not go keeps its mount point, and the files it shows with it.
        if (left)
            m_root.setAutoRemove(false);
    }
    LoopbackShare(const LoopbackShare&) = delete;
    LoopbackShare& operator=(const LoopbackShare&) = delete;

    bool ready() const { return m_ready; }
    QString whyNot() const { return m_whyNot; }
    bool unsupported() const { return m_unsupported; }
    // The folder shared, and where each of the two mounts (0 or 1) shows it.
    QString folder() const { return m_folder; }
    QString mount(int which) const { return m_root.filePath(QStringLiteral("mount%1").arg(which)); }

    // Whether something is mounted on the path, also a mount whose sshfs is gone: the system's
    // list of this process's mounts names it (with space, tab, newline and backslash in octal),
    // by the path without symbolic links; a dead mount cannot be looked at, its parent can.
    static bool mounted(const QString& path)
    {
        const QFileInfo info(path);
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (parent.isEmpty())
            return false;
        QByteArray escaped;
        for (const char c : QFile::encodeName(QDir(parent).filePath(info.fileName()))) {
            if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
                escaped += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
            else
                escaped += c;
        }
        QFile mounts(QStringLiteral("/proc/self/mountinfo"));
        if (!mounts.open(QIODevice::ReadOnly))
            return false;
        // Each line: id, parent id, device, root in its filesystem, mount point, ...
        for (const QByteArray& line : mounts.readAll().split('\n')) {
            if (line.split(' ').value(4) == escaped)
                return true;
        }
        return false;
    }

private:
    // How long a step may take on a loaded machine before it counts as failed.
    static constexpr int StepMilliseconds = 60000;

    bool fail(const QString& why)
    {
        m_whyNot = why;
        return false;
    }

    bool fuseUsable()
    {
        const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (fuse < 0) {
            m_unsupported = true;
            return fail(QStringLiteral("No FUSE mounts here: /dev/fuse: %1")
                            .arg(QString::fromLocal8Bit(strerror(errno))));
        }
        ::close(fuse);
        return true;
    }

    bool findTool(QString& path, const QString& name)
    {
        const QStringList system{QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        path = QStandardPaths::findExecutable(name);
        if (path.isEmpty())
            path = QStandardPaths::findExecutable(name, system);
        return !path.isEmpty() ||
               fail(QStringLiteral("%1 is missing: scripts/bootstrap installs it").arg(name));
    }

    bool findTools()
    {
        QString ssh;
        return findTool(m_sshd, QStringLiteral("sshd")) &&
               findTool(m_sshfs, QStringLiteral("sshfs")) &&
               findTool(m_fusermount, QStringLiteral("fusermount3")) &&
               findTool(m_keygen, QStringLiteral("ssh-keygen")) &&
               findTool(ssh, QStringLiteral("ssh"));
    }

    // Runs a short command to its end; whether it succeeded.
    bool run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
    {
        TestProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool ended = process.waitForStarted() && process.waitForFinished(StepMilliseconds);
        const QByteArray said = process.readAll();
        if (output)
            *output = said;
        if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        return fail(QStringLiteral("%1 %2 failed: %3 %4")
                        .arg(program, arguments.join(QLatin1Char(' ')), process.errorString(),
                             QString::fromLocal8Bit(said)));
    }

    QString path(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }

    bool makeKeys()
    {
        if (!m_root.isValid())
            return fail(QStringLiteral("No temporary folder: %1").arg(m_root.errorString()));
        for (const char* key : {"host_key", "user_key"}) {
            if (!run(m_keygen, {QStringLiteral("-q"), QStringLiteral("-t"),
                                QStringLiteral("ed25519"), QStringLiteral("-N"), QString(),
                                QStringLiteral("-C"), QString(), QStringLiteral("-f"), path(key)}))
                return false;
        }
        // The user key is the only one the server lets in.
        return QFile::copy(path("user_key.pub"), path("authorized_keys")) ||
               fail(QStringLiteral("Cannot write %1").arg(path("authorized_keys")));
    }

    // A port on the loopback address that nothing listens on now.
    static int freePort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (probe < 0)
            return -1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        int port = -1;
        if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(probe);
        return port;
    }

    // Whether a connection to the port on the loopback address is taken.
    static bool answers(int port)
    {
        const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (client < 0)
            return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(quint16(port));
        const bool connected =
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(client);
        return connected;
    }

    bool writeServerConfig()
    {
        // Root logs in too, as the tests run as root in continuous integration; the server
        // looks up no names, and checks no permissions of the temporary folder.
        const QString config =
            QStringLiteral("ListenAddress 127.0.0.1\n"
                           "Port %1\n"
                           "HostKey %2\n"
                           "AuthorizedKeysFile %3\n"
                           "PidFile %4\n"
                           "PubkeyAuthentication yes\n"
                           "PasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\n"
                           "PermitRootLogin prohibit-password\n"
                           "UsePAM no\n"
                           "StrictModes no\n"
                           "UseDNS no\n"
                           "PrintMotd no\n"
                           "X11Forwarding no\n"
                           "AllowTcpForwarding no\n"
                           "Subsystem sftp internal-sftp\n")
                .arg(m_port)
                .arg(path("host_key"), path("authorized_keys"), path("sshd.pid"));
        QFile file(path("sshd_config"));
        return (file.open(QIODevice::WriteOnly) && file.write(config.toUtf8()) == config.size() &&
                file.flush()) ||
               fail(QStringLiteral("Cannot write %1").arg(file.fileName()));
    }

    bool startServer()
    {
        // Run as root, the server wants its privilege separation folder, which the system's own
        // service makes when it starts.
        if (geteuid() == 0 && ::mkdir("/run/sshd", 0755) != 0 && errno != EEXIST)
            return fail(QStringLiteral("Cannot make /run/sshd: %1")
                            .arg(QString::fromLocal8Bit(strerror(errno))));
        // The port found free may be taken before the server listens on it: another one then.
        for (int attempt = 0; attempt < 5; ++attempt) {
            m_port = freePort();
            if (m_port <= 0)
                return fail(QStringLiteral("No free port on 127.0.0.1"));
            if (!writeServerConfig())
                return false;
            m_server = std::make_unique<TestProcess>();
            m_server->setProcessChannelMode(QProcess::MergedChannels);
            m_server->start(m_sshd, {QStringLiteral("-D"), QStringLiteral("-e"),
                                     QStringLiteral("-f"), path("sshd_config")});
            if (!m_server->waitForStarted())
                return fail(
                    QStringLiteral("%1 does not start: %2").arg(m_sshd, m_server->errorString()));
            const QDeadlineTimer deadline(StepMilliseconds);
            while (m_server->state() == QProcess::Running && !answers(m_port) &&
                   !deadline.hasExpired()) {
                m_server->waitForFinished(5);
            }
            if (m_server->state() == QProcess::Running && answers(m_port))
                return true;
            const QByteArray said = m_server->readAll();
            if (m_server->state() == QProcess::Running)
                return fail(QStringLiteral("%1 does not answer on port %2 within %3 s: %4")
                                .arg(m_sshd)
                                .arg(m_port)
                                .arg(StepMilliseconds / 1000)
                                .arg(QString::fromLocal8Bit(said)));
            if (!said.contains("Address already in use"))
                return fail(
                    QStringLiteral("%1 ended: %2").arg(m_sshd, QString::fromLocal8Bit(said)));
        }
        return fail(QStringLiteral("%1 found every port it tried taken").arg(m_sshd));
    }

    // Whether the mount stands and answers: its root can be looked at.
    static bool answering(const QString& path)
    {
        struct stat status
        {};
        return mounted(path) && ::stat(QFile::encodeName(path).constData(), &status) == 0;
    }

    bool mountOnce(int which, const QStringList& extraOptions)
    {
        const QString point = mount(which);
        if (!QDir().mkpath(point))
            return fail(QStringLiteral("Cannot make %1").arg(point));
        // The client reads no configuration of the user's (-F /dev/null), offers the one key,
        // trusts the throwaway host key and never asks anything. auto_unmount leaves the caches
        // as they are: it only has the system drop the mount when sshfs ends.
        QStringList arguments{QStringLiteral("-f"),
                              QStringLiteral("127.0.0.1:") + m_folder,
                              point,
                              QStringLiteral("-p"),
                              QString::number(m_port),
                              QStringLiteral("-F"),
                              QStringLiteral("/dev/null"),
                              QStringLiteral("-o"),
                              QStringLiteral("IdentityFile=%1,IdentitiesOnly=yes,"
                                             "StrictHostKeyChecking=no,"
                                             "UserKnownHostsFile=/dev/null,BatchMode=yes,"
                                             "LogLevel=ERROR,auto_unmount")
                                  .arg(path("user_key"))};
        for (const QString& option : extraOptions)
            arguments << QStringLiteral("-o") << option;
        auto& client = m_clients[size_t(which)];
        client = std::make_unique<TestProcess>();
        client->setProcessChannelMode(QProcess::MergedChannels);
        client->start(m_sshfs, arguments);
        if (!client->waitForStarted())
            return fail(
                QStringLiteral("%1 does not start: %2").arg(m_sshfs, client->errorString()));
        const QDeadlineTimer deadline(StepMilliseconds);
        while (client->state() == QProcess::Running && !answering(point) && !deadline.hasExpired())
            client->waitForFinished(5);
        if (client->state() == QProcess::Running && answering(point))
            return true;
        const QByteArray said = client->readAll();
        // The system refusing the mount itself, not the server or the client failing.
        m_unsupported =
            said.contains("fusermount3: mount failed") || said.contains("fuse: device not found");
        return fail(
            QStringLiteral("%1 %2 does not mount: %3")
                .arg(m_sshfs, arguments.join(QLatin1Char(' ')), QString::fromLocal8Bit(said)));
    }

    // Unmounts one mount, lazily when it is busy, and ends its sshfs; whether nothing is left
    // mounted there.
    bool unmount(int which)
    {
        auto& client = m_clients[size_t(which)];
        if (!client)
            return true;
        const QString point = mount(which);
        // Unmounted, sshfs ends by itself. A busy mount is only taken out of sight, and its
        // sshfs would serve the files still open in it: killed, it drops the mount at once.
        if (mounted(point)) {
            if (run(m_fusermount, {QStringLiteral("-u"), point}))
                client->waitForFinished(StepMilliseconds);
            else
                run(m_fusermount, {QStringLiteral("-u"), QStringLiteral("-z"), point});
        }
        client.reset();
        const QDeadlineTimer deadline(StepMilliseconds);
        while (mounted(point) && !deadline.hasExpired())
            QThread::msleep(5);
        return !mounted(point);
    }

    QString m_folder;
    QTemporaryDir m_root;
    QString m_sshd, m_sshfs, m_fusermount, m_keygen;
    int m_port = -1;
    std::unique_ptr<TestProcess> m_server;
    std::array<std::unique_ptr<TestProcess>, 2> m_clients;
    bool m_ready = false;
    bool m_unsupported = false;
    QString m_whyNot;
};
