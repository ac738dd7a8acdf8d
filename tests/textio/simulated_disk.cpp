/*
 * An in-memory file system that answers the same file calls as the real one, so the save code can
 * be run against it and then interrupted. Folders, files and links are inodes kept in a map by
 * number, and descriptors are kept in another map. Every call goes through State::call, which
 * numbers and logs it, applies any injected error, and can take a power-cut image after a chosen
 * call. Each file keeps its contents as written, its contents as flushed, and the changes between
 * them. Each folder does the same for its names, so a cut can keep only flushed data, everything,
 * or a random part. The set-up methods (makeFolders, writeFile, move and so on) skip the call log
 * and store their changes as already flushed.
 */
#include "simulated_disk.h"

#include <QByteArrayList>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio::testing {

namespace {

using Ino = quint64;

// kNone marks "no inode", kRoot is the root folder's number, and new inodes are numbered from
// kRoot + 1.
constexpr Ino kNone = 0;
constexpr Ino kRoot = 2;
// Descriptors start at 1000 and only count up, so a closed number is never handed out again.
constexpr int kFirstFd = 1000;
// Links followed in one lookup before ELOOP, as Linux allows.
constexpr int kMaxLinks = 40;

enum class Type { File, Folder, Link };

// One write or cut of a file, kept until the file is flushed.
struct FileChange {
    // A Write puts `bytes` at `offset`; a Cut sets the length to `offset`.
    enum class Kind { Write, Cut };
    Kind kind = Kind::Write;
    qint64 offset = 0;  // a cut: the new length
    QByteArray bytes;
};

// The names one call changed in one folder (kNone: the name removed); a
// power cut keeps or loses them together.
using NameChange = std::vector<std::pair<QByteArray, Ino>>;

// One file, folder or link, stored in State::inodes under `ino`; names in folders refer to it by
// that number.
struct Inode {
    Ino ino = kNone;
    // The number stat tells where a test renumbered it (kNone: `ino`).
    Ino shown = kNone;
    Type type = Type::File;
    mode_t permissions = 0;
    uid_t owner = 0;
    // The file system it belongs to, a key of State::fileSystems; link, linkOpen and rename refuse
    // with EXDEV across devices.
    dev_t device = 0;
    // A file: the contents as written, as flushed, and the changes between.
    // A link: its target (in `written` alone).
    QByteArray written;
    // What a FlushedOnly power cut keeps of the contents.
    QByteArray flushed;
    // Kept in call order; a Scrambled cut replays a prefix of this list over `flushed`.
    std::vector<FileChange> unflushed;
    // A folder: its names now, as flushed, and the changes between; the
    // folder it is in.
    std::map<QByteArray, Ino> names;
    // The names a FlushedOnly cut keeps.
    std::map<QByteArray, Ino> flushedNames;
    // Each entry is one call's whole NameChange, so a Scrambled cut keeps or drops it as a unit.
    std::vector<NameChange> unflushedNames;
    // Set whenever a folder is given a name; the root is its own parent, so ".." at the root stays
    // at the root.
    Ino parent = kNone;
    // Made by O_TMPFILE (without O_EXCL): linkOpen may give it a name.
    bool linkable = false;
};

enum class LockHeld { None, Shared, Exclusive };

// An open file description: one for each successful open.
struct Description {
    // The inode this descriptor reaches, even after its last name is removed.
    Ino ino = kNone;
    // `flags & O_ACCMODE` from the open; read, write and truncate check it.
    int access = O_RDONLY;
    // Held by the description, not the inode; lock compares it with the locks of every other open
    // description on the same inode.
    LockHeld lock = LockHeld::None;
};

// Whether a name change waits for the folder's flush or is flushed at once
// (the tests' own set-up).
enum class Durability { Unflushed, Flushed };

// What a lookup of a path found: the folder holding the last name and the
// name, and what stands under it (kNone: nothing).
struct Lookup {
    // `folder` holds `name`; `found` kNone means the folder stands but the name is free, which
    // create calls need.
    Ino folder = kNone;
    QByteArray name;
    Ino found = kNone;
};

// Whether a lookup follows a link at the last name.
enum class Follow { Last, NotLast };

// A Cut truncates or pads with zero bytes. A Write pads any gap with zeros and then copies. For
// example, data "abc" with "XY" written at offset 5 gives end 7, so four zeros are appended and
// the copy lands at 5 and 6: "abc\0\0XY".
void apply(QByteArray& data, const FileChange& change)
{
    if (change.kind == FileChange::Kind::Cut) {
        if (change.offset < data.size())
            data.truncate(change.offset);
        else
            data.append(QByteArray(change.offset - data.size(), '\0'));
        return;
    }
    const qint64 end = change.offset + change.bytes.size();
    if (end > data.size())
        data.append(QByteArray(end - data.size(), '\0'));
    std::memcpy(data.data() + change.offset, change.bytes.constData(),
                static_cast<std::size_t>(change.bytes.size()));
}

// Empty parts from leading, doubled or trailing slashes are dropped, so "//a///b/" gives ["a",
// "b"]. "." and ".." are kept for walk to resolve.
QList<QByteArray> components(const QByteArray& path)
{
    QList<QByteArray> parts = path.split('/');
    parts.removeAll(QByteArray());
    return parts;
}

// What a flush makes durable: a file's contents and length, and a folder's
// names too for a full one (fsync; fdatasync leaves the names).
enum class Flush { Data, DataAndNames };

// Pending file changes are always dropped. Pending name changes are dropped only for a full flush,
// so fdatasync on a folder leaves its new names at risk.
void flush(Inode& inode, Flush what)
{
    inode.flushed = inode.written;
    inode.unflushed.clear();
    if (what == Flush::DataAndNames) {
        inode.flushedNames = inode.names;
        inode.unflushedNames.clear();
    }
}

// Set-up misuse throws; only the file calls report errno values.
void fail(const char* what, const QByteArray& path)
{
    throw std::runtime_error(std::string("simulated disk: ") + what + ": " + path.toStdString());
}

} // namespace

