#include "textio/journal_settlement.h"

#include "textio/file_calls.h"
#include "textio/file_handles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio {

namespace {

using Outcome = Settlement::Outcome;

// Opens `path` with `flags`; the descriptor, or -1 (`error` why).
int openPath(int folder, const QByteArray& path, int flags, int& error)
{
    int fd = -1;
    error = fileCalls().open(folder, path, flags | O_CLOEXEC, 0, fd);
    return error == 0 ? fd : -1;
}

// Writes the old contents back over the file as a save writes, so that a
// restore that dies leaves a state the decision knows: the file lengthened
// first, the bytes from the first on, the file cut last, and flushed.
int putOldContents(int fd, const QByteArray& old, qint64 size)
{
    if (old.size() > size) {
        if (const int error = fileCalls().truncate(fd, old.size()))
            return error;
    }
    if (const int error = writeFully(fd, old, 0))
        return error;
    if (const int error = fileCalls().truncate(fd, old.size()))
        return error;
    return fileCalls().syncData(fd);
}

// Hands `s` over where a hand-over is given, before its journal is retired.
void handOverFirst(Settlement& s, const HandOver& handOver)
{
    if (!handOver)
        return;
    s.handedOver = true;
    handOver(s);
}

// Whether the file a journal is settled on is surely its own.
enum class FileIs {
    ItsOwn,    // its inode on its file system, or the file at its path there
    NotKnown,  // the file at its path, on a file system not known to be its
};

// Settles the journal `j` for the file open as `targetFd` (locked by the
// caller) whose contents are `now`: the file gets its old contents back
// when its save (or a restore) left it so, else they are kept aside. A
// file not known to be the journal's gets them back only once they are
// kept aside too: the journal goes only with its old contents verified in
// its own file or in a copy named. The outcome is handed over before the
// journal is retired.
Settlement restoreOrKeep(Settlement s, const OpenJournal& j, int targetFd, const std::optional<QByteArray>& now,
                         const HandOver& handOver, FileIs file = FileIs::ItsOwn)
{
    if (now && leftBySaveOrRestore(*now, j.record)) {
        if (file == FileIs::NotKnown) {
            s.error = keepAside(j.record, s.kept);
            if (s.error != 0) {
                s.outcome = Outcome::NotRestored;
                return s;
            }
        }
        if (j.record.state == JournalState::Saving) {
            s.error = markState(j.fd, JournalState::Restoring);
            if (s.error == 0)
                j.record.state = JournalState::Restoring;
        }
        if (s.error == 0) {
            s.error = putOldContents(targetFd, j.record.old, now->size());
            s.holds = s.error == 0 ? FileHolds::Old : FileHolds::Unknown;
        }
        if (s.error == 0) {
            s.outcome = Outcome::Restored;
            handOverFirst(s, handOver);
            retire(j.folderFd, j.name, j.fd);
            return s;
        }
        // The journal stays: the next start or save of the file finishes
        // the restore. Meanwhile the engineer has the old contents.
        s.outcome = Outcome::NotRestored;
        keepAside(j.record, s.kept);
        return s;
    }
    s.outcome = Outcome::KeptAside;
    if (keepAside(j.record, s.kept) == 0) {
        handOverFirst(s, handOver);
        retire(j.folderFd, j.name, j.fd);
    }
    return s;
}

// True when the journal open as `fd`, read as `reading`, is marked done:
// whole, or where the rest cannot be read or is wrong, with its head whole,
// its length the one the head tells, and its last byte, the state, "done".
bool markedDone(int fd, const JournalReading& reading)
{
    if (reading.kind == JournalReading::Whole)
        return reading.record.state == JournalState::Done;
    if (reading.stateAt < 0)
        return false;
    char state = 0;
    qint64 got = 0;
    return fileCalls().read(fd, &state, 1, reading.stateAt, got) == 0 && got == 1
        && state == static_cast<char>(JournalState::Done);
}

// Why a journal of the status `st` cannot be used; Unfit::None when it can.
Unfit unfitFor(const struct stat& st)
{
    if (!S_ISREG(st.st_mode))
        return Unfit::NotPlainFile;
    if (st.st_uid != ::geteuid())
        return Unfit::NotOwn;
    if ((st.st_mode & 022) != 0)
        return Unfit::WritableByOthers;
    return Unfit::None;
}

// True when a journal whose opening failed for `error` is never followed
// (no plain file, no access); ENOENT, no journal there, is not among them,
// nor a passing error.
bool neverFollowed(int openError)
{
    switch (openError) {
    case ELOOP:
    case EISDIR:
    case ENXIO:
    case ENODEV:
    case EACCES:
    case EPERM:
        return true;
    default:
        return false;
    }
}

// The file the journal open as `fd` (a plain file) names where its sealed
// head is whole; else empty. A "VTJ2" journal's head, sealed only at its
// end, names none.
QString fileOfHead(int fd)
{
    const JournalReading head = readJournal(fd, JournalPart::Head);
    if (head.kind == JournalReading::Whole && head.stateAt < 0)
        return QString();
    return head.record.target;
}

// Whether the open file `fd` still is the file at `name` in the folder
// `folderFd`, in `same` (false where no file is there); 0, or the error
// number of a look that failed, which decides nothing.
int stillAt(int fd, const QByteArray& name, int folderFd, bool& same)
{
    struct stat open {};
    struct stat named {};
    if (const int error = fileCalls().status(fd, open))
        return error;
    const int error = fileCalls().statusAt(folderFd, name, AT_SYMLINK_NOFOLLOW, named);
    if (error != 0 && error != ENOENT)
        return error;
    same = error == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
    return 0;
}

// The journal at `s.journal` cannot be used, for `unfit`: moved aside.
Settlement unusable(Settlement s, const JournalFolder& folder, Unfit unfit, int denied = 0)
{
    s.outcome = Outcome::Unusable;
    s.unfit = unfit;
    s.denied = denied;
    s.error = keepJournalAside(folder, QFileInfo(s.journal).fileName(), s.kept);
    return s;
}

// The journal, or its file, waits for a later start, for `error`.
Settlement waiting(Settlement s, Outcome outcome, int error)
{
    s.outcome = outcome;
    s.error = error;
    return s;
}

// Why the file the journal names is not at its path.
enum class Absence {
    Removed,          // gone from its folder, there on the file's own file system
    OtherFileSystem,  // its folder is on another file system: an empty mount
                      // point, another drive; out of reach
    FolderAway,       // its folder is not there, or cannot be looked at now
};

// Whether the file the journal names, not at its path, was removed or is
// out of reach.
Absence absenceOf(const JournalRecord& r)
{
    int error = 0;
    const FileCloser folder{
        openPath(AT_FDCWD, QFile::encodeName(QFileInfo(r.target).absolutePath()), O_RDONLY | O_DIRECTORY, error)};
    struct stat st {};
    FileSystemInfo fileSystem;
    if (folder.fd < 0 || fileCalls().status(folder.fd, st) != 0
        || fileCalls().fileSystem(folder.fd, fileSystem) != 0)
        return Absence::FolderAway;
    return onRecordedFileSystem(static_cast<quint64>(st.st_dev), fileSystem, r) ? Absence::Removed
                                                                              : Absence::OtherFileSystem;
}

// Whether the open file is the one the journal recorded, in `sameness`;
// 0, or the error number of a look that failed (which decides nothing).
int samenessOf(int fd, const JournalRecord& r, Sameness& sameness)
{
    struct stat st {};
    if (const int error = fileCalls().status(fd, st))
        return error;
    FileSystemInfo fileSystem;
    if (const int error = fileCalls().fileSystem(fd, fileSystem))
        return error;
    sameness = !S_ISREG(st.st_mode)
        ? Sameness::Other
        : sameAsRecorded(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino), fileSystem, r);
    return 0;
}

