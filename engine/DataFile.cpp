// SPDX-License-Identifier: GPL-3.0-or-later

#include "DataFile.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace DataFile {

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// No person names a file so, and it says which program left it behind.
constexpr char TemporaryMark[] = ".zorbel2-save-";
constexpr qsizetype TemporaryLetters = 6;
constexpr char LockMark[] = ".zorbel2-lock";
constexpr char BreakMark[] = ".break";
constexpr char LockFileHeading[] = "zorbel2 lock";
// A save holds its lock for milliseconds: a lock file this old whose holder cannot be asked (on
// another computer, or cut off before it said who holds it) was left by a game that ended.
constexpr time_t StaleAge = 5;
// A holder on this computer is asked whether it still runs; after this long its number may have
// gone to another process.
constexpr time_t StaleAgeOfARunningHolder = 60;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString notARegularFile(const struct stat& status)
{
    return S_ISDIR(status.st_mode) ? systemError(EISDIR)
                                   : QStringLiteral("it is not a regular file");
}

QString tooLarge()
{
    return QStringLiteral("it is larger than %1 MiB, more than the game ever writes")
        .arg(ReadLimit / (1024 * 1024));
}

QString busy()
{
    return QStringLiteral("it stayed locked by another game or program");
}

bool sameFile(const struct stat& one, const struct stat& other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

bool writeAll(int file, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t part =
            pwrite(file, bytes.constData() + done, std::size_t(bytes.size() - done), done);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            return false;
        done += part;
    }
    return true;
}

struct PathParts
{
    QByteArray folder; // with its closing slash; empty for the current folder
    QByteArray name;

    QByteArray folderToOpen() const { return folder.isEmpty() ? QByteArrayLiteral(".") : folder; }
    // The folder as the player is told of it: a whole path.
    QString shownFolder() const { return QDir(QFile::decodeName(folderToOpen())).absolutePath(); }
    QByteArray beside(const QByteArray& mark) const { return folder + '.' + name + mark; }
};

PathParts split(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return {path.left(slash + 1), path.mid(slash + 1)};
}