// All the disk's state sits behind one pointer, so a moved SimulatedDisk moves the whole disk, and
// a power cut builds a new State.
struct SimulatedDisk::State {
    std::map<Ino, Inode> inodes;
    Ino nextIno = kRoot + 1;
    std::map<dev_t, FileSystemInfo> fileSystems;
    std::map<int, std::shared_ptr<Description>> open;
    int nextFd = kFirstFd;
    // The user for every permission check and the owner of new inodes; runAs changes it.
    uid_t user = ::geteuid();

    // Counts every call, including failed ones and calls after a cut, so log numbers, failCall
    // numbers and cutAfterCall numbers agree.
    int count = 0;
    std::map<CallKind, int> kindCounts;
    std::vector<SimulatedCall> log;
    // When the call numbered `cutAfter` ends, `image` is taken and `cut` is set; from then on
    // every call returns EIO without running.
    std::optional<int> cutAfter;
    PowerCut cutMode;
    bool cut = false;
    std::unique_ptr<SimulatedDisk> image;
    // Call number to error; that call fails without running its body.
    std::map<int, int> failAt;
    // Every call of `kind`, from its `fromNth` (counting from 1) onward, fails with `error`; the
    // first matching entry wins.
    struct KindFault {
        CallKind kind;
        int fromNth;
        int error;
    };
    std::vector<KindFault> kindFaults;

    // ---------------------------------------------------------- calls

    int call(CallKind kind, int fd, const QByteArray& path, const std::function<int()>& body)
    {
        // Counted before any fault is chosen, so a faulted call still uses up its number.
        ++count;
        const int nth = ++kindCounts[kind];
        int result = 0;
        // Precedence: a past cut, then a numbered fault, then a fault by kind, and only then the
        // real body.
        if (cut) {
            result = EIO;
        } else if (const auto at = failAt.find(count); at != failAt.end()) {
            result = at->second;
        } else if (const auto fault = std::find_if(kindFaults.begin(), kindFaults.end(),
                                                   [&](const KindFault& f) {
                                                       return f.kind == kind && nth >= f.fromNth;
                                                   });
                   fault != kindFaults.end()) {
            result = fault->error;
        } else {
            result = body();
        }
        // Logged with the descriptor known before the call; open overwrites the entry's fd
        // afterwards with the one it made.
        log.push_back({count, kind, fd, path, result});
        // The check comes after the call ran, so the image holds call n's effects. The image is a
        // separate copy that later calls do not touch.
        if (!cut && cutAfter && count == *cutAfter) {
            image.reset(new SimulatedDisk(afterCut(cutMode)));
            cut = true;
        }
        return result;
    }

    // A call on an open descriptor: EBADF where `fd` is none.
    int callOn(CallKind kind, int fd, const std::function<int(Description&, Inode&)>& body,
               const QByteArray& path = {})
    {
        // The descriptor is looked up inside the body, so an injected fault takes precedence over
        // EBADF.
        return call(kind, fd, path, [&] {
            Description* description = described(fd);
            return description == nullptr ? EBADF : body(*description, node(description->ino));
        });
    }

    // A call on a name: the lookup's error, or what the body answers.
    int callAt(CallKind kind, int folder, const QByteArray& path, Follow follow,
               const std::function<int(const Lookup&)>& body)
    {
        // AT_FDCWD is logged as -1, which SimulatedCall::text leaves out.
        return call(kind, folder == AT_FDCWD ? -1 : folder, path, [&] {
            Lookup at;
            if (const int error = lookup(folder, path, follow, at))
                return error;
            return body(at);
        });
    }

    // ---------------------------------------------------------- inodes

    Inode& node(Ino ino) { return inodes.at(ino); }
    // at() throws for an unknown number rather than making an empty inode.
    const Inode& node(Ino ino) const { return inodes.at(ino); }

    // Gives the inode the current user as owner and its permission bits only, with no name; the
    // caller names it, except for O_TMPFILE files, which stay unnamed.
    Inode& make(Type type, mode_t permissions, dev_t device)
    {
        Inode& made = inodes[nextIno];
        made.ino = nextIno++;
        made.type = type;
        made.permissions = permissions & 07777;
        made.owner = user;
        made.device = device;
        return made;
    }

    // Whether the running user may read (4), write (2) or search (1).
    bool allowed(const Inode& inode, unsigned want) const
    {
        // Root passes every check, including search of a folder with no x bits.
        if (user == 0)
            return true;
        // The owner is checked against the owner bits and everyone else against the other bits;
        // the group bits are never read. For 0640: the owner gets (0640>>6)&7 = 6, so read and
        // write but not search; anyone else gets 0.
        const unsigned bits = inode.owner == user ? (inode.permissions >> 6) & 7u : inode.permissions & 7u;
        // Every wanted bit must be present: 3 asks for both write and search.
        return (bits & want) == want;
    }

    // A folder counts 2 plus one for each subfolder. Any other inode counts the names that point
    // to it in every folder, so an unlinked or O_TMPFILE file counts 0.
    nlink_t links(const Inode& inode) const
    {
        nlink_t found = 0;
        if (inode.type == Type::Folder) {
            found = 2;
            for (const auto& [name, ino] : inode.names)
                if (node(ino).type == Type::Folder)
                    ++found;
            return found;
        }
        for (const auto& [ino, folder] : inodes)
            for (const auto& [name, named] : folder.names)
                if (named == inode.ino)
                    ++found;
        return found;
    }

    // Applies the pairs in order, kNone meaning removal. Flushed changes go straight into
    // flushedNames and leave nothing pending; Unflushed changes are recorded as one entry so a cut
    // treats them together.
    void setNames(Ino folder, const NameChange& change, Durability durability)
    {
        Inode& inode = node(folder);
        for (const auto& [name, ino] : change) {
            if (ino == kNone)
                inode.names.erase(name);
            else
                inode.names[name] = ino;
            if (durability == Durability::Flushed) {
                if (ino == kNone)
                    inode.flushedNames.erase(name);
                else
                    inode.flushedNames[name] = ino;
            }
            // A folder's parent follows its newest name.
            if (ino != kNone && node(ino).type == Type::Folder)
                node(ino).parent = folder;
        }
        if (durability == Durability::Unflushed)
            inode.unflushedNames.push_back(change);
    }

