#include "textio/file_calls.h"

#include "textio/testing/file_calls_hook.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <linux/types.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace textio {

namespace {

// 0 when the call succeeded, else its errno.
int outcome(int result)
{
    return result == 0 ? 0 : errno;
}

// FS_IOC_GETFSUUID (Linux 6.5 on), defined here: older kernel headers lack
// it. The file system's UUID, as long as the file system makes it.
struct FsUuid {
    __u8 length;
    __u8 uuid[16];
};
constexpr unsigned long kGetFsUuid = _IOR(0x15, 0, FsUuid);

// Puts the `length` bytes `uuid` into `info`, unless they are only zeros
// (which some file systems give for none).
void setUuid(const quint8* uuid, std::size_t length, FileSystemInfo& info)
{
    length = std::min(length, info.uuid.size());
    if (std::all_of(uuid, uuid + length, [](quint8 byte) { return byte == 0; }))
        return;
    std::copy_n(uuid, length, info.uuid.begin());
    info.uuidLength = static_cast<quint8>(length);
}

// The bytes of the UUID udev names a link after ("1b4e28ba-2fa1-...",
// "ABCD-1234"): its hex digits, two a byte. Their count; 0 where the name
// is no such UUID.
std::size_t uuidOfName(const char* name, quint8 (&bytes)[16])
{
    std::size_t digits = 0;
    for (; *name != '\0'; ++name) {
        const auto c = static_cast<unsigned char>(*name);
        if (c == '-')
            continue;
        if (std::isxdigit(c) == 0 || digits == 2 * sizeof bytes)
            return 0;
        const int value = std::isdigit(c) != 0 ? c - '0' : std::tolower(c) - 'a' + 10;
        bytes[digits / 2] = static_cast<quint8>(bytes[digits / 2] << 4 | value);
        ++digits;
    }
    return digits % 2 == 0 ? digits / 2 : 0;
}

// Where the kernel gives no UUID (before Linux 6.5): the one udev shows for
// the block device `device`, as the name of its link in /dev/disk/by-uuid,
// whose hex digits are the UUID's bytes (a vfat volume's serial
// "ABCD-1234" gives four). None where no link leads to the device, there
// are no such links, or the file system is on no block device (FUSE,
// network file systems). 0, or the error number of a look that failed.
int uuidOfBlockDevice(dev_t device, FileSystemInfo& info)
{
    if (major(device) == 0)
        return 0;
    DIR* dir = ::opendir("/dev/disk/by-uuid");
    if (dir == nullptr)
        return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        struct stat st {};
        if (entry->d_name[0] == '.')
            continue;
        if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0) {
            if (errno == ENOENT || errno == ENOTDIR || errno == ELOOP)
                continue;  // a link to no device
            error = errno;
            break;
        }
        if (!S_ISBLK(st.st_mode) || st.st_rdev != device)
            continue;
        quint8 bytes[16] {};
        setUuid(bytes, uuidOfName(entry->d_name, bytes), info);
        break;
    }
    ::closedir(dir);
    return error;
}

// The UUID of the file system of the open file `fd` into `info`: the one
// the kernel gives (FS_IOC_GETFSUUID), else the one udev shows for its
// block device; none where the system gives none (a file system without
// one, or only zeros). Asked only for plain files and folders, so that no
// device's own ioctl is ever reached. 0, or the error number of a look that
// failed.
int fileSystemUuid(int fd, FileSystemInfo& info)
{
    info.uuidLength = 0;
    info.uuid.fill(0);
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return 0;
    FsUuid given {};
    if (::ioctl(fd, kGetFsUuid, &given) == 0) {
        setUuid(given.uuid, given.length, info);
        return 0;
    }
    if (errno != ENOTTY && errno != EINVAL && errno != EOPNOTSUPP)
        return errno;
    return uuidOfBlockDevice(st.st_dev, info);
}