// The file that the path leads to through its links, also when the last of them names a file that
// is missing; links are read as bytes, so that folders whose names are not UTF-8 are reached.
QByteArray fileOf(const QString& path)
{
    QByteArray file = QFile::encodeName(path);
    for (int link = 0; link < 40; ++link) {
        struct stat status
        {};
        if (lstat(file.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
            return file;
        QByteArray target(qMax<qsizetype>(status.st_size, 255) + 1, Qt::Uninitialized);
        const ssize_t size = readlink(file.constData(), target.data(), std::size_t(target.size()));
        if (size <= 0 || size == target.size())
            return file;
        target.truncate(size);
        file = target.startsWith('/') ? target : split(file).folder + target;
    }
    return file;
}

// The whole of an open regular file, with no byte order mark.
Contents contentsOf(int file)
{
    Contents contents;
    contents.exists = true;
    struct stat status
    {};
    if (fstat(file, &status) != 0) {
        contents.error = systemError(errno);
        return contents;
    }
    if (!S_ISREG(status.st_mode)) {
        contents.error = notARegularFile(status);
        return contents;
    }
    if (status.st_size > ReadLimit) {
        contents.error = tooLarge();
        return contents;
    }
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    // Read on past the size the file had, one byte past the bound, so that a file that grew
    // meanwhile is seen to be too large rather than cut short. A network file system may end a
    // read at the size it knew of a file that another computer replaced: what is cut short so is
    // read again, once the size was asked anew.
    QByteArray& bytes = contents.bytes;
    qsizetype got = 0;
    for (int round = 0;
         round == 0 || (round < 3 && got < status.st_size && contents.error.isEmpty()); ++round) {
        bytes.resize(qsizetype(status.st_size) + 1);
        got = 0;
        while (got <= ReadLimit) {
            if (got == bytes.size())
                bytes.resize(qMin(ReadLimit + 1, got + 65536));
            const ssize_t part =
                pread(file, bytes.data() + got, std::size_t(bytes.size() - got), got);
            if (part < 0 && errno == EINTR)
                continue;
            if (part < 0)
                contents.error = systemError(errno);
            if (part <= 0)
                break;
            got += part;
        }
        if (fstat(file, &status) != 0)
            contents.error = systemError(errno);
    }
    if (got > ReadLimit)
        contents.error = tooLarge();
    bytes.truncate(contents.error.isEmpty() ? got : 0);
    if (bytes.startsWith(ByteOrderMark))
        bytes.remove(0, 3);
    return contents;
}

// The open file, when what stands at path is a regular file; opened without waiting so that a
// named pipe in its place cannot stop the game, and a device is not even opened, as that can do
// more than reading it.
int openRegular(const QByteArray& path, int how, Contents& contents)
{
    struct stat status
    {};
    if (stat(path.constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        contents.exists = true;
        contents.error = notARegularFile(status);
        return -1;
    }
    const int file = open(path.constData(), how | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        contents.exists = errno != ENOENT && errno != ENOTDIR;
        if (contents.exists)
            contents.error = systemError(errno);
        return -1;
    }
    contents.exists = true;
    if (fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) {
        contents.error = notARegularFile(status);
        close(file);
        return -1;
    }
    return file;
}

// The errors of a folder in which this user may make no new file.
bool noNewFile(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ENOSPC ||
           error == EDQUOT;
}

// The file systems whose flock excludes only the processes of one computer, or of one mount.
bool locksStayOnThisComputer(const QByteArray& folder)
{
    struct statfs system
    {};
    if (statfs(folder.constData(), &system) != 0)
        return true;
    switch (static_cast<unsigned long>(system.f_type)) {
    case FUSE_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CODA_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

QByteArray thisComputer()
{
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return boot.open(QIODevice::ReadOnly) ? boot.readAll().trimmed() : QByteArray();
}

// What a lock file says: who holds it, on which computer since its last start.
QByteArray lockFileText()
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return QByteArray(LockFileHeading) + '\n' + QByteArray::number(getpid()) + '\n' +
           thisComputer() + '\n' + host + '\n';
}

enum class Holder
{
    None,
    Running,
    Gone,
    // Something that is not a lock file stands at its name: it is left alone.
    InTheWay,
};

// Whether a game still holds the lock file at name; seen gets what stands there. A holder on this
// computer is asked whether it still runs; otherwise the flock that every holder keeps on its lock
// file tells, where the file system's locks reach every computer, and else the lock file's age.
Holder holderOf(const QByteArray& name, struct stat& seen)
{
    const int file = open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return errno == ENOENT ? Holder::None : Holder::InTheWay;
    QByteArray text(256, Qt::Uninitialized);
    const bool regular = fstat(file, &seen) == 0 && S_ISREG(seen.st_mode);
    const ssize_t size = regular ? pread(file, text.data(), std::size_t(text.size()), 0) : -1;
    const bool locked = regular && flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file);
    if (!regular)
        return Holder::InTheWay;
    text.truncate(qMax<ssize_t>(size, 0));
    const QList<QByteArray> lines = text.split('\n');
    const time_t age = time(nullptr) - seen.st_mtime;
    const QByteArray computer = thisComputer();
    bool number = false;
    const pid_t holder = lines.size() > 2 ? pid_t(lines[1].toInt(&number)) : 0;
    if (lines[0] == LockFileHeading && number && holder > 0 && !computer.isEmpty() &&
        lines[2] == computer) {
        const bool running = kill(holder, 0) == 0 || errno == EPERM;
        return running && age < StaleAgeOfARunningHolder ? Holder::Running : Holder::Gone;
    }
    if (locked)
        return Holder::Running;
    // A holder takes its flock a moment after it made the lock file.
    constexpr time_t FlockTaken = 2;
    if (age > StaleAge ||
        (age >= FlockTaken && !locksStayOnThisComputer(split(name).folderToOpen())))
        return Holder::Gone;
    return Holder::Running;
}

// Removes the lock file at name that holderOf found left behind, as seen. Only a game that holds
// the breaker beside it removes a lock file not its own, so two games that found it left behind
// cannot remove it and the one that a third has made meanwhile. 0 when it was removed, else why
// not: EEXIST while another game breaks it.
int breakLock(const QByteArray& name, const struct stat& seen)
{
    const QByteArray breaker = name + BreakMark;
    const int held =
        open(breaker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (held < 0) {
        const int why = errno;
        struct stat status
        {};
        if (why == EEXIST && lstat(breaker.constData(), &status) == 0 && S_ISREG(status.st_mode) &&
            time(nullptr) - status.st_mtime > StaleAge)
            unlink(breaker.constData());
        return why;
    }
    struct stat now
    {};
    if (holderOf(name, now) == Holder::Gone && sameFile(now, seen))
        unlink(name.constData());
    close(held);
    unlink(breaker.constData());
    return 0;
}

// A file that a player or a teacher made read-only is meant to stay as it is; access() lets root
// write any file, so for root a file without a write bit counts as read-only.
bool mayNotWrite(const QByteArray& path, const struct stat& status)
{
    if (geteuid() == 0 && (status.st_mode & 0222) == 0)
        return true;
    return faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// Removes the files that earlier saves left beside the file when they were killed: only this
// user's, and only those older than a minute, so that a save of a game whose lock was taken for
// a left one is never touched.
void removeLeftovers(const PathParts& parts)
{
    constexpr time_t LeftoverAge = 60;
    DIR* listing = opendir(parts.folderToOpen().constData());
    if (!listing)
        return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(listing)) {
        struct stat status
        {};
        if (isTemporaryFileOf(entry->d_name, parts.name) &&
            fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
            now - status.st_mtime > LeftoverAge)
            unlinkat(dirfd(listing), entry->d_name, 0);
    }
    closedir(listing);
}

int createTemporary(const PathParts& parts, mode_t mode, QByteArray& temporary)
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(TemporaryLetters, Qt::Uninitialized);
        for (char& c : suffix)
            c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        temporary = parts.beside(TemporaryMark + suffix);
        const int file = open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (file >= 0 || errno != EEXIST)
            return file;
    }
    return -1;
}

// Writes the new file beside the old one, syncs it, and renames it over the old one; then syncs
// the folder, so that after a crash of the system the folder names the new file. When it fails,
// errno says why.
bool replace(const PathParts& parts, const QByteArray& path, const QByteArray& bytes,
             const struct stat* old, int file, const QByteArray& temporary)
{
    // The old permissions are set again last: the creation mask trims them, and a change of owner
    // or a write can clear set-id bits.
    if (old && fchown(file, old->st_uid, old->st_gid) != 0) {
        [[maybe_unused]] const int group = fchown(file, uid_t(-1), old->st_gid);
    }
    bool done = writeAll(file, bytes) && (!old || fchmod(file, old->st_mode & 07777) == 0) &&
                fsync(file) == 0;
    int failure = done ? 0 : errno;
    if (close(file) != 0 && done) {
        done = false;
        failure = errno;
    }
    if (done && rename(temporary.constData(), path.constData()) != 0) {
        done = false;
        failure = errno;
    }
    if (!done) {
        unlink(temporary.constData());
        errno = failure;
        return false;
    }
    const int folder = open(parts.folderToOpen().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
    return true;
}

// Rewrites the locked file in a folder where no new file can be made. One write of at most a page
// either happens whole or not at all, also when the game is killed; when the new bytes are fewer,
// a kill before the file is cut to their length leaves the old file's last bytes after them,
// which no read takes for lines of the new file. The room is claimed first, so that a full disk
// stops the save before the file changes.
bool rewriteInPlace(const PathParts& parts, const QByteArray& path, const QByteArray& bytes,
                    int locked, QString& why)
{
    const int file = open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (file < 0) {
        why = systemError(errno);
        return false;
    }
    struct stat status
    {};
    struct stat held
    {};
    const long page = sysconf(_SC_PAGESIZE);
    bool done = fstat(file, &status) == 0 && fstat(locked, &held) == 0 && sameFile(status, held);
    if (!done)
        why = QStringLiteral("it was replaced while it was saved");
    if (done && (status.st_size > page || bytes.size() > page)) {
        done = false;
        why = QStringLiteral("no new file can be made in the folder %1, and a file of more than "
                             "%2 bytes cannot be rewritten there in one step")
                  .arg(parts.shownFolder())
                  .arg(page);
    }
    if (done && bytes.size() > status.st_size) {
        const int room = posix_fallocate(file, 0, off_t(bytes.size()));
        done = room == 0 || room == EOPNOTSUPP || room == EINVAL;
        if (!done)
            why = systemError(room);
    }
    if (done) {
        done =
            writeAll(file, bytes) && ftruncate(file, off_t(bytes.size())) == 0 && fsync(file) == 0;
        if (!done)
            why = systemError(errno);
    }
    if (close(file) != 0 && done) {
        done = false;
        why = systemError(errno);
    }
    return done;
}

} // namespace

bool isTemporaryFileOf(const QByteArray& name, const QByteArray& base)
{
    const QByteArray start = '.' + base + TemporaryMark;
    return name.size() == start.size() + TemporaryLetters && name.startsWith(start) &&
           std::all_of(name.begin() + start.size(), name.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

Contents read(const QString& path, const Waiting& waiting)
{
    Contents contents;
    const int file = openRegular(fileOf(path), O_RDONLY, contents);
    if (file < 0)
        return contents;
    // A save that rewrites the file in place holds it locked, so no read sees it half-written.
    const auto shared = [file] {
        return flock(file, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK;
    };
    if (waiting ? waiting(shared) : shared())
        contents = contentsOf(file);
    else
        contents.error = busy();
    close(file);
    return contents;
}

Lock::Lock(const QString& path, const Waiting& waiting)
    : m_file(fileOf(path)), m_lockFile(split(m_file).beside(LockMark))
{
    const auto tryAgain = [this] { return attempt(); };
    if (!(waiting ? waiting(tryAgain) : tryAgain()) && m_error.isEmpty())
        m_error = busy();
}

Lock::~Lock()
{
    if (m_locked >= 0)
        close(m_locked);
    if (m_lockFileHeld < 0)
        return;
    struct stat named
    {};
    struct stat own
    {};
    if (lstat(m_lockFile.constData(), &named) == 0 && fstat(m_lockFileHeld, &own) == 0 &&
        sameFile(named, own))
        unlink(m_lockFile.constData());
    close(m_lockFileHeld);
}

// One try at the lock: true when it is held, or cannot be had (error says why); false while
// another game holds it.
bool Lock::attempt()
{
    while (!m_lockFileMade) {
        m_lockFileHeld = open(m_lockFile.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (m_lockFileHeld >= 0) {
            // Games on this computer and, where its locks reach them, on others know by the flock
            // that the lock file is held; on a full disk it stays empty, and is known by that.
            flock(m_lockFileHeld, LOCK_EX | LOCK_NB);
            [[maybe_unused]] const bool said = writeAll(m_lockFileHeld, lockFileText());
            m_lockFileMade = true;
            break;
        }
        const int made = errno;
        if (made != EEXIST && !noNewFile(made)) {
            m_error = systemError(made);
            return true;
        }
        struct stat seen
        {};
        const Holder holder = holderOf(m_lockFile, seen);
        if (holder == Holder::InTheWay) {
            m_error = QStringLiteral("%1 stands where the game keeps the file's lock")
                          .arg(QFile::decodeName(m_lockFile));
            return true;
        }
        if (holder == Holder::Running)
            return false;
        // Where no new file can be made, only the file itself can be locked, and a lock file
        // that no game holds any more keeps no one out.
        if (noNewFile(made))
            break;
        if (holder == Holder::Gone) {
            const int broken = breakLock(m_lockFile, seen);
            if (noNewFile(broken))
                break;
            if (broken != 0)
                return false; // Another game is breaking it.
        }
    }
    return lockTheFile();
}

bool Lock::lockTheFile()
{
    for (;;) {
        if (m_locked < 0) {
            Contents file;
            m_locked = openRegular(m_file, O_RDONLY, file);
            if (m_locked < 0) {
                // A missing file is made by the save; no other game changes it meanwhile.
                m_error = file.error;
                return true;
            }
        }
        if (flock(m_locked, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EWOULDBLOCK || errno == EINTR)
                return false;
            if (errno != ENOLCK && errno != EOPNOTSUPP) {
                m_error = systemError(errno);
                return true;
            }
            if (!m_lockFileMade)
                m_unprotected = split(m_file).shownFolder();
            return true;
        }
        // A save replaces the file under its name, so a lock taken on the file it replaced
        // guards nothing: the lock is taken again on the new one.
        struct stat named
        {};
        struct stat held
        {};
        if (stat(m_file.constData(), &named) == 0 && fstat(m_locked, &held) == 0 &&
            sameFile(named, held))
            break;
        close(m_locked);
        m_locked = -1;
    }
    if (!m_lockFileMade && locksStayOnThisComputer(split(m_file).folderToOpen()))
        m_unprotected = split(m_file).shownFolder();
    return true;
}

Contents Lock::read() const
{
    if (!held())
        return {{}, true, m_error};
    if (m_locked < 0)
        return {};
    return contentsOf(m_locked);
}

bool Lock::save(const QByteArray& bytes, QString* error) const
{
    QString why = m_error;
    const auto failed = [&] {
        if (error)
            *error = why;
        return false;
    };
    if (!held())
        return failed();
    char start[3] = {};
    const bool marked = m_locked >= 0 && pread(m_locked, start, 3, 0) == 3 &&
                        QByteArray(start, 3) == ByteOrderMark && !bytes.startsWith(ByteOrderMark);
    const QByteArray saved = marked ? ByteOrderMark + bytes : bytes;
    // The game never writes a file that it would not read back whole.
    if (saved.size() > ReadLimit) {
        why = QStringLiteral("it would be larger than %1 MiB, more than the game reads")
                  .arg(ReadLimit / (1024 * 1024));
        return failed();
    }
    struct stat status
    {};
    const bool exists = stat(m_file.constData(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        why = notARegularFile(status);
        return failed();
    }
    if (exists && mayNotWrite(m_file, status)) {
        why = systemError(EACCES);
        return failed();
    }
    const PathParts parts = split(m_file);
    removeLeftovers(parts);
    QByteArray temporary;
    const int file = createTemporary(parts, exists ? status.st_mode & 07777 : 0666, temporary);
    if (file >= 0 && replace(parts, m_file, saved, exists ? &status : nullptr, file, temporary))
        return true;
    const int failure = errno;
    why = systemError(failure);
    // No new file could be made or filled: the file's own room may still hold the new bytes.
    if (exists && m_locked >= 0 && noNewFile(failure) &&
        rewriteInPlace(parts, m_file, saved, m_locked, why))
        return true;
    return failed();
}

bool save(const QString& path, const QByteArray& bytes, QString* error, const Waiting& waiting)
{
    const Lock lock(path, waiting);
    if (!lock.held() && error)
        *error = lock.error();
    return lock.held() && lock.save(bytes, error);
}

} // namespace DataFile