    // The change shows at once in `written`, so reads see it, and is kept pending until a flush or
    // a cut.
    void change(Inode& file, FileChange fileChange)
    {
        apply(file.written, fileChange);
        file.unflushed.push_back(std::move(fileChange));
    }

    // ---------------------------------------------------------- lookups

    Description* described(int fd)
    {
        const auto at = open.find(fd);
        return at == open.end() ? nullptr : at->second.get();
    }

    // The folder a relative path starts from.
    int start(int folder, const QByteArray& path, Ino& from)
    {
        if (path.startsWith('/') || folder == AT_FDCWD) {
            from = kRoot;
            return 0;
        }
        const Description* description = described(folder);
        if (description == nullptr)
            return EBADF;
        if (node(description->ino).type != Type::Folder)
            return ENOTDIR;
        from = description->ino;
        return 0;
    }

    // An empty path is ENOENT. A path of only slashes finds the start folder as ".". A missing
    // last name is not an error: `found` is kNone.
    int walk(Ino from, const QByteArray& path, Follow follow, int depth, Lookup& out)
    {
        if (path.isEmpty())
            return ENOENT;
        Ino current = path.startsWith('/') ? kRoot : from;
        const QList<QByteArray> parts = components(path);
        if (parts.isEmpty()) {
            out = {current, QByteArrayLiteral("."), current};
            return 0;
        }
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const Inode& folder = node(current);
            if (folder.type != Type::Folder)
                return ENOTDIR;
            // Every folder passed through needs search permission for the current user.
            if (!allowed(folder, 1))
                return EACCES;
            const QByteArray& part = parts[i];
            Ino next = kNone;
            if (part == ".")
                next = current;
            else if (part == "..")
                next = folder.parent;
            else if (const auto at = folder.names.find(part); at != folder.names.end())
                next = at->second;
            const bool last = i + 1 == parts.size();
            // A link is followed when it is not the last name, when the caller asks to follow the
            // last name, or when the path ends in '/'.
            if (next != kNone && node(next).type == Type::Link
                && (!last || follow == Follow::Last || path.endsWith('/'))) {
                // Each nested link adds one to `depth`; at 40 the lookup stops with ELOOP.
                if (depth >= kMaxLinks)
                    return ELOOP;
                Lookup target;
                // The target is walked from the link's own folder, so a relative target is
                // relative to where the link stands.
                if (const int error = walk(current, node(next).written, Follow::Last, depth + 1, target))
                    return error;
                // For a followed last link, the answer is the target's folder and name, so a
                // create through a link happens at the target's place.
                if (last) {
                    out = target;
                    return 0;
                }
                next = target.found;
            }
            if (last) {
                out = {current, part, next};
                return 0;
            }
            // A missing name in the middle of the path is ENOENT.
            if (next == kNone)
                return ENOENT;
            current = next;
        }
        return 0;
    }

    int lookup(int folder, const QByteArray& path, Follow follow, Lookup& out)
    {
        Ino from = kNone;
        if (const int error = start(folder, path, from))
            return error;
        return walk(from, path, follow, 0, out);
    }

    // The two names of a link or a rename, neither followed: the first
    // must stand.
    int lookupBoth(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
                   Lookup& source, Lookup& target)
    {
        if (const int error = lookup(fromFolder, from, Follow::NotLast, source))
            return error;
        if (source.found == kNone)
            return ENOENT;
        return lookup(toFolder, to, Follow::NotLast, target);
    }

    // A name may be made or removed in the folder.
    int mayChange(Ino folder, const QByteArray& name) const
    {
        if (node(folder).type != Type::Folder)
            return ENOTDIR;
        if (name == "." || name == "..")
            return EEXIST;
        return allowed(node(folder), 3) ? 0 : EACCES;
    }

    // Climbs parents from `inner`, stopping after the root. Rename uses it to refuse moving /a
    // into /a/b: b's parent chain reaches a, so the answer is EINVAL.
    bool isBelow(Ino inner, Ino outer) const
    {
        for (Ino at = inner; at != kNone; at = at == kRoot ? kNone : node(at).parent)
            if (at == outer)
                return true;
        return false;
    }

    void fill(const Inode& inode, struct stat& st) const
    {
        // Zeroed first; the group is always the process's effective group, and a renumbered inode
        // shows its `shown` number.
        st = {};
        st.st_dev = inode.device;
        st.st_ino = inode.shown != kNone ? inode.shown : inode.ino;
        const mode_t type = inode.type == Type::Folder ? S_IFDIR : inode.type == Type::Link ? S_IFLNK : S_IFREG;
        st.st_mode = type | inode.permissions;
        st.st_uid = inode.owner;
        st.st_gid = ::getegid();
        st.st_nlink = links(inode);
        // A folder always reports 4096 bytes. A link reports the length of its target.
        st.st_size = inode.type == Type::Folder ? 4096 : inode.written.size();
        st.st_blksize = 4096;
        // Counted in 512-byte units, rounded up: 1000 bytes gives 2 blocks.
        st.st_blocks = (st.st_size + 511) / 512;
    }

    // The absolute path of the folder `ino`, through the names that reach
    // it ("/" for the root).
    QByteArray pathOf(Ino ino) const
    {
        // Built from the inode up: each step finds the name the parent uses for it. A folder whose
        // parent no longer names it gives an empty result.
        QByteArray path;
        for (Ino at = ino; at != kRoot; at = node(at).parent) {
            const Inode& parent = node(node(at).parent);
            const auto named = std::find_if(parent.names.begin(), parent.names.end(),
                                            [&](const auto& entry) { return entry.second == at; });
            if (named == parent.names.end())
                return {};
            path.prepend('/' + named->first);
        }
        return path.isEmpty() ? QByteArrayLiteral("/") : path;
    }

    // ---------------------------------------------------------- power cuts

    std::unique_ptr<State> afterCut(PowerCut mode) const
    {
        // Only the inodes, numbering, file systems and user carry over. Descriptors, locks, the
        // log, counts, faults and any planned cut do not, so the new disk starts fresh.
        auto after = std::make_unique<State>();
        after->inodes = inodes;
        after->nextIno = nextIno;
        after->fileSystems = fileSystems;
        after->user = user;
        // The same seed gives the same choice of kept changes.
        std::mt19937_64 random(mode.seed);
        for (auto& [ino, inode] : after->inodes) {
            switch (mode.keep) {
            case PowerCut::Keep::FlushedOnly:
                inode.written = inode.flushed;
                inode.names = inode.flushedNames;
                break;
            case PowerCut::Keep::All:
                break;
            case PowerCut::Keep::Scrambled: {
                // Keeps a random prefix of the pending file changes, anywhere from none to all:
                // with three pending, 0 to 3 of them are replayed.
                const std::size_t kept = random() % (inode.unflushed.size() + 1);
                inode.written = inode.flushed;
                for (std::size_t i = 0; i < kept; ++i)
                    apply(inode.written, inode.unflushed[i]);
                inode.names = inode.flushedNames;
                // Each pending name change is kept or lost independently, each with an even
                // chance, and the kept ones are applied in order.
                for (const NameChange& change : inode.unflushedNames)
                    if (random() % 2 == 0)
                        for (const auto& [name, named] : change) {
                            if (named == kNone)
                                inode.names.erase(name);
                            else
                                inode.names[name] = named;
                        }
                break;
            }
            }
            if (inode.type != Type::Link)
                inode.flushed = inode.written;
            // What the cut kept becomes flushed state with nothing pending, and no unnamed
            // O_TMPFILE file can be named afterwards.
            inode.flushedNames = inode.names;
            inode.unflushed.clear();
            inode.unflushedNames.clear();
            inode.linkable = false;
        }
        // What no name reaches from the root is gone; a folder is in the
        // first folder found naming it.
        std::set<Ino> reached{kRoot};
        // A depth-first walk from the root over the kept names.
        std::vector<Ino> folders{kRoot};
        while (!folders.empty()) {
            const Ino folder = folders.back();
            folders.pop_back();
            for (const auto& [name, ino] : after->node(folder).names) {
                // An inode reached through a second name is handled once, so a folder's parent is
                // the first folder found naming it.
                if (!reached.insert(ino).second)
                    continue;
                Inode& inode = after->node(ino);
                if (inode.type == Type::Folder) {
                    inode.parent = folder;
                    folders.push_back(ino);
                }
            }
        }
        // Files whose names were all lost, unlinked files and unnamed O_TMPFILE files are gone
        // after the cut.
        std::erase_if(after->inodes, [&](const auto& entry) { return !reached.contains(entry.first); });
        return after;
    }

    // ---------------------------------------------------------- set-up

    Ino find(const QByteArray& path, Follow follow)
    {
        // Any lookup error reads as "absent". Set-up lookups still check permissions as the
        // current user.
        Lookup found;
        if (lookup(AT_FDCWD, path, follow, found) != 0)
            return kNone;
        return found.found;
    }

    Ino findOrFail(const QByteArray& path)
    {
        // Follows a link at the last name, so set-up on a link acts on its target.
        const Ino ino = find(path, Follow::Last);
        if (ino == kNone)
            fail("no such name", path);
        return ino;
    }

    // The folder to make `path` in, and the name.
    Lookup place(const QByteArray& path)
    {
        // The last name is not followed. The name may already be taken; the caller decides what
        // that means.
        Lookup found;
        if (lookup(AT_FDCWD, path, Follow::NotLast, found) != 0 || node(found.folder).type != Type::Folder)
            fail("no folder for", path);
        return found;
    }

    Inode& makeNamed(const QByteArray& path, Type type, mode_t permissions)
    {
        // The new name is flushed at once, so any power cut keeps it.
        const Lookup at = place(path);
        if (at.found != kNone)
            fail("name taken", path);
        Inode& made = make(type, permissions, node(at.folder).device);
        setNames(at.folder, {{at.name, made.ino}}, Durability::Flushed);
        return made;
    }
};

