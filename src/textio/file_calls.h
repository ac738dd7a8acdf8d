// The calls the saves (the ordinary save through a file beside the
// engineer's, the in-place saves and their journals) make on files and
// folders, behind one seam: the program's are the system's own; a test puts
// a simulated disk in their place (one that keeps what is flushed apart from
// what is only written, and can lose the latter as a power cut does), or
// one that fails a chosen call (textio/testing/, built with the tests
// alone).
//
// One convention for every call: it returns 0, or the error number (an
// errno value) of its failure; what it gives back goes into its last
// arguments. Paths are bytes as the file system stores them; `folder` is a
// folder open as a descriptor, or AT_FDCWD for the working folder (an
// absolute path ignores it).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace textio {

// What the system tells of the file system a file is on (statfs, and the
// file system's own UUID where it gives one).
struct FileSystemInfo {
    quint64 id = 0;    // f_fsid: 0 where the system gives none
    quint64 type = 0;  // f_type: the kind of file system (its magic number)
    // The file system's UUID (FS_IOC_GETFSUUID from Linux 6.5; before, or
    // where the kernel keeps none, the name of udev's /dev/disk/by-uuid link
    // to its block device), its first `uuidLength` bytes; 0: none given. The
    // same whatever device or place the drive comes back under.
    quint8 uuidLength = 0;
    std::array<quint8, 16> uuid{};

    QByteArrayView uuidBytes() const { return {reinterpret_cast<const char*>(uuid.data()), uuidLength}; }
};

class FileCalls {
public:
    virtual ~FileCalls() = default;

    // openat(2): `fd` the new descriptor. O_TMPFILE makes an unnamed file.
    virtual int open(int folder, const QByteArray& path, int flags, mode_t mode, int& fd) = 0;
    virtual int close(int fd) = 0;
    // pread(2) and pwrite(2), one call each: `done` the bytes moved (0 at
    // the end of the file, for a read).
    virtual int read(int fd, char* to, qint64 size, qint64 offset, qint64& done) = 0;
    virtual int write(int fd, const char* from, qint64 size, qint64 offset, qint64& done) = 0;
    // fsync(2) (a file, or a folder's names) and fdatasync(2).
    virtual int sync(int fd) = 0;
    virtual int syncData(int fd) = 0;
    virtual int truncate(int fd, qint64 size) = 0;
    // Gives the open unnamed file `fd` the name `name` in `folder`
    // (linkat(2) of the open file; EEXIST: the name is taken).
    virtual int linkOpen(int fd, int folder, const QByteArray& name) = 0;
    // linkat(2) without following a link; renameat2(2), `noReplace`:
    // RENAME_NOREPLACE (EEXIST: the name is taken); unlinkat(2), `flags`
    // AT_REMOVEDIR for a folder.
    virtual int link(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to) = 0;
    virtual int rename(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
                       bool noReplace) = 0;
    virtual int unlink(int folder, const QByteArray& name, int flags) = 0;
    // mkdirat(2).
    virtual int makeFolder(int folder, const QByteArray& name, mode_t mode) = 0;
    // flock(2) (EWOULDBLOCK: another holds it; ENOLCK: the file system takes
    // no lock).
    virtual int lock(int fd, int operation) = 0;
    // Whether a POSIX record lock (fcntl or lockf, of any process, this one
    // included) stands anywhere in the open file: an F_OFD_GETLK probe.
    virtual int recordLocked(int fd, bool& held) = 0;
    // fstat(2), fstatat(2) (`flags` AT_SYMLINK_NOFOLLOW), fstatfs(2) with
    // the file system's UUID (none where the system gives none).
    virtual int status(int fd, struct stat& st) = 0;
    virtual int statusAt(int folder, const QByteArray& path, int flags, struct stat& st) = 0;
    virtual int fileSystem(int fd, FileSystemInfo& info) = 0;
    // fchmod(2).
    virtual int changeMode(int fd, mode_t mode) = 0;
    // The names in the open folder (readdir(3), "." and ".." left out).
    virtual int names(int folder, std::vector<QByteArray>& names) = 0;
    // fchown(2).
    virtual int changeOwner(int fd, uid_t owner, gid_t group) = 0;
    // faccessat(2): 0 where the running user may use the file as `mode`
    // (R_OK, W_OK, X_OK, F_OK) says.
    virtual int access(int folder, const QByteArray& path, int mode) = 0;
    // pathconf(2) of _PC_NAME_MAX: the longest name, in bytes, the folder at
    // `path` takes (-1 where the system sets no limit).
    virtual int longestName(const QByteArray& path, long& longest) = 0;
    // realpath(3): the absolute path of what `path` names, through every
    // link and without "." or "..".
    virtual int realPath(const QByteArray& path, QByteArray& resolved) = 0;
    // fchmodat(2), a link followed.
    virtual int changeModeAt(int folder, const QByteArray& path, mode_t mode) = 0;
};

// The calls in force: the system's, unless a test put others in their place
// (textio/testing/scoped_file_calls.h, built with the tests alone).
FileCalls& fileCalls();

// The system's own calls.
FileCalls& systemFileCalls();

} // namespace textio
