// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, the thread that made it is held to file permissions as any user is, also when it
// runs as root: the capabilities that read, write and search past permission bits leave its
// effective set, and come back when it goes.
class Unprivileged
{
public:
    Unprivileged()
    {
        m_held = syscall(SYS_capget, &m_header, m_saved) == 0;
        if (!m_held)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
        m_held = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~Unprivileged()
    {
        if (m_held)
            syscall(SYS_capset, &m_header, m_saved);
    }
    Unprivileged(const Unprivileged&) = delete;
    Unprivileged& operator=(const Unprivileged&) = delete;

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2]{};
    bool m_held = false;
};