// ---------------------------------------------------------------- text

QString callKindName(CallKind kind)
{
    // Indexed by the CallKind value, so this list must stay in the enum's order.
    static const char* const names[] = {
        "open", "close", "read", "write", "sync", "syncData", "truncate", "linkOpen", "link", "rename",
        "unlink", "makeFolder", "lock", "recordLocked", "status", "statusAt", "fileSystem",
        "changeMode", "names", "changeOwner", "access", "longestName", "realPath",
        "changeModeAt",
    };
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

// For example, a failed unlink of "/x" as call 5 on AT_FDCWD reads "5 unlink /x: ENOENT". A
// success ends in ": 0", and an error with no known name ends in "?".
QString SimulatedCall::text() const
{
    QString line = QStringLiteral("%1 %2").arg(number).arg(callKindName(kind));
    if (fd != -1)
        line += QStringLiteral(" fd %1").arg(fd);
    if (!path.isEmpty())
        line += QLatin1Char(' ') + QString::fromUtf8(path);
    const char* error = result == 0 ? "0" : ::strerrorname_np(result);
    return line + QStringLiteral(": ") + QString::fromLatin1(error != nullptr ? error : "?");
}

// ---------------------------------------------------------------- the disk

SimulatedDisk::SimulatedDisk(dev_t device, FileSystemInfo fileSystem)
    : state_(std::make_unique<State>())
{
    // The root is inode 2, mode 0755, owned by the starting user and its own parent; its device is
    // registered with `fileSystem`.
    Inode& root = state_->inodes[kRoot];
    root.ino = kRoot;
    root.type = Type::Folder;
    root.permissions = 0755;
    root.owner = state_->user;
    root.device = device;
    root.parent = kRoot;
    state_->fileSystems[device] = fileSystem;
}

// Used by afterCut to wrap a copied State as a new disk.
SimulatedDisk::SimulatedDisk(std::unique_ptr<State> state)
    : state_(std::move(state))
{
}

SimulatedDisk::~SimulatedDisk() = default;
SimulatedDisk::SimulatedDisk(SimulatedDisk&&) noexcept = default;
SimulatedDisk& SimulatedDisk::operator=(SimulatedDisk&&) noexcept = default;

int SimulatedDisk::open(int folder, const QByteArray& path, int flags, mode_t mode, int& fd)
{
    // Stays -1 unless the open succeeds.
    fd = -1;
    State& s = *state_;
    const int result = s.call(CallKind::Open, folder == AT_FDCWD ? -1 : folder, path, [&] {
        const int access = flags & O_ACCMODE;
        const bool writes = access == O_WRONLY || access == O_RDWR;
        Ino ino = kNone;
        // Compared against the whole O_TMPFILE mask because on Linux it includes the O_DIRECTORY
        // bit. The path must name a folder that is writable and searchable, opened for writing.
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            Lookup at;
            if (const int error = s.lookup(folder, path, Follow::Last, at))
                return error;
            if (at.found == kNone)
                return ENOENT;
            if (s.node(at.found).type != Type::Folder)
                return ENOTDIR;
            if (!writes)
                return EINVAL;
            if (!s.allowed(s.node(at.found), 3))
                return EACCES;
            Inode& made = s.make(Type::File, mode, s.node(at.found).device);
            // O_EXCL makes the file impossible to name later; without it, linkOpen may give it a
            // name.
            made.linkable = (flags & O_EXCL) == 0;
            ino = made.ino;
        } else {
            // O_CREAT with O_EXCL never follows the last name, so a link standing there gives
            // EEXIST rather than creating its target.
            const bool exclusive = (flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL);
            Lookup at;
            const Follow follow = (flags & O_NOFOLLOW) != 0 || exclusive ? Follow::NotLast : Follow::Last;
            if (const int error = s.lookup(folder, path, follow, at))
                return error;
            if (at.found == kNone) {
                if ((flags & O_CREAT) == 0)
                    return ENOENT;
                // The new name is pending, so a cut before the folder is synced can lose the file.
                if (const int error = s.mayChange(at.folder, at.name))
                    return error;
                Inode& made = s.make(Type::File, mode, s.node(at.folder).device);
                s.setNames(at.folder, {{at.name, made.ino}}, Durability::Unflushed);
                ino = made.ino;
            } else {
                Inode& found = s.node(at.found);
                if (exclusive)
                    return EEXIST;
                // Reached only when the last name was not followed (O_NOFOLLOW or exclusive), as
                // with the real ELOOP.
                if (found.type == Type::Link)
                    return ELOOP;
                if ((flags & O_DIRECTORY) != 0 && found.type != Type::Folder)
                    return ENOTDIR;
                if (found.type == Type::Folder && (writes || (flags & O_CREAT) != 0))
                    return EISDIR;
                // Write-only skips the read check; O_RDWR needs both read and write.
                if ((access != O_WRONLY && !s.allowed(found, 4)) || (writes && !s.allowed(found, 2)))
                    return EACCES;
                // Truncation is a pending Cut to 0, so a FlushedOnly cut brings back the old
                // contents.
                if ((flags & O_TRUNC) != 0 && writes && found.type == Type::File)
                    s.change(found, {FileChange::Kind::Cut, 0, {}});
                ino = found.ino;
            }
        }
        fd = s.nextFd++;
        s.open[fd] = std::make_shared<Description>(Description{ino, access, LockHeld::None});
        return 0;
    });
    // The entry just logged is this open's, and it gets the new descriptor in place of the folder
    // number.
    if (result == 0)
        s.log.back().fd = fd;
    return result;
}