// What the open file of the journal's record holds now, in `now`: its
// contents, or nothing when it has a length no save or restore of it leaves
// (it was changed since), told from its size alone: a file larger than the
// journal's larger length is never read. 0, or the error number.
int contentsFor(int fd, const JournalRecord& r, std::optional<QByteArray>& now)
{
    now.reset();
    struct stat st {};
    if (const int error = fileCalls().status(fd, st))
        return error;
    if (S_ISREG(st.st_mode) && !aLengthItsSaveLeaves(st.st_size, r))
        return 0;
    QByteArray contents;
    const int error = contentsOf(fd, contents, std::max(r.old.size(), r.written.size()));
    if (error == EFBIG)
        return 0;  // grown meanwhile
    if (error == 0)
        now = std::move(contents);
    return error;
}

// True when the file the journal names, which this user may not write now,
// is another file on its file system, or holds what no save or restore of
// it left: it was changed since. A file on another file system tells
// nothing of the journal's.
bool changedSince(const JournalRecord& r)
{
    int error = 0;
    const FileCloser file{
        openPath(AT_FDCWD, QFile::encodeName(r.target), O_RDONLY | O_NOFOLLOW | O_NONBLOCK, error)};
    if (file.fd < 0)
        return false;
    Sameness sameness = Sameness::Unknown;
    if (samenessOf(file.fd, r, sameness) != 0)
        return false;
    if (sameness == Sameness::Other)
        return true;
    if (sameness == Sameness::OtherFileSystem)
        return false;
    std::optional<QByteArray> now;
    return contentsFor(file.fd, r, now) == 0 && (!now || !leftBySaveOrRestore(*now, r));
}

