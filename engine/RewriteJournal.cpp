// SPDX-License-Identifier: GPL-3.0-or-later

#include "RewriteJournal.h"
#include "SystemCalls.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QScopeGuard>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

using SystemCalls::systemError;
using SystemCalls::writeAll;

constexpr char Magic[] = "Zorbel 2 rewrite journal 1";

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

QByteArray journalName(const QByteArray& folder, const struct stat& status)
{
    return folder + '/' + QByteArray::number(quint64(status.st_dev)) + '-' +
           QByteArray::number(quint64(status.st_ino)) + ".journal";
}

QByteArray checksum(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// All the bytes of an open file, read from its start without moving its offset.
std::optional<QByteArray> readWhole(int file)
{
    QByteArray bytes;
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(got + 65536);
        const ssize_t part = pread(file, bytes.data() + got, std::size_t(bytes.size() - got), got);
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0)
            return std::nullopt;
        if (part == 0)
            break;
        got += part;
    }
    bytes.resize(got);
    return bytes;
}

// Puts the old bytes back into the open file, synced.
bool putBack(int file, const QByteArray& old)
{
    return writeAll(file, old) && ftruncate(file, off_t(old.size())) == 0 && fsync(file) == 0;
}

bool syncFolder(const QByteArray& folder)
{
    const int opened = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return false;
    const bool synced = fsync(opened) == 0;
    close(opened);
    return synced;
}