int SimulatedDisk::close(int fd)
{
    State& s = *state_;
    // A second close of the same number is EBADF. The description's lock goes with it.
    return s.call(CallKind::Close, fd, {}, [&] { return s.open.erase(fd) == 1 ? 0 : EBADF; });
}

int SimulatedDisk::read(int fd, char* to, qint64 size, qint64 offset, qint64& done)
{
    done = 0;
    // Reads the written contents, unflushed changes included. Reading at or past the end succeeds
    // with done 0; a 10-byte file read at offset 8 for 5 bytes gives done 2.
    return state_->callOn(CallKind::Read, fd, [&](const Description& description, const Inode& file) {
        if (description.access == O_WRONLY)
            return EBADF;
        if (file.type == Type::Folder)
            return EISDIR;
        if (offset < 0 || size < 0)
            return EINVAL;
        if (offset < file.written.size()) {
            done = std::min<qint64>(size, file.written.size() - offset);
            std::memcpy(to, file.written.constData() + offset, static_cast<std::size_t>(done));
        }
        return 0;
    });
}

int SimulatedDisk::write(int fd, const char* from, qint64 size, qint64 offset, qint64& done)
{
    done = 0;
    State& s = *state_;
    // A positional write; descriptions keep no offset. Writing past the end pads with zeros. A
    // zero-size write records nothing but still succeeds.
    return s.callOn(CallKind::Write, fd, [&](const Description& description, Inode& file) {
        if (description.access == O_RDONLY)
            return EBADF;
        if (offset < 0 || size < 0)
            return EINVAL;
        if (size > 0)
            s.change(file, {FileChange::Kind::Write, offset, QByteArray(from, size)});
        done = size;
        return 0;
    });
}

int SimulatedDisk::sync(int fd)
{
    // Flushes the inode this descriptor reaches: a file's contents, or a folder's names. A new
    // file's name stays pending until its folder is synced too.
    return state_->callOn(CallKind::Sync, fd, [](const Description&, Inode& inode) {
        flush(inode, Flush::DataAndNames);
        return 0;
    });
}

int SimulatedDisk::syncData(int fd)
{
    // Leaves a folder's names pending.
    return state_->callOn(CallKind::SyncData, fd, [](const Description&, Inode& inode) {
        flush(inode, Flush::Data);
        return 0;
    });
}

int SimulatedDisk::truncate(int fd, qint64 size)
{
    State& s = *state_;
    // A read-only descriptor, a folder or a link, or a negative size all give EINVAL. The new
    // length is a pending Cut.
    return s.callOn(CallKind::Truncate, fd, [&](const Description& description, Inode& file) {
        if (description.access == O_RDONLY || file.type != Type::File || size < 0)
            return EINVAL;
        s.change(file, {FileChange::Kind::Cut, size, {}});
        return 0;
    });
}