// Whether the journal's recorded path leads now to the file of status
// `file`, in `leads`: on one mounted file system at one moment no two files
// share an inode number, whether or not the numbers last across mounts.
// 0, or the error number of a look that failed (which tells nothing).
int atRecordedPath(const struct stat& file, const JournalRecord& r, bool& leads)
{
    leads = false;
    struct stat st {};
    const int error = fileCalls().statusAt(AT_FDCWD, QFile::encodeName(r.target), AT_SYMLINK_NOFOLLOW, st);
    if (error == ENOENT || error == ENOTDIR)
        return 0;  // nothing at the path
    if (error != 0)
        return error;
    leads = S_ISREG(st.st_mode) && st.st_dev == file.st_dev && st.st_ino == file.st_ino;
    return 0;
}

// The journal waits: its file is on a file system that is not there now.
Settlement awayOnItsFileSystem(Settlement s)
{
    return waiting(s, Outcome::OutOfReach, kNotOnItsFileSystem);
}

// The second step: what state the file of the usable journal `j` is in,
// and what to do. `fileFd`, where not -1, is the file a save is about to
// write, found to be the journal's own: it is used whatever path named it.
Settlement settleFile(Settlement s, const OpenJournal& j, int fileFd, const HandOver& handOver)
{
    int error = 0;
    Sameness sameness = Sameness::Unknown;
    if (fileFd >= 0 && (samenessOf(fileFd, j.record, sameness) != 0 || sameness != Sameness::Same))
        fileFd = -1;  // not the journal's file after all: it is found by its path
    const FileCloser opened{fileFd >= 0 ? -1
                                        : openPath(AT_FDCWD, QFile::encodeName(j.record.target),
                                                   O_RDWR | O_NOFOLLOW | O_NONBLOCK, error)};
    const int fd = fileFd >= 0 ? fileFd : opened.fd;
    if (fd < 0) {
        // A link now at its name, or the file removed from its folder: the
        // file was changed since.
        if (error == ELOOP || (error != ENOENT && changedSince(j.record)))
            return restoreOrKeep(s, j, -1, std::nullopt, handOver);
        if (error == ENOENT) {
            switch (absenceOf(j.record)) {
            case Absence::Removed:
                return restoreOrKeep(s, j, -1, std::nullopt, handOver);
            case Absence::OtherFileSystem:
                return awayOnItsFileSystem(s);
            case Absence::FolderAway:
                break;
            }
        }
        return waiting(s, Outcome::OutOfReach, error);
    }
    if (const int notLocked = lockFile(fd, LOCK_EX | LOCK_NB))
        return waiting(s, notLocked == EWOULDBLOCK ? Outcome::Busy : Outcome::OutOfReach, notLocked);
    if (const int notLooked = samenessOf(fd, j.record, sameness))
        return waiting(s, Outcome::OutOfReach, notLooked);
    if (sameness == Sameness::OtherFileSystem)
        return awayOnItsFileSystem(s);
    if (sameness == Sameness::Other)
        return restoreOrKeep(s, j, fd, std::nullopt, handOver);
    std::optional<QByteArray> now;
    if (const int notRead = contentsFor(fd, j.record, now))
        return waiting(s, Outcome::OutOfReach, notRead);
    return restoreOrKeep(s, j, fd, now, handOver, sameness == Sameness::Unknown ? FileIs::NotKnown : FileIs::ItsOwn);
}

