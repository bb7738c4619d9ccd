// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The lock files that games leave beside a data file, written by a test as a game writes them:
// a heading, the holder's process number and start, the computer's boot and its name.

// The boot of this computer, as a lock file names it.
inline QByteArray bootId()
{
    return readBytes(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed();
}

// When the process started, as its lock file says it.
inline QByteArray startOf(pid_t process)
{
    const QByteArray line = readBytes(QStringLiteral("/proc/%1/stat").arg(process));
    return line.mid(line.lastIndexOf(')') + 2).split(' ').value(19);
}

// A process number that no process has: that of a child that has ended.
inline pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// The lock file of a game that is the process holder on computer; a process other than this one
// is given a start that no process of this computer had.
inline QByteArray lockFileOf(pid_t holder, const QByteArray& computer = bootId())
{
    const QByteArray start = holder == getpid() ? startOf(holder) : QByteArray("1");
    return "zorbel2 lock\n" + QByteArray::number(holder) + ' ' + start + '\n' + computer +
           "\nhost\n";
}