int SimulatedDisk::linkOpen(int fd, int folder, const QByteArray& name)
{
    State& s = *state_;
    // A file with no name may be named only if it came from O_TMPFILE without O_EXCL; an unlinked
    // file gets ENOENT.
    const auto body = [&](const Description&, const Inode& file) {
        if (file.type == Type::Folder)
            return EPERM;
        if (s.links(file) == 0 && !file.linkable)
            return ENOENT;
        Lookup to;
        if (const int error = s.lookup(folder, name, Follow::NotLast, to))
            return error;
        if (to.found != kNone)
            return EEXIST;
        if (const int error = s.mayChange(to.folder, to.name))
            return error;
        if (s.node(to.folder).device != file.device)
            return EXDEV;
        s.setNames(to.folder, {{to.name, file.ino}}, Durability::Unflushed);
        return 0;
    };
    // Logged with the new name as its path.
    return s.callOn(CallKind::LinkOpen, fd, body, name);
}

int SimulatedDisk::link(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to)
{
    State& s = *state_;
    // Neither name is followed, so a link at `from` gets a second name itself; the log shows "from
    // -> to".
    return s.call(CallKind::Link, -1, from + " -> " + to, [&] {
        Lookup source;
        Lookup target;
        if (const int error = s.lookupBoth(fromFolder, from, toFolder, to, source, target))
            return error;
        if (target.found != kNone)
            return EEXIST;
        if (s.node(source.found).type == Type::Folder)
            return EPERM;
        if (const int error = s.mayChange(target.folder, target.name))
            return error;
        if (s.node(target.folder).device != s.node(source.found).device)
            return EXDEV;
        s.setNames(target.folder, {{target.name, source.found}}, Durability::Unflushed);
        return 0;
    });
}

int SimulatedDisk::rename(int fromFolder, const QByteArray& from, int toFolder, const QByteArray& to,
                          bool noReplace)
{
    State& s = *state_;
    // Neither name is followed, so renaming a link moves the link.
    return s.call(CallKind::Rename, -1, from + " -> " + to, [&] {
        Lookup source;
        Lookup target;
        if (const int error = s.lookupBoth(fromFolder, from, toFolder, to, source, target))
            return error;
        if (source.name == "." || source.name == ".." || source.found == kRoot)
            return EBUSY;
        if (const int error = s.mayChange(source.folder, source.name))
            return error;
        if (const int error = s.mayChange(target.folder, target.name))
            return error;
        const Inode& moved = s.node(source.found);
        if (s.node(target.folder).device != moved.device)
            return EXDEV;
        if (target.found != kNone) {
            if (noReplace)
                return EEXIST;
            // Two names of one inode: the call succeeds and both names stay.
            if (target.found == source.found)
                return 0;
            const Inode& replaced = s.node(target.found);
            if (moved.type == Type::Folder && replaced.type != Type::Folder)
                return ENOTDIR;
            if (moved.type != Type::Folder && replaced.type == Type::Folder)
                return EISDIR;
            // A folder may only replace an empty folder.
            if (replaced.type == Type::Folder && !replaced.names.empty())
                return ENOTEMPTY;
        }
        if (moved.type == Type::Folder && s.isBelow(target.folder, moved.ino))
            return EINVAL;
        // Within one folder, removal and addition are one change, so a cut keeps both or neither.
        // Across folders they are pending in two folders, so a Scrambled cut can leave the inode
        // under both names or under none.
        if (source.folder == target.folder) {
            s.setNames(source.folder, {{source.name, kNone}, {target.name, moved.ino}}, Durability::Unflushed);
        } else {
            s.setNames(source.folder, {{source.name, kNone}}, Durability::Unflushed);
            s.setNames(target.folder, {{target.name, moved.ino}}, Durability::Unflushed);
        }
        return 0;
    });
}

int SimulatedDisk::unlink(int folder, const QByteArray& name, int flags)
{
    State& s = *state_;
    // The last name is not followed, so a link is removed rather than its target.
    return s.callAt(CallKind::Unlink, folder, name, Follow::NotLast, [&](const Lookup& at) {
        if (at.found == kNone)
            return ENOENT;
        const Inode& removed = s.node(at.found);
        if ((flags & AT_REMOVEDIR) != 0) {
            if (removed.type != Type::Folder)
                return ENOTDIR;
            if (at.found == kRoot || at.name == "." || at.name == "..")
                return EBUSY;
            if (!removed.names.empty())
                return ENOTEMPTY;
        } else if (removed.type == Type::Folder) {
            return EISDIR;
        }
        if (const int error = s.mayChange(at.folder, at.name))
            return error;
        // Only the name goes, and it stays pending. The inode stays in the map, reachable through
        // open descriptors, until a power cut's sweep.
        s.setNames(at.folder, {{at.name, kNone}}, Durability::Unflushed);
        return 0;
    });
}

int SimulatedDisk::makeFolder(int folder, const QByteArray& name, mode_t mode)
{
    State& s = *state_;
    return s.callAt(CallKind::MakeFolder, folder, name, Follow::NotLast, [&](const Lookup& at) {
        if (at.found != kNone)
            return EEXIST;
        if (const int error = s.mayChange(at.folder, at.name))
            return error;
        const Inode& made = s.make(Type::Folder, mode, s.node(at.folder).device);
        // The folder's parent is set by setNames; its name stays pending until the parent folder
        // is synced.
        s.setNames(at.folder, {{at.name, made.ino}}, Durability::Unflushed);
        return 0;
    });
}

int SimulatedDisk::lock(int fd, int operation)
{
    State& s = *state_;
    // Like flock, on descriptions: any number of shared locks on one inode, or a single exclusive
    // one. A conflict returns EWOULDBLOCK at once whether or not LOCK_NB is set; this disk never
    // waits.
    return s.callOn(CallKind::Lock, fd, [&](Description& mine, const Inode&) {
        LockHeld wanted = LockHeld::None;
        switch (operation & ~LOCK_NB) {
        case LOCK_SH: wanted = LockHeld::Shared; break;
        case LOCK_EX: wanted = LockHeld::Exclusive; break;
        case LOCK_UN: wanted = LockHeld::None; break;
        default: return EINVAL;
        }
        if (wanted != LockHeld::None) {
            // A's shared lock stops B's exclusive request but allows B's shared one. Re-locking
            // one's own description only changes its kind, and LOCK_UN always succeeds.
            for (const auto& [otherFd, other] : s.open) {
                if (other.get() == &mine || other->ino != mine.ino || other->lock == LockHeld::None)
                    continue;
                if (wanted == LockHeld::Exclusive || other->lock == LockHeld::Exclusive)
                    return EWOULDBLOCK;
            }
        }
        mine.lock = wanted;
        return 0;
    });
}

