#include "textio/textfile.h"

#include "textio/cp936.h"
#include "textio/file_calls.h"
#include "textio/file_handles.h"
#include "textio/in_place_save.h"
#include "textio/save_journal.h"
#include "textio/save_temporaries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace textio {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Splits at CR LF, a lone CR or a lone LF. Every break ends a line; the
// text after the last break is a further line, also when it is empty.
QStringList splitAtBreaks(const QString& text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
            }
            lines.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    lines.append(current);
    return lines;
}

} // namespace

// The reason of a failed file operation as an engineer reads it.
QString reasonInWords(int error)
{
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("磁盘已满");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有写入该位置的权限");
    case EROFS:
        return QStringLiteral("磁盘为只读");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("文件夹不存在");
    case EISDIR:
        return QStringLiteral("不是文件");
    case ENAMETOOLONG:
        return QStringLiteral("文件名过长");
    case EIO:
        return QStringLiteral("磁盘读写错误");
    default:
        return QStringLiteral("系统错误 %1（%2）")
            .arg(QString::number(error), QString::fromLocal8Bit(std::strerror(error)));
    }
}

std::optional<QString> replaceFileContents(const QString& path, const QByteArray& bytes,
                                           LinkRule links)
{
    FileCalls& calls = fileCalls();
    const auto notOpened = [&](int error) {
        return QStringLiteral("无法打开文件“%1”：%2").arg(shownPath(path), reasonInWords(error));
    };
    QFileInfo target(path);
    QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    // What stands at the name; a look that fails saves nothing, as a save
    // that cannot tell whether a file is there cannot keep its owner or
    // settle what an earlier save of it left.
    struct stat former {};
    int looked = calls.statusAt(AT_FDCWD, targetName, AT_SYMLINK_NOFOLLOW, former);
    if (looked != 0 && looked != ENOENT)
        return notOpened(looked);
    // A link is followed unless the file is the program's own: then the
    // link itself is replaced. A link to nothing (or to itself) is
    // replaced by the file.
    if (looked == 0 && S_ISLNK(former.st_mode) && links == LinkRule::Follow) {
        QByteArray resolved;
        if (const int error = calls.realPath(targetName, resolved); error == 0) {
            targetName = resolved;
            target = QFileInfo(QFile::decodeName(resolved));
            looked = calls.statusAt(AT_FDCWD, targetName, AT_SYMLINK_NOFOLLOW, former);
            if (looked != 0 && looked != ENOENT)
                return notOpened(looked);
        } else if (error != ENOENT && error != ELOOP) {
            return notOpened(error);
        }
    }
    const bool existed = looked == 0 && !S_ISLNK(former.st_mode);
    if (existed && !S_ISREG(former.st_mode))
        return QStringLiteral("无法保存文件“%1”：不是文件").arg(shownPath(path));
    if (existed) {
        const int writable = calls.access(AT_FDCWD, targetName, W_OK);
        if (writable == EACCES || writable == EPERM || writable == EROFS || !(former.st_mode & S_IWUSR))
            return QStringLiteral("无法保存文件“%1”：文件为只读").arg(shownPath(path));
        if (writable != 0)
            return notOpened(writable);
    }

    // A save of this file that died part-way is settled before it is
    // written again.
    if (existed) {
        if (std::optional<QString> refusal = settleBeforeSave(QFile::decodeName(targetName)))
            return refusal;
    }
    const QString folder = target.absolutePath();
    removeLeftTemporaries(folder);
    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        QString beside;
        if (const int error = temporaryPathBeside(folder, target.fileName(), beside))
            return notOpened(error);
        temporary = QFile::encodeName(beside);
        const int error =
            calls.open(AT_FDCWD, temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666, fd);
        if (error == 0) {
            // Locked while it is written, so that no other save takes it
            // for one left behind. A file system that takes no lock leaves
            // it unlocked: its random name keeps it apart, and no clean-up
            // removes a file it cannot show unused.
            lockFile(fd, LOCK_EX);
            if (sameFileAt(fd, temporary))
                break;
            // Another program put a file of its own under the name
            // meanwhile: that one is left alone.
            calls.close(fd);
            fd = -1;
            continue;
        }
        // The folder takes no new file, but the file itself may be written.
        if (existed && (error == EACCES || error == EPERM || error == EROFS))
            return saveInPlace(QFile::decodeName(targetName), bytes, path);
        if (error != EEXIST)
            return notOpened(error);
    }
    if (fd < 0)
        return notOpened(EEXIST);

    const auto fail = [&](int error) {
        calls.unlink(AT_FDCWD, temporary, 0);
        calls.close(fd);
        return writeFailedMessage(path, error);
    };
    if (const int error = writeFully(fd, bytes, 0))
        return fail(error);
    // A replaced file keeps its owner and the mode bits of owner, group and
    // others. Giving it to its owner needs the right to; without it the file
    // becomes the saver's, as any new file does.
    if (existed) {
        [[maybe_unused]] const int owned = calls.changeOwner(fd, former.st_uid, former.st_gid);
        if (const int error = calls.changeMode(fd, former.st_mode & 07777))
            return fail(error);
    }
    // The disk may report a full device only when the data is flushed; and
    // the contents are on the disk before any name can reach them.
    if (const int error = calls.syncData(fd))
        return fail(error);
    if (const int error = calls.rename(AT_FDCWD, temporary, AT_FDCWD, targetName, false))
        return fail(error);
    // The flushed new contents stand at the name: a failing close cannot
    // take them back, and the save is done.
    calls.close(fd);
    // The new name on the disk too, so that a power cut keeps it. Where
    // that fails, a power cut may yet bring the old contents back: the
    // save is not told done, and the message says what the file holds.
    if (const int error = syncFolder(folder))
        return writeFailedMessage(path, error)
            + QStringLiteral("；该文件现为新内容，但其文件名未能确认存入磁盘，断电后可能仍为保存前的内容");
    return std::nullopt;
}

