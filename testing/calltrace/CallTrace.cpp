// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded into a program with LD_PRELOAD, records in order the calls that write, sync, close,
// rename, link, remove and lock (flock, exclusively) the files of one folder, and sync the folder
// itself, so that a test can check the order in which a save makes them. ZORBEL_CALLTRACE names
// the file the trace is appended to, one line a call: the call's name, a tab, the file's path
// (for a rename or a link the two paths, tab between);
// ZORBEL_CALLTRACE_FOLDER names the folder whose files are recorded, as an absolute path without
// links.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// The next definition of the call: the C library's own.
template <typename Call> Call next(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

// A call of the shim's own (its trace's writing) is not recorded.
thread_local bool inShim = false;

std::string pathOfFile(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[4096];
    const ssize_t size = readlink(link, path, sizeof path - 1);
    return size > 0 ? std::string(path, std::size_t(size)) : std::string();
}

std::string absolute(int folder, const char* path)
{
    if (!path)
        return {};
    if (path[0] == '/')
        return path;
    std::string base;
    if (folder == AT_FDCWD) {
        char here[4096];
        if (getcwd(here, sizeof here))
            base = here;
    } else {
        base = pathOfFile(folder);
    }
    return base + '/' + path;
}

bool traced(const std::string& path)
{
    const char* folder = std::getenv("ZORBEL_CALLTRACE_FOLDER");
    if (!folder || !*folder)
        return false;
    const std::string prefix = std::string(folder) + '/';
    return path == folder || path.compare(0, prefix.size(), prefix) == 0;
}

void record(const char* call, const std::string& path, const std::string& to = {})
{
    const char* trace = std::getenv("ZORBEL_CALLTRACE");
    if (inShim || !trace || !(traced(path) || (!to.empty() && traced(to))))
        return;
    inShim = true;
    const int saved = errno;
    std::string line = std::string(call) + '\t' + path;
    if (!to.empty())
        line += '\t' + to;
    line += '\n';
    static const auto realWrite = next<ssize_t (*)(int, const void*, size_t)>("write");
    static const auto realClose = next<int (*)(int)>("close");
    const int file = open(trace, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0) {
        // One write of one line, appended: lines of two threads never mix.
        [[maybe_unused]] const ssize_t written = realWrite(file, line.data(), line.size());
        realClose(file);
    }
    errno = saved;
    inShim = false;
}

void recordFile(const char* call, int fd)
{
    if (!inShim && std::getenv("ZORBEL_CALLTRACE"))
        record(call, pathOfFile(fd));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* bytes, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    recordFile("write", fd);
    return real(fd, bytes, size);
}

ssize_t pwrite(int fd, const void* bytes, size_t size, off_t at)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    recordFile("write", fd);
    return real(fd, bytes, size, at);
}

ssize_t pwrite64(int fd, const void* bytes, size_t size, off64_t at)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    recordFile("write", fd);
    return real(fd, bytes, size, at);
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    const int result = real(fd);
    if (result == 0)
        recordFile("fsync", fd);
    return result;
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    const int result = real(fd);
    if (result == 0)
        recordFile("fsync", fd);
    return result;
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    recordFile("close", fd);
    return real(fd);
}

int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    if (result == 0)
        record("rename", absolute(AT_FDCWD, from), absolute(AT_FDCWD, to));
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    if (result == 0)
        record("rename", absolute(fromFolder, from), absolute(toFolder, to));
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    static const auto real =
        next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    if (result == 0)
        record("rename", absolute(fromFolder, from), absolute(toFolder, to));
    return result;
}

int unlink(const char* path)
{
    static const auto real = next<int (*)(const char*)>("unlink");
    record("unlink", absolute(AT_FDCWD, path));
    return real(path);
}

int unlinkat(int folder, const char* path, int flags)
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    record("unlink", absolute(folder, path));
    return real(folder, path, flags);
}

int link(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("link");
    const int result = real(from, to);
    if (result == 0)
        record("link", absolute(AT_FDCWD, from), absolute(AT_FDCWD, to));
    return result;
}

int flock(int fd, int operation)
{
    static const auto real = next<int (*)(int, int)>("flock");
    const int result = real(fd, operation);
    if (result == 0 && (operation & LOCK_EX))
        recordFile("flock", fd);
    return result;
}

} // extern "C"