int SimulatedDisk::recordLocked(int fd, bool& held)
{
    // Always reports no record lock held, for any valid descriptor.
    held = false;
    return state_->callOn(CallKind::RecordLocked, fd, [](const Description&, const Inode&) { return 0; });
}

int SimulatedDisk::status(int fd, struct stat& st)
{
    State& s = *state_;
    return s.callOn(CallKind::Status, fd, [&](const Description&, const Inode& inode) {
        s.fill(inode, st);
        return 0;
    });
}

int SimulatedDisk::statusAt(int folder, const QByteArray& path, int flags, struct stat& st)
{
    State& s = *state_;
    // An empty path with AT_EMPTY_PATH stats the descriptor itself, logged as StatusAt.
    if (path.isEmpty() && (flags & AT_EMPTY_PATH) != 0) {
        return s.callOn(CallKind::StatusAt, folder, [&](const Description&, const Inode& inode) {
            s.fill(inode, st);
            return 0;
        });
    }
    // AT_SYMLINK_NOFOLLOW stats a link itself instead of its target.
    const Follow follow = (flags & AT_SYMLINK_NOFOLLOW) != 0 ? Follow::NotLast : Follow::Last;
    return s.callAt(CallKind::StatusAt, folder, path, follow, [&](const Lookup& at) {
        if (at.found == kNone)
            return ENOENT;
        s.fill(s.node(at.found), st);
        return 0;
    });
}

int SimulatedDisk::fileSystem(int fd, FileSystemInfo& info)
{
    State& s = *state_;
    return s.callOn(CallKind::FileSystem, fd, [&](const Description&, const Inode& inode) {
        // The info registered for the inode's device by the constructor or by mount.
        info = s.fileSystems.at(inode.device);
        return 0;
    });
}

int SimulatedDisk::changeMode(int fd, mode_t mode)
{
    State& s = *state_;
    return s.callOn(CallKind::ChangeMode, fd, [&](const Description&, Inode& inode) {
        // Only the owner, or root, may change the mode; the file-type bits are dropped.
        if (s.user != 0 && inode.owner != s.user)
            return EPERM;
        inode.permissions = mode & 07777;
        return 0;
    });
}

int SimulatedDisk::names(int folder, std::vector<QByteArray>& names)
{
    // Cleared first, so a failing call leaves it empty. Names come in byte order, because the map
    // is sorted, and include unflushed names.
    names.clear();
    return state_->callOn(CallKind::Names, folder, [&](const Description&, const Inode& inode) {
        if (inode.type != Type::Folder)
            return ENOTDIR;
        for (const auto& [name, ino] : inode.names)
            names.push_back(name);
        return 0;
    });
}

int SimulatedDisk::changeOwner(int fd, uid_t owner, gid_t)
{
    State& s = *state_;
    return s.callOn(CallKind::ChangeOwner, fd, [&](const Description&, Inode& inode) {
        // An owner of -1 leaves the owner unchanged. The group argument is ignored.
        if (owner == static_cast<uid_t>(-1))
            return 0;
        // Only root gives a file away.
        if (s.user != 0 && (inode.owner != s.user || owner != s.user))
            return EPERM;
        inode.owner = owner;
        return 0;
    });
}

int SimulatedDisk::access(int folder, const QByteArray& path, int mode)
{
    State& s = *state_;
    // Checked as the disk's current user. F_OK asks for no bits, so it passes whenever the name
    // exists, and root passes even X_OK on a file with no x bits.
    return s.callAt(CallKind::Access, folder, path, Follow::Last, [&](const Lookup& at) {
        if (at.found == kNone)
            return ENOENT;
        return s.allowed(s.node(at.found), static_cast<unsigned>(mode & (R_OK | W_OK | X_OK))) ? 0 : EACCES;
    });
}

int SimulatedDisk::longestName(const QByteArray& path, long& longest)
{
    State& s = *state_;
    return s.callAt(CallKind::LongestName, AT_FDCWD, path, Follow::Last, [&](const Lookup& at) {
        if (at.found == kNone)
            return ENOENT;
        // Any existing path answers 255.
        longest = 255;
        return 0;
    });
}

int SimulatedDisk::realPath(const QByteArray& path, QByteArray& resolved)
{
    State& s = *state_;
    // The last name is followed, so the result is the target's place. A folder is named by pathOf.
    // Any other inode is named by its folder's path plus its name: "/a" and "f" give "/a/f", and
    // the root and "f" give "/f".
    return s.callAt(CallKind::RealPath, AT_FDCWD, path, Follow::Last, [&](const Lookup& at) {
        if (at.found == kNone)
            return ENOENT;
        if (s.node(at.found).type == Type::Folder) {
            resolved = s.pathOf(at.found);
            return 0;
        }
        const QByteArray folder = s.pathOf(at.folder);
        resolved = folder == "/" ? '/' + at.name : folder + '/' + at.name;
        return 0;
    });
}

int SimulatedDisk::changeModeAt(int folder, const QByteArray& path, mode_t mode)
{
    State& s = *state_;
    // The last name is followed, so the mode lands on a link's target.
    return s.callAt(CallKind::ChangeModeAt, folder, path, Follow::Last, [&](const Lookup& at) {
        if (at.found == kNone)
            return ENOENT;
        Inode& inode = s.node(at.found);
        if (s.user != 0 && inode.owner != s.user)
            return EPERM;
        inode.permissions = mode & 07777;
        return 0;
    });
}

// ---------------------------------------------------------------- power cuts

SimulatedDisk SimulatedDisk::powerCut(PowerCut mode) const
{
    // Takes a cut image now and leaves this disk running as before.
    return SimulatedDisk(state_->afterCut(mode));
}

