#include "textio/save_temporaries.h"

#include "textio/file_handles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <vector>

#include <fcntl.h>

namespace textio {

namespace {

// The name's check: the first 8 hexadecimal digits of a digest of the
// target's (shortened) name and the random part under the program's key.
QString nameCheck(const QString& name, const QString& random)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView("Vantor_Tools save temporary\n"));
    hash.addData(name.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(random.toLatin1());
    return QString::fromLatin1(hash.result().left(4).toHex());
}

const QRegularExpression kTemporaryName(
    QStringLiteral("^\\.(.*)\\.~vt([0-9a-f]{8})([0-9a-f]{8})\\.tmp$"),
    QRegularExpression::DotMatchesEverythingOption);

} // namespace

int temporaryPathBeside(const QString& folder, const QString& fileName, QString& path)
{
    qsizetype room = 0;
    if (const int error = nameRoomIn(folder, room))
        return error;
    const QString random =
        QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // ".~vt", 16 digits and ".tmp" after "." and the name.
    constexpr qsizetype kAdded = 1 + 4 + 16 + 4;
    const QString name = shortenedName(fileName, room - kAdded);
    path = folder + QStringLiteral("/.") + name + QStringLiteral(".~vt") + random
        + nameCheck(name, random) + QStringLiteral(".tmp");
    return 0;
}

bool isTemporaryName(const QString& name)
{
    const QRegularExpressionMatch match = kTemporaryName.match(name);
    return match.hasMatch() && nameCheck(match.captured(1), match.captured(2)) == match.captured(3);
}

void removeLeftTemporaries(const QString& folder)
{
    int opened = -1;
    if (fileCalls().open(AT_FDCWD, QFile::encodeName(folder), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, opened) != 0)
        return;
    const FileCloser listed{opened};
    std::vector<QByteArray> names;
    if (fileCalls().names(listed.fd, names) != 0)
        return;
    // removeLeftFile() takes only a plain file, never a link or a folder.
    for (const QByteArray& name : names) {
        if (isTemporaryName(QFile::decodeName(name)))
            removeLeftFile(name, listed.fd);
    }
}

} // namespace textio
