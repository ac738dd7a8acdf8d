/*
 * Turns what journal settling, the journals' folder checks and failed in-place saves found into
 * the Chinese sentences the engineer is shown. Each public function chooses a sentence by
 * switching on an outcome, fault or unchecked kind from Settlement, JournalFolder or
 * JournalSearch. It fills the sentence with paths passed through shownPath() and error numbers
 * passed through reasonInWords(). The helpers in the anonymous namespace supply phrases that
 * several messages share. beforeSaveRefusal() builds on settlementMessage(), and
 * failedSaveMessage() on writeFailedMessage(), so their sentences begin as those do.
 */
#include "textio/journal_messages.h"

#include "textio/file_handles.h"
#include "textio/textfile.h"

#include <sys/stat.h>

namespace textio {

namespace {

using Outcome = Settlement::Outcome;

// Only Unfit::NoAccess uses `denied`, the error number the journal's opening failed for.
// Unfit::None, or any value outside the enum, falls through to an empty string, so this is meant
// for journals already found unusable.
QString unfitInWords(Unfit unfit, int denied)
{
    switch (unfit) {
    case Unfit::NotPlainFile:
        return QStringLiteral("不是普通文件");
    case Unfit::NotOwn:
        return QStringLiteral("不属于当前用户");
    case Unfit::WritableByOthers:
        return QStringLiteral("其他用户可以改写");
    case Unfit::NoAccess:
        return reasonInWords(denied);
    case Unfit::TooLarge:
        return QStringLiteral("大于任何保存所写的记录");
    case Unfit::Damaged:
        return QStringLiteral("内容不完整或已损坏");
    case Unfit::None:
        break;
    }
    return QString();
}

// The phrase is placed straight after the quoted folder path (see journalFolderMessage), so each
// reads as what the folder is; FolderFault::None gives an empty string.
QString folderFaultInWords(FolderFault fault)
{
    switch (fault) {
    case FolderFault::Link:
        return QStringLiteral("是一个链接");
    case FolderFault::NotFolder:
        return QStringLiteral("不是文件夹");
    case FolderFault::NotOwn:
        return QStringLiteral("不属于当前用户");
    case FolderFault::None:
        break;
    }
    return QString();
}

// What stands where a folder should be, of the kind `mode`.
QString standingInWords(mode_t mode)
{
    // Only the file-type bits of `mode` are tested, and a symbolic link, a directory or any kind
    // not listed gets the last, generic phrase.
    if (S_ISREG(mode))
        return QStringLiteral("一个文件");
    if (S_ISFIFO(mode))
        return QStringLiteral("一个管道");
    if (S_ISSOCK(mode))
        return QStringLiteral("一个套接字");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("一个设备");
    return QStringLiteral("一个其他类型的文件");
}

// What stands in the place of the journals' folder, or of the data folder
// (or a folder above it), in words; empty where nothing does.
QString standingInPlace(const JournalFolder& folder)
{
    // Two cases: when the thing standing is the journals' folder itself, the data folder is usable
    // and only the name inside it is told; otherwise the data folder or a folder above it is
    // blocked, and the data folder is named as unusable.
    if (folder.standing().isEmpty())
        return QString();
    const QString what = standingInWords(folder.standingMode());
    if (folder.standing() == folder.path())
        return QStringLiteral("数据文件夹中的“%1”是%2，不是文件夹").arg(shownPath(folder.path()), what);
    return QStringLiteral("“%1”是%2，不是文件夹，程序的数据文件夹“%3”无法使用")
        .arg(shownPath(folder.standing()), what, shownPath(dataFolder()));
}

} // namespace

// Every sentence but JournalUnreadable, and Unusable with no target, opens with `interrupted`.
// None and Busy give nothing: there was no journal, or a running save holds its lock.
std::optional<QString> settlementMessage(const Settlement& s)
{
    // The journal's save did not finish: the program or the power died, or
    // the save failed and could not put the file back itself (it said so).
    const QString interrupted = QStringLiteral("上次保存文件“%1”未能完成，").arg(shownPath(s.target));
    switch (s.outcome) {
    case Outcome::Restored:
        // A copy exists beside a restore only when the file was not known to be on the journal's
        // file system, so the message tells that the disk could not be confirmed.
        if (!s.kept.isEmpty())
            return interrupted + QStringLiteral("该文件已恢复为保存前的内容；无法确认该位置仍是保存时所在的磁盘，原内容另存在“%1”。")
                .arg(shownPath(s.kept));
        return interrupted + QStringLiteral("该文件已恢复为保存前的内容。");
    case Outcome::KeptAside:
        // An empty `kept` means the copy could not be written; the journal was then not retired,
        // so the next start tries again.
        if (s.kept.isEmpty())
            return interrupted + QStringLiteral("此后该文件已被改动，未予恢复；保存前的原内容暂时无法另存为文件，仍保留在程序的保存记录中，下次启动时将再次尝试。");
        return interrupted + QStringLiteral("此后该文件已被改动，未予恢复；保存前的原内容在“%1”。").arg(shownPath(s.kept));
    case Outcome::NotRestored:
        if (s.kept.isEmpty())
            return interrupted + QStringLiteral("无法恢复该文件（%1）；保存前的原内容仍保留在程序的保存记录中，下次启动时将再次恢复。")
                .arg(reasonInWords(s.error));
        return interrupted + QStringLiteral("无法恢复该文件（%1）；保存前的原内容在“%2”，下次启动时将再次恢复。")
            .arg(reasonInWords(s.error), shownPath(s.kept));
    case Outcome::OutOfReach:
        return interrupted + QStringLiteral("现在无法检查或写入该文件（%1），未予恢复；保存前的原内容仍保留，下次启动时将再次检查。")
            .arg(s.error == kNotOnItsFileSystem ? QStringLiteral("该位置现在不是保存时所在的磁盘")
                                                : reasonInWords(s.error));
    case Outcome::JournalNotLocked:
        return interrupted + QStringLiteral("现在无法锁定其保存记录（%1），未予恢复；保存前的原内容仍保留，下次启动时将再次检查。")
            .arg(reasonInWords(s.error));
    case Outcome::JournalUnreadable:
        return QStringLiteral("数据文件夹中的保存记录“%1”现在无法读取（%2），未予处理，下次启动时将再次检查。")
            .arg(shownPath(s.journal), reasonInWords(s.error));
    case Outcome::Unusable: {
        // The file is named wherever the journal's head still tells it.
        const QString head = s.target.isEmpty()
            ? QStringLiteral("数据文件夹中的保存记录“%1”").arg(shownPath(s.journal))
            : interrupted + QStringLiteral("该文件可能只写入了一部分；其保存记录“%1”").arg(shownPath(s.journal));
        const QString why = unfitInWords(s.unfit, s.denied);
        // An empty `kept` means the journal could not be moved aside, and `s.error` holds why.
        if (s.kept.isEmpty())
            return head + QStringLiteral("无法使用（%1），未予处理，也无法移开（%2）。").arg(why, reasonInWords(s.error));
        return head + QStringLiteral("无法使用（%1），未予处理，已改名为“%2”保留。").arg(why, shownPath(s.kept));
    }
    case Outcome::None:
    case Outcome::Busy:
        break;
    }
    return std::nullopt;
}

QString journalFolderMessage(const JournalFolder& folder)
{
    // No journal can be where no folder is: only what stands there is told.
    if (const QString standing = standingInPlace(folder); !standing.isEmpty())
        return standing + QStringLiteral("；在将其移开之前，不能写入的文件夹中的文件无法保存。");
    if (folder.fault() != FolderFault::None)
        return QStringLiteral("数据文件夹中的“%1”%2，不是本用户专用的文件夹，其中的保存记录未予处理；在此之前，不能写入的文件夹中的文件无法保存。")
            .arg(shownPath(folder.path()), folderFaultInWords(folder.fault()));
    return QStringLiteral("数据文件夹中的“%1”现在无法打开（%2），其中的保存记录未予处理，下次启动时将再次检查。")
        .arg(shownPath(folder.path()), reasonInWords(folder.error()));
}

QString journalsNotListedMessage(const JournalFolder& folder, int error)
{
    return QStringLiteral("数据文件夹中的“%1”现在无法列出（%2），其中的保存记录未予处理，下次启动时将再次检查。")
        .arg(shownPath(folder.path()), reasonInWords(error));
}

std::optional<QString> journalFolderProblem(const JournalFolder& folder)
{
    if (!folder.standing().isEmpty())
        return QStringLiteral("“%1”是%2，不是文件夹")
            .arg(shownPath(folder.standing()), standingInWords(folder.standingMode()));
    if (folder.fault() != FolderFault::None)
        return QStringLiteral("“%1”%2，不是本用户专用的文件夹")
            .arg(shownPath(folder.path()), folderFaultInWords(folder.fault()));
    // With nothing standing there and no fault, a negative descriptor means the folder's opening
    // failed, and `error` tells why.
    if (folder.fd() < 0)
        return reasonInWords(folder.error());
    return std::nullopt;
}

std::optional<QString> beforeSaveRefusal(const QString& target, const Settlement& s)
{
    // Only None, and Restored without a kept copy, let the save go on. Every outcome that breaks
    // out of the switch is one settlementMessage() gives a sentence for, so the dereference on 365
    // always has a value.
    switch (s.outcome) {
    case Outcome::None:
        return std::nullopt;
    case Outcome::Restored:
        // A copy kept beside a restore (the file not known to be the
        // journal's) is named before anything more is written.
        if (s.kept.isEmpty())
            return std::nullopt;
        break;
    case Outcome::Busy:
        return fileBusyMessage(target);
    case Outcome::KeptAside:
    case Outcome::NotRestored:
    case Outcome::OutOfReach:
    case Outcome::JournalNotLocked:
    case Outcome::JournalUnreadable:
    case Outcome::Unusable:
        break;
    }
    return *settlementMessage(s) + QStringLiteral("本次未保存，请核对后再保存。");
}

QString journalsNotCheckedMessage(const QString& target, const JournalSearch& search)
{
    const QString cannot = QStringLiteral("无法保存文件“%1”：").arg(shownPath(target));
    const QString notSaved = QStringLiteral("；本次未保存，请稍后再保存。");
    // Unchecked::File and None both reach the last sentence, which tells that the file itself
    // could not be looked at; its `search.path` is empty and unused.
    switch (search.unchecked) {
    case JournalSearch::Unchecked::Folder:
        return cannot
            + QStringLiteral("现在无法列出数据文件夹中的“%1”（%2），因而无法确定其中是否有该文件上次未完成保存的记录")
                  .arg(shownPath(search.path), reasonInWords(search.error))
            + notSaved;
    case JournalSearch::Unchecked::Journal:
        return cannot
            + QStringLiteral("数据文件夹中的保存记录“%1”现在无法读取（%2），因而无法确定它是否为该文件上次未完成保存的记录")
                  .arg(shownPath(search.path), reasonInWords(search.error))
            + notSaved;
    case JournalSearch::Unchecked::File:
    case JournalSearch::Unchecked::None:
        break;
    }
    return cannot
        + QStringLiteral("现在无法检查该文件（%1），因而无法确定数据文件夹中是否有该文件上次未完成保存的记录")
              .arg(reasonInWords(search.error))
        + notSaved;
}

QString failedSaveMessage(const QString& path, int error, const Settlement& s)
{
    const QString failed = writeFailedMessage(path, error);
    // A restored file holds its old contents again and its journal is retired, so the failure
    // itself is all there is to tell.
    if (s.outcome == Outcome::Restored)
        return failed;
    // This is the state in which the journal could not be marked as restoring, or was no longer
    // the file at its name: what it holds on disk is not known.
    if (s.onDisk != JournalOnDisk::Restores) {
        // Nothing guessed: the journal as the disk holds it decides at the
        // next start, which may give the file its old contents back or
        // leave it as it is. (A file not restored never holds the old
        // contents surely.)
        const QString holds = s.holds == FileHolds::New
            ? QStringLiteral("；该文件现为新内容，但无法确认其保存记录的状态，下次启动时可能将其恢复为保存前的内容，也可能保持现状")
            : QStringLiteral("；该文件可能只写入了一部分，且无法确认其保存记录的状态，下次启动时可能将其恢复为保存前的内容，也可能保持现状");
        if (s.kept.isEmpty())
            return failed + holds + QStringLiteral("；原内容无法另存为文件，只可能仍在该保存记录中");
        return failed + holds + QStringLiteral("；原内容另存在“%1”").arg(shownPath(s.kept));
    }
    // The journal is marked as restoring but the file could not be read back, so the journal stays
    // for the next start.
    if (s.outcome == Outcome::OutOfReach)
        return failed + QStringLiteral("；该文件现在无法读回，原内容仍保留在程序的保存记录中，下次启动时将再次检查并恢复");
    if (s.outcome == Outcome::KeptAside) {
        // Another program wrote the file meanwhile: it stays as it is, at
        // the next start too, which keeps the old contents aside.
        const QString changed = failed + QStringLiteral("；该文件已被其他程序改动，未予恢复");
        if (s.kept.isEmpty())
            return changed + QStringLiteral("；原内容仍保留在程序的保存记录中，下次启动时将再次尝试另存为文件");
        return changed + QStringLiteral("；原内容保存在“%1”").arg(shownPath(s.kept));
    }
    // What remains is NotRestored with the journal marked as restoring; the next start finishes
    // the restore from it.
    if (s.kept.isEmpty())
        return failed + QStringLiteral("；原内容仍保留在程序的保存记录中，下次启动时将恢复该文件");
    return failed + QStringLiteral("；原内容保存在“%1”").arg(shownPath(s.kept));
}

QString journalNotWrittenMessage(const QString& path, const QString& why)
{
    return QStringLiteral("无法保存文件“%1”：所在文件夹不能写入，数据文件夹中也无法保存原内容的副本（%2）")
        .arg(shownPath(path), why);
}

QString tooLargeForJournalMessage(const QString& path, TooLarge which)
{
    // `which` tells whether the new contents or the file's current contents exceed
    // kMaxJournalledContents, and only the wording differs.
    if (which == TooLarge::Contents)
        return QStringLiteral("无法保存文件“%1”：所在文件夹不能写入，而要保存的内容过大，无法在数据文件夹中保存其副本")
            .arg(shownPath(path));
    return QStringLiteral("无法保存文件“%1”：所在文件夹不能写入，而该文件过大，无法在数据文件夹中保存原内容的副本")
        .arg(shownPath(path));
}

} // namespace textio
