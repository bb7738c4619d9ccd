// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>

#include <cerrno>
#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Run in a child a test started, before anything else: the system kills the child when the
// thread that started it ends, also when the test is killed for taking too long (no destructor
// runs then). A child whose parent is gone already, before it asked for that signal, sends it to
// itself, so that it ends exactly as it would have had the signal come. Only calls that are safe
// between fork and exec.
inline void dieWithParent(pid_t parent) noexcept
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) {
        ::kill(getpid(), SIGKILL);
        _exit(127); // Not reached: SIGKILL cannot be caught, blocked or ignored.
    }
}

// A process a test starts, which never outlives the test: it is killed when the object goes (a
// failed check that returns early), and by the system when the test itself is killed. Start it
// from the thread that lives as long as the test, as QtTest's test functions run.
class TestProcess : public QProcess
{
public:
    TestProcess()
    {
        const pid_t parent = getpid();
        setChildProcessModifier([parent] { dieWithParent(parent); });
    }
    ~TestProcess() override
    {
        if (state() != NotRunning) {
            kill();
            waitForFinished();
        }
    }
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;
};

// A copy of the test made with fork(), which never outlives the test either: isChild() in the
// copy, which ends with _exit; the test's object kills and reaps it when it goes.
class ForkedProcess
{
public:
    ForkedProcess() : m_parent(getpid()), m_pid(fork())
    {
        if (m_pid == 0)
            dieWithParent(m_parent);
    }
    ~ForkedProcess() { end(); }
    ForkedProcess(const ForkedProcess&) = delete;
    ForkedProcess& operator=(const ForkedProcess&) = delete;

    bool started() const { return m_pid >= 0; }
    bool isChild() const { return m_pid == 0; }
    pid_t pid() const { return m_pid; }

    // Kills the copy and waits for it; its wait status, or -1 when there is none to wait for.
    int end()
    {
        if (m_pid <= 0)
            return -1;
        ::kill(m_pid, SIGKILL);
        int status = 0;
        while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
        return status;
    }

private:
    pid_t m_parent;
    pid_t m_pid;
};