class SystemFileCalls final : public FileCalls {
public:
    int open(int folder, const QByteArray& path, int flags, mode_t mode, int& fd) override
    {
        do
            fd = ::openat(folder, path.constData(), flags, mode);
        while (fd < 0 && errno == EINTR);
        return fd >= 0 ? 0 : errno;
    }
    int close(int fd) override
    {
        // No retry on EINTR: Linux has closed the descriptor already.
        return outcome(::close(fd));
    }
    int read(int fd, char* to, qint64 size, qint64 offset, qint64& done) override
    {
        const ssize_t n = ::pread(fd, to, static_cast<std::size_t>(size), offset);
        done = n > 0 ? n : 0;
        return n >= 0 ? 0 : errno;
    }
    int write(int fd, const char* from, qint64 size, qint64 offset, qint64& done) override
    {
        const ssize_t n = ::pwrite(fd, from, static_cast<std::size_t>(size), offset);
        done = n > 0 ? n : 0;
        return n >= 0 ? 0 : errno;
    }
    int sync(int fd) override { return outcome(::fsync(fd)); }
    int syncData(int fd) override { return outcome(::fdatasync(fd)); }
    int truncate(int fd, qint64 size) override { return outcome(::ftruncate(fd, size)); }
    int linkOpen(int fd, int folder, const QByteArray& name) override
    {
        // Through /proc, which needs no privilege; where /proc is not
        // mounted, AT_EMPTY_PATH (which may need one).
        char opened[32];
        std::snprintf(opened, sizeof opened, "/proc/self/fd/%d", fd);
        if (::linkat(AT_FDCWD, opened, folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != ENOENT)
            return errno;
        return outcome(::linkat(fd, "", folder, name.constData(), AT_EMPTY_PATH));
    }
    int link(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) override
    {
        return outcome(::linkat(fromFolder, from.constData(), toFolder, to.constData(), 0));
    }
    int rename(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
               bool noReplace) override
    {
        return outcome(::renameat2(fromFolder, from.constData(), toFolder, to.constData(),
                                   noReplace ? RENAME_NOREPLACE : 0));
    }
    int unlink(int folder, const QByteArray& name, int flags) override
    {
        return outcome(::unlinkat(folder, name.constData(), flags));
    }
    int makeFolder(int folder, const QByteArray& name, mode_t mode) override
    {
        return outcome(::mkdirat(folder, name.constData(), mode));
    }
    int lock(int fd, int operation) override
    {
        for (;;) {
            if (::flock(fd, operation) == 0)
                return 0;
            if (errno != EINTR)
                return errno;
        }
    }
    int recordLocked(int fd, bool& held) override
    {
        struct flock probe {};
        probe.l_type = F_WRLCK;
        probe.l_whence = SEEK_SET;
        probe.l_start = 0;
        probe.l_len = 0;
        if (::fcntl(fd, F_OFD_GETLK, &probe) != 0)
            return errno;
        held = probe.l_type != F_UNLCK;
        return 0;
    }
    int status(int fd, struct stat& st) override { return outcome(::fstat(fd, &st)); }
    int statusAt(int folder, const QByteArray& path, int flags, struct stat& st) override
    {
        return outcome(::fstatat(folder, path.constData(), &st, flags));
    }
    int fileSystem(int fd, FileSystemInfo& info) override
    {
        struct statfs st {};
        if (::fstatfs(fd, &st) != 0)
            return errno;
        static_assert(sizeof st.f_fsid == sizeof info.id);
        std::memcpy(&info.id, &st.f_fsid, sizeof info.id);
        info.type = static_cast<quint64>(st.f_type);
        return fileSystemUuid(fd, info);
    }
    int changeMode(int fd, mode_t mode) override { return outcome(::fchmod(fd, mode)); }
    int names(int folder, std::vector<QByteArray>& names) override
    {
        names.clear();
        const int listed = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        if (listed < 0)
            return errno;
        DIR* dir = ::fdopendir(listed);
        if (dir == nullptr) {
            const int error = errno;
            ::close(listed);
            return error;
        }
        ::rewinddir(dir);
        errno = 0;
        while (const dirent* entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
            errno = 0;
        }
        const int error = errno;
        ::closedir(dir);
        return error;
    }
    int changeOwner(int fd, uid_t owner, gid_t group) override { return outcome(::fchown(fd, owner, group)); }
    int access(int folder, const QByteArray& path, int mode) override
    {
        return outcome(::faccessat(folder, path.constData(), mode, 0));
    }
    int longestName(const QByteArray& path, long& longest) override
    {
        // -1 without a change of errno: no limit.
        errno = 0;
        longest = ::pathconf(path.constData(), _PC_NAME_MAX);
        return longest >= 0 ? 0 : errno;
    }
    int realPath(const QByteArray& path, QByteArray& resolved) override
    {
        char* const found = ::realpath(path.constData(), nullptr);
        if (found == nullptr)
            return errno;
        resolved = QByteArray(found);
        std::free(found);
        return 0;
    }
    int changeModeAt(int folder, const QByteArray& path, mode_t mode) override
    {
        return outcome(::fchmodat(folder, path.constData(), mode, 0));
    }
};

} // namespace

FileCalls* hook::g_callsInForce = nullptr;

FileCalls& systemFileCalls()
{
    static SystemFileCalls calls;
    return calls;
}

FileCalls& fileCalls()
{
    return hook::g_callsInForce != nullptr ? *hook::g_callsInForce : systemFileCalls();
}

} // namespace textio