// The journal `encoded` that could not be opened to be settled, for
// `denied` (EACCES, EPERM): why, as far as its status tells (another
// user's, others may write it), and the file its sealed head names where
// it can be read.
Settlement unopened(Settlement s, const JournalFolder& folder, const QByteArray& encoded, int denied)
{
    Unfit unfit = Unfit::NoAccess;
    int error = 0;
    const FileCloser readable{openPath(folder.fd(), encoded, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, error)};
    struct stat st {};
    if (readable.fd >= 0 ? fileCalls().status(readable.fd, st) == 0
                         : fileCalls().statusAt(folder.fd(), encoded, AT_SYMLINK_NOFOLLOW, st) == 0) {
        if (unfitFor(st) != Unfit::None)
            unfit = unfitFor(st);
        if (readable.fd >= 0 && S_ISREG(st.st_mode))
            s.target = fileOfHead(readable.fd);
    }
    return unusable(s, folder, unfit, denied);
}

} // namespace

Settlement settle(const JournalFolder& folder, const QString& name, int fileFd, const HandOver& handOver)
{
    Settlement s;
    s.journal = folder.path() + QLatin1Char('/') + name;
    const QByteArray encoded = QFile::encodeName(name);
    int error = 0;
    const FileCloser journal{openPath(folder.fd(), encoded, O_RDWR | O_NOFOLLOW | O_NONBLOCK, error)};
    if (journal.fd < 0) {
        if (error == ENOENT)
            return s;
        if (error == EACCES || error == EPERM)
            return unopened(s, folder, encoded, error);
        if (neverFollowed(error))
            return unusable(s, folder, Unfit::NotPlainFile);
        // Too many open files, a read error: a passing reason.
        return waiting(s, Outcome::JournalUnreadable, error);
    }
    struct stat st {};
    if (const int notLooked = fileCalls().status(journal.fd, st))
        return waiting(s, Outcome::JournalUnreadable, notLooked);
    if (const Unfit unfit = unfitFor(st); unfit != Unfit::None) {
        if (S_ISREG(st.st_mode))
            s.target = fileOfHead(journal.fd);
        return unusable(s, folder, unfit);
    }
    // Only a lock another holds means a running save; a lock that cannot
    // be taken for another reason is told, and the journal waits.
    const int notLocked = lockFile(journal.fd, LOCK_EX | LOCK_NB);
    if (notLocked == EWOULDBLOCK)
        return waiting(s, Outcome::Busy, 0);
    // Settled by someone else between the look and the lock.
    bool same = false;
    if (const int notLooked = stillAt(journal.fd, encoded, folder.fd(), same))
        return waiting(s, Outcome::JournalUnreadable, notLooked);
    if (!same)
        return s;
    JournalReading reading = readJournal(journal.fd);
    s.target = reading.record.target;
    // A journal marked done only goes, untold, whatever else failed (its
    // lock, a read): its save or restore finished. Where it cannot be
    // removed, a later start removes it.
    if (markedDone(journal.fd, reading)) {
        retire(folder.fd(), encoded, journal.fd);
        return Settlement{};
    }
    switch (reading.kind) {
    case JournalReading::TooLarge:
        return unusable(s, folder, Unfit::TooLarge);
    case JournalReading::Damaged:
        return unusable(s, folder, Unfit::Damaged);
    case JournalReading::Unreadable:
        return waiting(s, Outcome::JournalUnreadable, reading.error);
    case JournalReading::Whole:
        break;
    }
    if (notLocked != 0)
        return waiting(s, Outcome::JournalNotLocked, notLocked);
    return settleFile(s, OpenJournal{folder.fd(), encoded, journal.fd, reading.record}, fileFd, handOver);
}

