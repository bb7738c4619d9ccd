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
#include <utility>

namespace DataFile {

namespace {

constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// No person names a file so, and it says which program left it behind.
constexpr char TemporaryMark[] = ".zorbel2-save-";
constexpr char LockTextMark[] = ".zorbel2-lock-";
constexpr qsizetype TemporaryLetters = 6;
constexpr char LockMark[] = ".zorbel2-lock";
constexpr char BreakMark[] = ".break";
constexpr char LockFileHeading[] = "zorbel2 lock";
// A save holds its lock for milliseconds: a lock file that stands this long as it is, whose holder
// cannot be asked (on another computer, or cut off before it said who holds it), was left by a
// game that ended.
constexpr double StaleAge = 5;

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

enum class FileSystem
{
    // On a disk of this computer: what a process did is done when it ends.
    Local,
    // Reached through the network, with locks that the server keeps for every computer; what a
    // killed process asked of the server may still be under way a moment after it ended.
    Network,
    // As Network, but its flock excludes only the processes of one computer.
    LocksOfOneComputer,
    // A file system in user space (sshfs, say): its flock excludes only the processes of one
    // mount, and it may keep a file's old size for many seconds after another computer replaced
    // the file, ending reads there, unless they go past the cache.
    UserSpace,
};

FileSystem fileSystemOf(const QByteArray& folder)
{
    struct statfs system
    {};
    if (statfs(folder.constData(), &system) != 0)
        return FileSystem::LocksOfOneComputer;
    switch (static_cast<unsigned long>(system.f_type)) {
    case FUSE_SUPER_MAGIC:
        return FileSystem::UserSpace;
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CODA_SUPER_MAGIC:
        return FileSystem::LocksOfOneComputer;
    case NFS_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
        return FileSystem::Network;
    default:
        return FileSystem::Local;
    }
}

// Opens path, past the file system's cache where that may hold what another computer replaced.
int openFresh(const QByteArray& path, int how)
{
    if (fileSystemOf(split(path).folderToOpen()) == FileSystem::UserSpace) {
        const int file = open(path.constData(), how | O_DIRECT | O_CLOEXEC);
        if (file >= 0 || errno != EINVAL)
            return file;
    }
    return open(path.constData(), how | O_CLOEXEC);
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
    const int file = openFresh(path, how | O_NONBLOCK);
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

// Why a file could not be made in folder, as the system said it: SFTP servers answer a name that
// exists with a plain failure, which the client passes on as EPERM, so a refusal in a folder
// where this user may make files means that the name exists.
int madeError(int error, const QByteArray& folder)
{
    if ((error == EPERM || error == EACCES) &&
        faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0)
        return EEXIST;
    return error;
}

QByteArray thisComputer()
{
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    return boot.open(QIODevice::ReadOnly) ? boot.readAll().trimmed() : QByteArray();
}

// When the process started, in the system's ticks since the computer started; empty when there is
// no such process. With its number it names one process of the computer, whatever came after it.
QByteArray startOf(pid_t process)
{
    QFile status(QStringLiteral("/proc/%1/stat").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = status.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 19 ? fields[19] : QByteArray();
}

// What a lock file says: who holds it, on which computer since its last start.
QByteArray lockFileText()
{
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    return QByteArray(LockFileHeading) + '\n' + QByteArray::number(getpid()) + ' ' +
           startOf(getpid()) + '\n' + thisComputer() + '\n' + host + '\n';
}

struct LockFile
{
    enum
    {
        Missing,
        Found,
        // Something that is not a lock file stands at its name: it is left alone.
        InTheWay,
    } state = Missing;
    QByteArray text;
    // Whether a process of this computer (where the file system's locks reach others, of any)
    // holds its flock.
    bool flocked = false;
};

LockFile lockFileAt(const QByteArray& name)
{
    const int file = openFresh(name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (file < 0)
        return {errno == ENOENT ? LockFile::Missing : LockFile::InTheWay, {}, false};
    struct stat status
    {};
    QByteArray text(4096, Qt::Uninitialized);
    const bool regular = fstat(file, &status) == 0 && S_ISREG(status.st_mode);
    const ssize_t size = regular ? pread(file, text.data(), std::size_t(text.size()), 0) : -1;
    const bool flocked = regular && flock(file, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(file);
    if (!regular)
        return {LockFile::InTheWay, {}, false};
    text.truncate(qMax<ssize_t>(size, 0));
    return {LockFile::Found, text, flocked};
}

// Whether the game that made the lock file still holds it. A holder on this computer is asked
// whether it still runs; otherwise the flock that every holder keeps on its lock file tells,
// where the file system's locks reach every computer, and else how long the lock file has stood
// as it is (watched seconds, as this game saw it), since what a file server says of a file's age
// may be many seconds old.
bool stillHeld(const LockFile& found, FileSystem system, double watched)
{
    // What a killed holder asked of a file server may still be under way a moment after it
    // ended, and a holder takes its flock a moment after it made the lock file.
    constexpr double Settled = 1;
    const QList<QByteArray> lines = found.text.split('\n');
    const QList<QByteArray> holder = lines.value(1).split(' ');
    const QByteArray computer = thisComputer();
    bool number = false;
    const pid_t process = pid_t(holder[0].toInt(&number));
    if (lines[0] == LockFileHeading && number && process > 0 && holder.size() == 2 &&
        !computer.isEmpty() && lines.value(2) == computer) {
        if (startOf(process) == holder[1])
            return true;
        return system != FileSystem::Local && watched < Settled;
    }
    if (found.flocked)
        return true;
    const bool flockTells = system == FileSystem::Local || system == FileSystem::Network;
    return !(watched >= StaleAge || (flockTells && watched >= Settled));
}

// Removes the lock file at name that stillHeld found left behind, with the text it had. Only a
// game that holds the breaker beside it removes a lock file not its own, so two games that found
// it left behind cannot remove it and the one that a third has made meanwhile. 0 when it was
// removed, else why not: EEXIST while another game breaks it.
int breakLock(const QByteArray& name, const QByteArray& text)
{
    const QByteArray breaker = name + BreakMark;
    const int held =
        open(breaker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (held < 0)
        return errno;
    const LockFile now = lockFileAt(name);
    if (now.state == LockFile::Found && now.text == text)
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

int createTemporary(const PathParts& parts, const char* mark, mode_t mode, QByteArray& temporary)
{
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray suffix(TemporaryLetters, Qt::Uninitialized);
        for (char& c : suffix)
            c = Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        temporary = parts.beside(mark + suffix);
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
// which no read takes for lines of the new file. A file of a page holds its room already: on a full
// disk the write fails before it changes the file.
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
    // A page of the smallest size Linux uses, so that the write stays within one on every computer.
    constexpr qsizetype page = 4096;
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
    for (const char* mark : {TemporaryMark, LockTextMark}) {
        const QByteArray start = '.' + base + mark;
        if (name.size() == start.size() + TemporaryLetters && name.startsWith(start) &&
            std::all_of(name.begin() + start.size(), name.end(), [](char c) {
                return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            }))
            return true;
    }
    return false;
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
    const LockFile standing = lockFileAt(m_lockFile);
    if (standing.state == LockFile::Found && standing.text == m_lockFileText)
        unlink(m_lockFile.constData());
    close(m_lockFileHeld);
}

double Lock::Watch::seconds(const QByteArray& now)
{
    if (now != seen || !since.isValid()) {
        seen = now;
        since.start();
    }
    return double(since.elapsed()) / 1000.0;
}

// One try at the lock: true when it is held, or cannot be had (error says why); false while
// another game holds it.
bool Lock::attempt()
{
    const QByteArray folder = split(m_lockFile).folderToOpen();
    for (int tries = 1; !m_lockFileMade; ++tries) {
        const int made = makeLockFile();
        if (made == 0) {
            // A game that took the lock file for left behind in the moment before it was written
            // has removed it: then it is not this game's.
            const LockFile standing = lockFileAt(m_lockFile);
            if (standing.state == LockFile::Found && standing.text == m_lockFileText) {
                m_lockFileMade = true;
                break;
            }
            close(m_lockFileHeld);
            m_lockFileHeld = -1;
            return false;
        }
        if (made != EEXIST && !noNewFile(made)) {
            m_error = systemError(made);
            return true;
        }
        const LockFile found = lockFileAt(m_lockFile);
        if (found.state == LockFile::InTheWay) {
            m_error = QStringLiteral("%1 stands where the game keeps the file's lock")
                          .arg(QFile::decodeName(m_lockFile));
            return true;
        }
        if (found.state == LockFile::Found &&
            stillHeld(found, fileSystemOf(folder), m_lockFileWatch.seconds(found.text)))
            return false;
        // Where no new file can be made, only the file itself can be locked, and a lock file
        // that no game holds any more keeps no one out.
        if (noNewFile(made))
            break;
        if (found.state == LockFile::Found) {
            const int broken = madeError(breakLock(m_lockFile, found.text), folder);
            if (noNewFile(broken))
                break;
            // The breaker of a game that was killed while it broke a lock goes the same way.
            if (broken == EEXIST && m_breakerWatch.seconds(m_lockFile) >= StaleAge)
                unlink((m_lockFile + BreakMark).constData());
            if (broken != 0)
                return false;
        }
        // It went, or another game made it, meanwhile: the next try tells.
        if (tries == 3)
            return false;
    }
    return lockTheFile();
}

// Makes the lock file, with its text, in one step where the file system has links: the text is
// written into a file of its own, which is then linked to the lock file's name, so that no game
// ever finds the lock file without its text. 0 when it was made, else why not: EEXIST when one
// stands there.
int Lock::makeLockFile()
{
    // While another game holds it, waiting makes no files.
    if (lockFileAt(m_lockFile).state != LockFile::Missing)
        return EEXIST;
    const PathParts parts = split(m_file);
    const QByteArray folder = parts.folderToOpen();
    m_lockFileText = lockFileText();
    QByteArray written;
    const int file = createTemporary(parts, LockTextMark, 0644, written);
    if (file >= 0) {
        const bool ready = writeAll(file, m_lockFileText) && fsync(file) == 0;
        const int linked = ready && link(written.constData(), m_lockFile.constData()) == 0
                               ? 0
                               : (ready ? errno : ENOSPC);
        unlink(written.constData());
        if (linked == 0) {
            m_lockFileHeld = file;
            flock(m_lockFileHeld, LOCK_EX | LOCK_NB);
            return 0;
        }
        close(file);
        if (linked == EEXIST || lockFileAt(m_lockFile).state != LockFile::Missing)
            return EEXIST;
        if (linked == ENOSPC || linked == EDQUOT)
            return linked;
        // No links here: the lock file is made, then written.
    } else if (const int why = madeError(errno, folder); noNewFile(why)) {
        return why;
    }
    m_lockFileHeld =
        open(m_lockFile.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (m_lockFileHeld < 0)
        return madeError(errno, folder);
    // Games on this computer and, where its locks reach them, on others know by the flock that
    // the lock file is held; on a full disk it stays empty.
    flock(m_lockFileHeld, LOCK_EX | LOCK_NB);
    if (!writeAll(m_lockFileHeld, m_lockFileText))
        m_lockFileText.clear();
    return 0;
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
    const FileSystem system = fileSystemOf(split(m_file).folderToOpen());
    if (!m_lockFileMade &&
        (system == FileSystem::LocksOfOneComputer || system == FileSystem::UserSpace))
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

bool Lock::save(const QByteArray& bytes, QString* error)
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
    const int file =
        createTemporary(parts, TemporaryMark, exists ? status.st_mode & 07777 : 0666, temporary);
    if (file >= 0) {
        // The old file is let go first, where the lock file keeps other games out: a user-space
        // file system that sees a file it has open replaced moves it aside, which leaves a moment
        // without a file.
        const int locked = m_lockFileMade ? std::exchange(m_locked, -1) : -1;
        if (locked >= 0)
            close(locked);
        if (replace(parts, m_file, saved, exists ? &status : nullptr, file, temporary))
            return true;
        const int failure = errno;
        if (m_locked < 0) {
            Contents reopened;
            m_locked = openRegular(m_file, O_RDONLY, reopened);
        }
        errno = failure;
    }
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
    Lock lock(path, waiting);
    if (!lock.held() && error)
        *error = lock.error();
    return lock.held() && lock.save(bytes, error);
}

} // namespace DataFile
