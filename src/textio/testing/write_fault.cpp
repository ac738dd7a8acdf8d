// The faults of write_fault.h as file calls over those in force: the disk's
// room and the device's error on the writes of an engineer's file, a file
// system without locks or unnamed files, a program killed part-way.
#include "textio/testing/write_fault.h"

#include "textio/file_calls.h"
#include "textio/journal_files.h"
#include "textio/testing/forwarding_file_calls.h"
#include "textio/testing/scoped_file_calls.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <set>

#include <fcntl.h>

namespace textio {

namespace {

// True when `path` names one of the program's own records: a journal, a
// copy of old contents, a part of either.
bool programsRecord(const QByteArray& path)
{
    const QString name = QFileInfo(QFile::decodeName(path)).fileName();
    return name.endsWith(journalEnd()) || name.endsWith(partEnd()) || name.endsWith(copyEnd());
}

// Once the program is killed, no call reaches the files any more: each
// fails as an input/output error and changes nothing, as a killed program
// changes nothing more. Its open files are closed, as the system closes a
// killed program's files (and lets go of their locks).
class FaultyCalls final : public ForwardingFileCalls {
public:
    FaultyCalls(FileCalls& base, WriteFault fault, qint64 afterBytes)
        : ForwardingFileCalls(base)
        , fault_(fault)
        , afterBytes_(afterBytes)
    {
    }
    bool killed() const { return killed_; }

    int open(int folder, const QByteArray& path, int flags, mode_t mode, int& fd) override
    {
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        if (!killed_ && fault_ == WriteFault::NoUnnamedFiles && unnamed)
            return EOPNOTSUPP;
        const int error = ForwardingFileCalls::open(folder, path, flags, mode, fd);
        if (error == 0 && !unnamed && (flags & O_ACCMODE) != O_RDONLY && !programsRecord(path))
            engineersFiles_.insert(fd);
        return error;
    }
    int close(int fd) override
    {
        engineersFiles_.erase(fd);
        return ForwardingFileCalls::close(fd);
    }
    int write(int fd, const char* from, qint64 size, qint64 offset, qint64& done) override
    {
        // A disk with room for the bytes takes them; a program killed once
        // it has written them dies before it goes on.
        const bool reached = !killed_ && engineersFiles_.contains(fd)
            && (fault_ == WriteFault::ProgramKilled ? offset + size >= afterBytes_
                                                    : offset + size > afterBytes_);
        if (!reached || fault_ == WriteFault::NoLocks || fault_ == WriteFault::NoUnnamedFiles)
            return ForwardingFileCalls::write(fd, from, size, offset, done);
        // The disk takes the bytes up to the fault, then fails; a killed
        // program reaches no file after them.
        const qint64 room = std::max<qint64>(0, afterBytes_ - offset);
        done = 0;
        if (room > 0) {
            if (const int error = ForwardingFileCalls::write(fd, from, room, offset, done); error != 0 || done < room)
                return error;  // a short write: the rest comes with the next
        }
        if (fault_ == WriteFault::ProgramKilled)
            killed_ = true;
        return fault_ == WriteFault::NoSpace ? ENOSPC : EIO;
    }
    int lock(int fd, int operation) override
    {
        if (!killed_ && fault_ == WriteFault::NoLocks)
            return ENOLCK;
        return ForwardingFileCalls::lock(fd, operation);
    }
    int recordLocked(int fd, bool& held) override
    {
        if (!killed_ && fault_ == WriteFault::NoLocks)
            return ENOLCK;
        return ForwardingFileCalls::recordLocked(fd, held);
    }

private:
    int refusal() const override { return killed_ ? EIO : 0; }

    const WriteFault fault_;
    const qint64 afterBytes_;
    bool killed_ = false;
    std::set<int> engineersFiles_;  // open for writing under a name not the program's records'
};

} // namespace

struct ScopedWriteFault::InForce {
    InForce(WriteFault fault, qint64 afterBytes)
        : calls(fileCalls(), fault, afterBytes)
        , inForce(calls)
    {
    }
    FaultyCalls calls;
    ScopedFileCalls inForce;
};

ScopedWriteFault::ScopedWriteFault(WriteFault fault, qint64 afterBytes)
    : inForce_(std::make_unique<InForce>(fault, afterBytes))
{
}

ScopedWriteFault::~ScopedWriteFault() = default;

bool ScopedWriteFault::killed() const
{
    return inForce_->calls.killed();
}

} // namespace textio
