/*
 * Passes every file call on to the FileCalls given at construction, with arguments and results
 * unchanged. Each call but close() goes through passed(), which asks refusal() first; an error
 * number from it is returned without reaching the wrapped calls, so no file changes and no output
 * parameter is written. Subclasses override refusal() to fail every call at once, or override
 * single calls and call up to these for the pass-through. Only close() skips the check, so a file
 * opened before refusals begin can still be closed.
 */
#include "textio/testing/forwarding_file_calls.h"

namespace textio {

int ForwardingFileCalls::open(int folder, const QByteArray& path, int flags, mode_t mode, int& fd)
{
    // The lambda captures by reference, so `fd` is set only when the wrapped open actually runs; a
    // refusal leaves it as the caller had it.
    return passed([&] { return to_.open(folder, path, flags, mode, fd); });
}

int ForwardingFileCalls::close(int fd)
{
    // Never asks refusal(): even while every other call is refused (a killed program in
    // write_fault.cpp), closes still reach the wrapped calls and release their descriptors.
    return to_.close(fd);
}

int ForwardingFileCalls::read(int fd, char* to, qint64 size, qint64 offset, qint64& done)
{
    return passed([&] { return to_.read(fd, to, size, offset, done); });
}

int ForwardingFileCalls::write(int fd, const char* from, qint64 size, qint64 offset, qint64& done)
{
    return passed([&] { return to_.write(fd, from, size, offset, done); });
}

int ForwardingFileCalls::sync(int fd)
{
    return passed([&] { return to_.sync(fd); });
}

int ForwardingFileCalls::syncData(int fd)
{
    return passed([&] { return to_.syncData(fd); });
}

int ForwardingFileCalls::truncate(int fd, qint64 size)
{
    return passed([&] { return to_.truncate(fd, size); });
}

int ForwardingFileCalls::linkOpen(int fd, int folder, const QByteArray& name)
{
    return passed([&] { return to_.linkOpen(fd, folder, name); });
}

int ForwardingFileCalls::link(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    return passed([&] { return to_.link(fromFolder, from, toFolder, to); });
}

int ForwardingFileCalls::rename(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
                                bool noReplace)
{
    // `noReplace` is handed on as given; whether an existing target is replaced or refused is up
    // to the wrapped calls.
    return passed([&] { return to_.rename(fromFolder, from, toFolder, to, noReplace); });
}

int ForwardingFileCalls::unlink(int folder, const QByteArray& name, int flags)
{
    return passed([&] { return to_.unlink(folder, name, flags); });
}

int ForwardingFileCalls::makeFolder(int folder, const QByteArray& name, mode_t mode)
{
    return passed([&] { return to_.makeFolder(folder, name, mode); });
}

int ForwardingFileCalls::lock(int fd, int operation)
{
    return passed([&] { return to_.lock(fd, operation); });
}

int ForwardingFileCalls::recordLocked(int fd, bool& held)
{
    return passed([&] { return to_.recordLocked(fd, held); });
}

int ForwardingFileCalls::status(int fd, struct stat& st)
{
    return passed([&] { return to_.status(fd, st); });
}

int ForwardingFileCalls::statusAt(int folder, const QByteArray& path, int flags, struct stat& st)
{
    return passed([&] { return to_.statusAt(folder, path, flags, st); });
}

int ForwardingFileCalls::fileSystem(int fd, FileSystemInfo& info)
{
    return passed([&] { return to_.fileSystem(fd, info); });
}

int ForwardingFileCalls::changeMode(int fd, mode_t mode)
{
    return passed([&] { return to_.changeMode(fd, mode); });
}

int ForwardingFileCalls::names(int folder, std::vector<QByteArray>& names)
{
    // On a refusal `names` is left untouched, so the caller sees whatever it held before.
    return passed([&] { return to_.names(folder, names); });
}

int ForwardingFileCalls::changeOwner(int fd, uid_t owner, gid_t group)
{
    return passed([&] { return to_.changeOwner(fd, owner, group); });
}

int ForwardingFileCalls::access(int folder, const QByteArray& path, int mode)
{
    return passed([&] { return to_.access(folder, path, mode); });
}

int ForwardingFileCalls::longestName(const QByteArray& path, long& longest)
{
    return passed([&] { return to_.longestName(path, longest); });
}

int ForwardingFileCalls::realPath(const QByteArray& path, QByteArray& resolved)
{
    return passed([&] { return to_.realPath(path, resolved); });
}

int ForwardingFileCalls::changeModeAt(int folder, const QByteArray& path, mode_t mode)
{
    return passed([&] { return to_.changeModeAt(folder, path, mode); });
}

} // namespace textio