// The folder, open and locked (LOCK_SH or LOCK_EX), waiting as long as longestWait at most.
int lockedFolder(const QByteArray& folder, int how, std::chrono::milliseconds longestWait)
{
    const int opened = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return -1;
    const auto giveUp = std::chrono::steady_clock::now() + longestWait;
    while (flock(opened, how | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > giveUp) {
            const int error = errno;
            close(opened);
            errno = error;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return opened;
}

// The folder and any of its parents that are missing, the folder itself for this user alone.
bool makeFolder(const QByteArray& folder)
{
    const QByteArray parent = folder.left(folder.lastIndexOf('/'));
    if (!QDir().mkpath(QFile::decodeName(parent)))
        return false;
    if (mkdir(folder.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat status
    {};
    if (stat(folder.constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

struct Journal
{
    bool whole = false;
    QByteArray path;
    QByteArray old;
    QByteArray oldChecksum;
    qsizetype newSize = -1;
    QByteArray newChecksum;
};

QByteArray headerOf(const QByteArray& path, const QByteArray& old, const QByteArray& newBytes)
{
    return QByteArray(Magic) + '\n' + path.toPercentEncoding("/") + '\n' +
           QByteArray::number(old.size()) + ' ' + checksum(old) + '\n' +
           QByteArray::number(newBytes.size()) + ' ' + checksum(newBytes) + '\n';
}

// The journal in bytes; whole when its header is good and its old bytes are all there.
Journal parse(const QByteArray& bytes)
{
    Journal journal;
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (lines.size() < 4) {
        const qsizetype end = bytes.indexOf('\n', at);
        if (end < 0)
            return journal;
        lines.append(bytes.mid(at, end - at));
        at = end + 1;
    }
    const QList<QByteArray> old = lines[2].split(' ');
    const QList<QByteArray> newer = lines[3].split(' ');
    if (lines[0] != Magic || old.size() != 2 || newer.size() != 2)
        return journal;
    bool oldRead = false;
    bool newRead = false;
    const qsizetype oldSize = old[0].toLongLong(&oldRead);
    journal.newSize = newer[0].toLongLong(&newRead);
    journal.path = QByteArray::fromPercentEncoding(lines[1]);
    journal.old = bytes.mid(at);
    journal.oldChecksum = old[1];
    journal.newChecksum = newer[1];
    journal.whole = oldRead && newRead && journal.path.startsWith('/') &&
                    journal.old.size() == oldSize && checksum(journal.old) == journal.oldChecksum;
    return journal;
}

struct Settled
{
    enum
    {
        // No copy stands (any more): the file holds what it is to be read as.
        Clear,
        // Another game is rewriting the file now; old holds its old bytes.
        UnderWay,
        // A killed game's rewrite whose old bytes could not be put back; old holds them.
        Kept,
        // What stands at the copy's name is not a copy of this file that may be settled.
        InTheWay,
    } what = Clear;
    QByteArray old;
};

// Settles the copy that may stand at name: a copy whose game died is put back, when the file holds
// neither its old nor its new bytes, and removed.
Settled settle(const QByteArray& name, const QByteArray& path, int file, const struct stat& status)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int journal = open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (journal < 0)
            return {errno == ENOENT ? Settled::Clear : Settled::InTheWay, {}};
        const auto closed = qScopeGuard([journal] { close(journal); });
        struct stat own
        {};
        if (fstat(journal, &own) != 0 || !S_ISREG(own.st_mode) || own.st_uid != geteuid())
            return {Settled::InTheWay, {}};
        int locked = 0;
        while ((locked = flock(journal, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
        }
        if (locked != 0 && errno == EWOULDBLOCK) {
            const Journal kept = parse(readWhole(journal).value_or(QByteArray()));
            if (kept.whole)
                return {Settled::UnderWay, kept.old};
            return {Settled::Clear, {}};
        }
        if (locked != 0)
            return {Settled::InTheWay, {}};
        // The copy may have been settled and another one put in its place meanwhile.
        struct stat named
        {};
        if (stat(name.constData(), &named) != 0 || !sameFile(named, own))
            continue;
        const Journal kept = parse(readWhole(journal).value_or(QByteArray()));
        if (!kept.whole) {
            // Cut off while it was being made, before the file was touched.
            unlink(name.constData());
            return {};
        }
        // A copy whose path names another file now is not this file's, whatever its inode.
        struct stat atPath
        {};
        if (stat(kept.path.constData(), &atPath) != 0 || !sameFile(atPath, status))
            return {Settled::InTheWay, {}};
        const std::optional<QByteArray> now = readWhole(file);
        if (!now)
            return {Settled::Kept, kept.old};
        const bool whole = (now->size() == kept.old.size() && checksum(*now) == kept.oldChecksum) ||
                           (now->size() == kept.newSize && checksum(*now) == kept.newChecksum);
        if (!whole) {
            const int writable = open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            struct stat reached
            {};
            const bool putBackDone = writable >= 0 && fstat(writable, &reached) == 0 &&
                                     sameFile(reached, status) && putBack(writable, kept.old);
            if (writable >= 0)
                close(writable);
            if (!putBackDone)
                return {Settled::Kept, kept.old};
        }
        unlink(name.constData());
        return {};
    }
    return {Settled::InTheWay, {}};
}

} // namespace

RewriteJournal::~RewriteJournal()
{
    if (m_journal >= 0)
        close(m_journal);
    if (m_changing >= 0)
        close(m_changing);
}

QByteArray RewriteJournal::folder()
{
    // Qt 6.4 has no QStandardPaths::StateLocation: the XDG rules for the state folder, by hand.
    QByteArray state = qgetenv("XDG_STATE_HOME");
    if (!state.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {};
        state = home + "/.local/state";
    }
    return state + "/zorbel2";
}

bool RewriteJournal::keep(const QByteArray& path, int file, struct stat& status,
                          const QByteArray& newBytes, QString& why)
{
    const QByteArray folder = RewriteJournal::folder();
    const auto cannotKeep = [&](int error) {
        why = QStringLiteral("a copy of the old file could not be kept in %1: %2")
                  .arg(QFile::decodeName(folder), systemError(error));
        return false;
    };
    if (folder.isEmpty()) {
        why = QStringLiteral("there is no home folder to keep a copy of the old file in");
        return false;
    }
    if (!makeFolder(folder))
        return cannotKeep(errno);
    char* real = realpath(path.constData(), nullptr);
    if (!real)
        return cannotKeep(errno);
    const QByteArray canonical(real);
    std::free(real);

    const QByteArray name = journalName(folder, status);
    const QByteArray temporary = name + ".new";
    m_journal =
        open(temporary.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (m_journal < 0)
        return cannotKeep(errno);
    struct stat own
    {};
    if (fstat(m_journal, &own) != 0 || !S_ISREG(own.st_mode) || own.st_uid != geteuid()) {
        why = QStringLiteral("%1 stands in the way of its copy").arg(QFile::decodeName(temporary));
        return false;
    }
    int locked = 0;
    while ((locked = flock(m_journal, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    struct stat named
    {};
    if ((locked != 0 && errno == EWOULDBLOCK) ||
        (locked == 0 && (stat(temporary.constData(), &named) != 0 || !sameFile(named, own)))) {
        why = QStringLiteral("another game is saving it at this moment");
        return false;
    }
    if (locked != 0)
        return cannotKeep(errno);
    // From here on the copy being made is this game's own: it goes again when it cannot be made.
    auto removed = qScopeGuard([&] { unlink(temporary.constData()); });

    const Settled earlier = settle(name, path, file, status);
    if (earlier.what == Settled::UnderWay) {
        why = QStringLiteral("another game is saving it at this moment");
        return false;
    }
    if (earlier.what == Settled::Kept) {
        why = QStringLiteral("the old bytes of a save that was cut off could not be put back");
        return false;
    }
    if (earlier.what == Settled::InTheWay) {
        why = QStringLiteral("%1 stands in the way of its copy").arg(QFile::decodeName(name));
        return false;
    }
    std::optional<QByteArray> old;
    if (fstat(file, &status) != 0 || !(old = readWhole(file))) {
        why = systemError(errno);
        return false;
    }
    const QByteArray copy = headerOf(canonical, *old, newBytes) + *old;
    if (!writeAll(m_journal, copy) || ftruncate(m_journal, off_t(copy.size())) != 0 ||
        fsync(m_journal) != 0 || rename(temporary.constData(), name.constData()) != 0)
        return cannotKeep(errno);
    removed.dismiss();
    m_name = name;
    m_old = *old;
    m_file = file;
    if (!syncFolder(folder)) {
        const int error = errno;
        finish(false);
        return cannotKeep(error);
    }
    // Reads of data files hold this lock shared for the milliseconds a read takes, so the file
    // changes only between reads.
    m_changing = lockedFolder(folder, LOCK_EX, std::chrono::seconds(10));
    if (m_changing < 0) {
        const int error = errno;
        finish(false);
        return cannotKeep(error);
    }
    return true;
}

void RewriteJournal::finish(bool done)
{
    if (m_journal < 0 || m_name.isEmpty())
        return;
    if (done || putBack(m_file, m_old))
        unlink(m_name.constData());
    close(m_journal);
    m_journal = -1;
    m_name.clear();
    if (m_changing >= 0)
        close(m_changing);
    m_changing = -1;
}

RewriteJournal::ReadLock::ReadLock()
{
    const QByteArray folder = RewriteJournal::folder();
    if (!folder.isEmpty())
        m_folder = lockedFolder(folder, LOCK_SH, std::chrono::milliseconds(0));
}

RewriteJournal::ReadLock::~ReadLock()
{
    if (m_folder >= 0)
        close(m_folder);
}

std::optional<QByteArray> RewriteJournal::bytesBeforeRewrite(const QByteArray& path, int file,
                                                             const struct stat& status)
{
    const QByteArray folder = RewriteJournal::folder();
    if (folder.isEmpty())
        return std::nullopt;
    const QByteArray name = journalName(folder, status);
    struct stat journal
    {};
    if (lstat(name.constData(), &journal) != 0)
        return std::nullopt;
    Settled settled = settle(name, path, file, status);
    if (settled.what == Settled::UnderWay || settled.what == Settled::Kept)
        return std::move(settled.old);
    return std::nullopt;
}
