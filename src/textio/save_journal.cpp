#include "textio/save_journal.h"

#include "textio/file_calls.h"
#include "textio/file_handles.h"
#include "textio/journal_files.h"
#include "textio/journal_messages.h"
#include "textio/textfile.h"

#include <QDateTime>
#include <QFile>

#include <utility>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace textio {

void recoverInterruptedSaves(const std::function<void(const QString&)>& tell)
{
    const JournalFolder folder(FolderUse::Open);
    if (folder.missing())
        return;
    if (folder.fd() < 0) {
        tell(journalFolderMessage(folder));
        return;
    }
    removeLeftParts(folder);
    QStringList names;
    if (const int error = listNames(folder.fd(), journalEnd(), names)) {
        tell(journalsNotListedMessage(folder, error));
        return;
    }
    const HandOver handOver = [&](const Settlement& s) {
        if (const std::optional<QString> message = settlementMessage(s))
            tell(*message);
    };
    for (const QString& name : names) {
        const Settlement s = settle(folder, name, -1, handOver);
        if (!s.handedOver)
            handOver(s);
    }
}

QStringList recoverInterruptedSaves()
{
    QStringList messages;
    recoverInterruptedSaves([&](const QString& message) { messages << message; });
    return messages;
}

std::optional<QString> settleBeforeSave(const QString& target)
{
    // No journal is followed from a folder that is not the user's alone,
    // nor can one be where no folder is; an in-place save that needs one
    // says why it cannot write it. A folder that cannot be opened or looked
    // at now may hold a journal of the file: the save is refused.
    const JournalFolder folder(FolderUse::Open);
    if (folder.missing() || folder.fault() != FolderFault::None || !folder.standing().isEmpty())
        return std::nullopt;
    if (folder.fd() < 0)
        return journalsNotCheckedMessage(target, {{}, JournalSearch::Unchecked::Folder, folder.path(), folder.error()});
    QStringList names;
    if (const int error = listNames(folder.fd(), journalEnd(), names))
        return journalsNotCheckedMessage(target, {{}, JournalSearch::Unchecked::Folder, folder.path(), error});
    if (names.isEmpty())
        return std::nullopt;
    // Every journal of the file, whatever path named it (a folder reached
    // by a link, a hard link, its drive mounted at another place), is
    // settled on the file as the save finds it; then the journal of its
    // own name, which the save's journal takes. A look that fails refuses
    // the save: a journal of the file might wait.
    int opened = -1;
    const int notOpened = fileCalls().open(AT_FDCWD, QFile::encodeName(target),
                                           O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0, opened);
    if (notOpened != 0 && notOpened != ENOENT)
        return journalsNotCheckedMessage(target, {{}, JournalSearch::Unchecked::File, target, notOpened});
    const FileCloser file{notOpened == 0 ? opened : -1};
    const JournalSearch search = journalsOfFile(folder, names, file.fd);
    if (search.unchecked != JournalSearch::Unchecked::None)
        return journalsNotCheckedMessage(target, search);
    QStringList ofTheFile = search.found;
    // The name of its own that the save's journal takes: where the folder
    // cannot tell how long a name it takes, it cannot be known.
    QString ownName;
    if (const int error = journalNameFor(folder.path(), target, ownName))
        return journalsNotCheckedMessage(target, {{}, JournalSearch::Unchecked::Folder, folder.path(), error});
    if (names.contains(ownName) && !ofTheFile.contains(ownName))
        ofTheFile << ownName;
    for (const QString& name : ofTheFile) {
        if (std::optional<QString> refusal = beforeSaveRefusal(target, settle(folder, name, file.fd)))
            return refusal;
    }
    return std::nullopt;
}

SaveJournal::~SaveJournal()
{
    if (fd_ >= 0)
        fileCalls().close(fd_);
    if (folderFd_ >= 0)
        fileCalls().close(folderFd_);
}

std::optional<QString> SaveJournal::begin(const QString& target, int targetFd, const QByteArray& old,
                                          const QByteArray& bytes)
{
    JournalFolder folder(FolderUse::Make);
    if (std::optional<QString> problem = journalFolderProblem(folder))
        return problem;
    struct stat st {};
    if (const int error = fileCalls().status(targetFd, st))
        return reasonInWords(error);
    // The file's identity recorded as it is, or no journal: one that
    // recorded none would be judged as on a file system whose identity
    // follows the device.
    FileSystemInfo fileSystem;
    if (const int error = fileCalls().fileSystem(targetFd, fileSystem))
        return reasonInWords(error);
    record_ = {target,
               static_cast<quint64>(st.st_dev),
               static_cast<quint64>(st.st_ino),
               fileSystem.id,
               fileSystem.type,
               QDateTime::currentMSecsSinceEpoch(),
               old,
               bytes,
               JournalState::Saving,
               fileSystem.uuidBytes().toByteArray()};
    QString name;
    if (const int error = journalNameFor(folder.path(), target, name))
        return reasonInWords(error);
    folderFd_ = folder.release();
    name_ = QFile::encodeName(name);
    // Written whole, locked, before it has its name: no start finds it
    // half written or unlocked.
    NewFile journal(folderFd_, name);
    int error = journal.create();
    qint64 at = 0;
    if (error == 0) {
        error = writeJournal(record_, [&](QByteArrayView piece) {
            const int failed = writeFully(journal.fd(), piece, at);
            at += piece.size();
            return failed;
        });
    }
    if (error == 0)
        error = fileCalls().syncData(journal.fd());
    if (error == 0)
        error = journal.publish();
    if (error != 0) {
        // Named but not surely on the disk: the file stays untouched, and
        // the journal is retired so that no start takes it for a save.
        if (journal.published())
            retire(folderFd_, name_, journal.fd());
        return reasonInWords(error);
    }
    fd_ = journal.release();
    onDisk_ = JournalOnDisk::Restores;
    return std::nullopt;
}

int SaveJournal::end()
{
    // A retiring that failed may have left the done mark or the removal
    // written but not flushed: what the disk holds is not known.
    if (const int error = retire(folderFd_, name_, fd_)) {
        onDisk_ = JournalOnDisk::Unknown;
        return error;
    }
    onDisk_ = JournalOnDisk::Retired;
    fileCalls().close(std::exchange(fd_, -1));
    return 0;
}

Settlement SaveJournal::rollBack(int targetFd, FileHolds holds)
{
    const FileCloser journal{std::exchange(fd_, -1)};
    return rollBackSave(OpenJournal{folderFd_, name_, journal.fd, record_}, targetFd, onDisk_, holds);
}

} // namespace textio