JournalSearch journalsOfFile(const JournalFolder& folder, const QStringList& names, int fileFd)
{
    JournalSearch search;
    const auto notChecked = [&](JournalSearch::Unchecked what, const QString& path, int error) {
        search.unchecked = what;
        search.path = path;
        search.error = error;
        search.found.clear();
        return search;
    };
    if (fileFd < 0)
        return search;
    struct stat st {};
    FileSystemInfo fileSystem;
    int error = fileCalls().status(fileFd, st);
    if (error == 0)
        error = fileCalls().fileSystem(fileFd, fileSystem);
    if (error != 0)
        return notChecked(JournalSearch::Unchecked::File, QString(), error);
    if (!S_ISREG(st.st_mode))
        return search;
    for (const QString& name : names) {
        const QString path = folder.path() + QLatin1Char('/') + name;
        const FileCloser journal{
            openPath(folder.fd(), QFile::encodeName(name), O_RDONLY | O_NOFOLLOW | O_NONBLOCK, error)};
        if (journal.fd < 0) {
            // Gone meanwhile, or one never followed: not the file's.
            if (error == ENOENT || neverFollowed(error))
                continue;
            return notChecked(JournalSearch::Unchecked::Journal, path, error);
        }
        struct stat journalStatus {};
        if (const int notLooked = fileCalls().status(journal.fd, journalStatus))
            return notChecked(JournalSearch::Unchecked::Journal, path, notLooked);
        if (unfitFor(journalStatus) != Unfit::None)
            continue;
        const JournalReading head = readJournal(journal.fd, JournalPart::Head);
        if (head.kind == JournalReading::Unreadable)
            return notChecked(JournalSearch::Unchecked::Journal, path, head.error);
        if (head.kind != JournalReading::Whole)
            continue;
        // Only a file surely the recorded one is: where its file system
        // keeps no inode numbers or identity that tell, the journal is this
        // file's only when the path it names leads to this very file now,
        // and a look there that fails cannot tell.
        const Sameness sameness = sameAsRecorded(static_cast<quint64>(st.st_dev), static_cast<quint64>(st.st_ino),
                                                 fileSystem, head.record);
        if (sameness == Sameness::AtItsPath || sameness == Sameness::Unknown) {
            bool leads = false;
            if (const int notLooked = atRecordedPath(st, head.record, leads))
                return notChecked(JournalSearch::Unchecked::Journal, path, notLooked);
            if (leads)
                search.found << name;
        } else if (sameness == Sameness::Same) {
            search.found << name;
        }
    }
    return search;
}

Settlement rollBackSave(const OpenJournal& j, int targetFd, JournalOnDisk onDisk, FileHolds holds)
{
    Settlement s;
    s.target = j.record.target;
    s.onDisk = onDisk;
    s.holds = holds;
    if (onDisk != JournalOnDisk::Restores) {
        if (!sameFileAt(j.fd, j.name, j.folderFd) || markState(j.fd, JournalState::Restoring) != 0) {
            s.outcome = Outcome::NotRestored;
            keepAside(j.record, s.kept);
            return s;
        }
        j.record.state = JournalState::Restoring;
        s.onDisk = JournalOnDisk::Restores;
    }
    std::optional<QByteArray> now;
    if (const int notRead = contentsFor(targetFd, j.record, now))
        return waiting(s, Outcome::OutOfReach, notRead);
    return restoreOrKeep(s, j, targetFd, now, {});
}

} // namespace textio