void SimulatedDisk::cutAfterCall(int n, PowerCut mode)
{
    // With n = 5, calls 1 to 5 run, the image holds the state after call 5, and call 6 onward
    // returns EIO.
    state_->cutAfter = n;
    state_->cutMode = mode;
}

bool SimulatedDisk::isCut() const
{
    return state_->cut;
}

const SimulatedDisk* SimulatedDisk::image() const
{
    // Null until the planned cut has happened, and again after takeImage.
    return state_->image.get();
}

SimulatedDisk SimulatedDisk::takeImage()
{
    // Throws if no cut has happened or the image was already taken.
    if (state_->image == nullptr)
        throw std::logic_error("simulated disk: no power cut yet");
    SimulatedDisk taken = std::move(*state_->image);
    state_->image.reset();
    return taken;
}

void SimulatedDisk::failCall(int n, int error)
{
    // n counts calls of every kind from 1. A second failCall for the same n replaces the first.
    state_->failAt[n] = error;
}

void SimulatedDisk::failCalls(CallKind kind, int fromNth, int error)
{
    // With fromNth 2, the first call of that kind runs and every later one fails.
    state_->kindFaults.push_back({kind, fromNth, error});
}

int SimulatedDisk::callCount() const
{
    // Includes calls that failed or came after a cut.
    return state_->count;
}

const std::vector<SimulatedCall>& SimulatedDisk::calls() const
{
    return state_->log;
}

QString SimulatedDisk::callsText() const
{
    QStringList lines;
    for (const SimulatedCall& call : state_->log)
        lines << call.text();
    return lines.join(QLatin1Char('\n'));
}

// ---------------------------------------------------------------- set-up

void SimulatedDisk::makeFolders(const QByteArray& path, mode_t mode)
{
    // Makes each missing folder on the way with a flushed name. An existing link to a folder
    // counts as a folder; anything else in the way throws.
    State& s = *state_;
    QByteArray done;
    for (const QByteArray& part : components(path)) {
        done += '/' + part;
        const Ino found = s.find(done, Follow::Last);
        if (found == kNone)
            s.makeNamed(done, Type::Folder, mode);
        else if (s.node(found).type != Type::Folder)
            fail("not a folder", done);
    }
}

void SimulatedDisk::writeFile(const QByteArray& path, const QByteArray& bytes, mode_t mode)
{
    // Creates the file or overwrites the current one, following links. Contents and mode are
    // flushed at once, so every cut keeps them.
    State& s = *state_;
    const Ino found = s.find(path, Follow::Last);
    Inode& file = found == kNone ? s.makeNamed(path, Type::File, mode) : s.node(found);
    if (file.type != Type::File)
        fail("not a plain file", path);
    file.permissions = mode & 07777;
    file.written = bytes;
    file.flushed = bytes;
    file.unflushed.clear();
}

void SimulatedDisk::symlink(const QByteArray& target, const QByteArray& path)
{
    // The target is stored unchecked, so a dangling link is allowed; a taken name throws.
    state_->makeNamed(path, Type::Link, 0777).written = target;
}

void SimulatedDisk::chmod(const QByteArray& path, mode_t mode)
{
    // Follows links and throws if the path is missing; not logged.
    state_->node(state_->findOrFail(path)).permissions = mode & 07777;
}

void SimulatedDisk::setOwner(const QByteArray& path, uid_t uid)
{
    state_->node(state_->findOrFail(path)).owner = uid;
}

std::optional<QByteArray> SimulatedDisk::contents(const QByteArray& path) const
{
    // The current contents, unflushed changes included; nullopt for a missing name or anything
    // that is not a plain file.
    const Ino found = state_->find(path, Follow::Last);
    if (found == kNone || state_->node(found).type != Type::File)
        return std::nullopt;
    return state_->node(found).written;
}

bool SimulatedDisk::exists(const QByteArray& path) const
{
    // A link counts even when its target is missing.
    return state_->find(path, Follow::NotLast) != kNone;
}

std::vector<QByteArray> SimulatedDisk::list(const QByteArray& path) const
{
    // Throws for a missing path; a file gives an empty list.
    const Inode& folder = state_->node(state_->findOrFail(path));
    std::vector<QByteArray> listed;
    for (const auto& [name, ino] : folder.names)
        listed.push_back(name);
    return listed;
}

void SimulatedDisk::mount(const QByteArray& path, dev_t device, FileSystemInfo fileSystem)
{
    State& s = *state_;
    // Gives the inode at `path` and everything named below it the new device, so link and rename
    // across that boundary give EXDEV.
    s.fileSystems[device] = fileSystem;
    std::vector<Ino> below{s.findOrFail(path)};
    while (!below.empty()) {
        Inode& inode = s.node(below.back());
        below.pop_back();
        inode.device = device;
        for (const auto& [name, ino] : inode.names)
            below.push_back(ino);
    }
}

void SimulatedDisk::move(const QByteArray& from, const QByteArray& to)
{
    State& s = *state_;
    // A set-up rename with no checks: both changes are flushed, and any inode already at `to`
    // simply loses that name.
    Lookup source;
    if (s.lookup(AT_FDCWD, from, Follow::NotLast, source) != 0 || source.found == kNone)
        fail("no such name", from);
    const Lookup target = s.place(to);
    s.setNames(source.folder, {{source.name, kNone}}, Durability::Flushed);
    s.setNames(target.folder, {{target.name, source.found}}, Durability::Flushed);
}

quint64 SimulatedDisk::inodeNumber(const QByteArray& path) const
{
    const Inode& inode = state_->node(state_->findOrFail(path));
    // The number stat shows, so a renumbered inode reports its new number.
    return inode.shown != kNone ? inode.shown : inode.ino;
}

void SimulatedDisk::renumber(const QByteArray& path, quint64 number)
{
    // Changes only what stat and inodeNumber report; two inodes may then show the same number and
    // still stay distinct.
    state_->node(state_->findOrFail(path)).shown = number;
}

void SimulatedDisk::runAs(uid_t uid)
{
    // Applies to later calls and set-up lookups, and to the owner of inodes made afterwards.
    state_->user = uid;
}

} // namespace textio::testing