std::optional<QString> writeCp936Lines(const QString& path, const QStringList& lines,
                                       LinkRule links)
{
    QByteArray bytes;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const EncodeResult encoded = encodeCp936(lines[n]);
        if (!encoded.ok()) {
            return QStringLiteral("无法保存文件“%1”：第%2行%3")
                .arg(shownPath(path), QString::number(n + 1), encoded.error->message);
        }
        bytes += encoded.bytes;
        bytes += kLineEnd;
    }

    return replaceFileContents(path, bytes, links);
}

std::optional<QString> writeCp936Text(const QString& path, const QString& text)
{
    return writeCp936Lines(path, splitAtBreaks(text));
}

ReadLinesResult readCp936Lines(const QString& path)
{
    ReadLinesResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error =
            QStringLiteral("无法打开文件“%1”：%2").arg(shownPath(path), file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error =
            QStringLiteral("读取文件“%1”失败：%2").arg(shownPath(path), file.errorString());
        return result;
    }
    const DecodeResult decoded = decodeCp936(bytes);
    if (!decoded.ok()) {
        result.error =
            QStringLiteral("无法读取文件“%1”：%2").arg(shownPath(path), decoded.error->message);
        return result;
    }
    if (decoded.text.isEmpty()) {
        return result;
    }
    result.lines = splitAtBreaks(decoded.text);
    // A break at the very end closes the last line; it starts no new one.
    if (decoded.text.endsWith(QLatin1Char('\r')) || decoded.text.endsWith(QLatin1Char('\n'))) {
        result.lines.removeLast();
    }
    return result;
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

namespace {

// The status of the plain file at `path` (a link followed); false where
// none stands there, or none can be seen.
bool plainFileAt(const QString& path, struct stat& st)
{
    return !path.isEmpty() && fileCalls().statusAt(AT_FDCWD, QFile::encodeName(path), 0, st) == 0
        && S_ISREG(st.st_mode);
}

} // namespace

bool clearReadOnly(const QString& path)
{
    struct stat st {};
    if (!plainFileAt(path, st))
        return false;
    if (st.st_mode & S_IWUSR)
        return true;
    return fileCalls().changeModeAt(AT_FDCWD, QFile::encodeName(path), (st.st_mode & 07777) | S_IWUSR) == 0;
}

std::optional<QString> overwriteFile(const QString& path,
                                     const std::function<std::optional<QString>()>& write)
{
    // The mode bits of owner, group and others, given back should the
    // write fail.
    struct stat before {};
    const bool existed = plainFileAt(path, before);
    if (existed && !clearReadOnly(path))
        return QStringLiteral("无法清除文件“%1”的只读属性").arg(shownPath(path));
    std::optional<QString> error = write();
    if (error && existed)
        fileCalls().changeModeAt(AT_FDCWD, QFile::encodeName(path), before.st_mode & 07777);
    return error;
}

} // namespace textio
