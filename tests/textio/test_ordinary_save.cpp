// The ordinary save (a file beside the engineer's, put at its name) over the
// simulated disk: where a look at the name fails, it saves nothing and says
// why, never taking the file for absent, a link for one to nothing, or a
// file it could not check for read-only; a read-only file the engineer chose
// to replace is made writable through the same calls, and read-only again
// should the save fail; one passing error at any of its calls leaves the
// file old, or new and said to be.
#include "simulated_disk.h"

#include "textio/testing/scoped_file_calls.h"
#include "textio/textfile.h"

#include <QFile>

#include <cerrno>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using textio::testing::CallKind;
using textio::testing::SimulatedDisk;

const QString kFile = QStringLiteral("/work/own/calc.txt");
const QByteArray kFileName = QFile::encodeName(kFile);
const QByteArray kOld = "old contents\r\n";

TEST(OrdinarySave, ALookThatFailsSavesNothingAndSaysWhy)
{
    struct Row {
        const char* name;
        bool throughLink;  // the name is a link to the file in another folder
        CallKind failing;  // its first call fails with EIO
    };
    const Row rows[] = {
        {"the name's status", false, CallKind::StatusAt},
        {"whether the file may be written", false, CallKind::Access},
        {"where the link leads", true, CallKind::RealPath},
        {"the longest name the folder takes, for the temporary file", false, CallKind::LongestName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedDisk disk;
        disk.makeFolders("/work/own");
        if (row.throughLink) {
            disk.makeFolders("/work/real");
            disk.writeFile("/work/real/calc.txt", kOld);
            disk.symlink("/work/real/calc.txt", kFileName);
        } else {
            disk.writeFile(kFileName, kOld);
        }
        disk.failCalls(row.failing, 1, EIO);
        std::optional<QString> said;
        {
            const textio::ScopedFileCalls inForce(disk);
            said = textio::replaceFileContents(kFile, "new contents\r\n");
        }
        EXPECT_EQ(said, QStringLiteral("无法打开文件“%1”：磁盘读写错误").arg(kFile)) << disk.callsText().toStdString();
        EXPECT_EQ(disk.contents(kFileName), kOld);
        EXPECT_EQ(disk.list("/work/own"), std::vector<QByteArray>{"calc.txt"});
        // Nothing was written anywhere.
        for (const textio::testing::SimulatedCall& call : disk.calls())
            EXPECT_NE(call.kind, CallKind::Write) << call.text().toStdString();
    }
}

// The mode bits of the file at `path` on the disk.
mode_t modeOf(SimulatedDisk& disk, const QByteArray& path)
{
    struct stat st {};
    EXPECT_EQ(disk.statusAt(AT_FDCWD, path, 0, st), 0);
    return st.st_mode & 07777;
}

TEST(OrdinarySave, AReadOnlyFileChosenToBeReplacedIsWritableOnlyWhenSaved)
{
    struct Row {
        const char* name;
        std::optional<CallKind> failing;  // its first call fails
        int error;
        std::optional<QString> said;
        QByteArray contents;
        mode_t mode;
    };
    const QByteArray written = "new contents\r\n";
    const Row rows[] = {
        {"saved", std::nullopt, 0, std::nullopt, written, 0644},
        {"the disk full", CallKind::Write, ENOSPC, QStringLiteral("写入文件“%1”失败：磁盘已满").arg(kFile), kOld, 0444},
        {"the permission refused", CallKind::ChangeModeAt, EPERM,
         QStringLiteral("无法清除文件“%1”的只读属性").arg(kFile), kOld, 0444},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SimulatedDisk disk;
        disk.makeFolders("/work/own");
        disk.writeFile(kFileName, kOld, 0444);
        if (row.failing)
            disk.failCalls(*row.failing, 1, row.error);
        std::optional<QString> said;
        {
            const textio::ScopedFileCalls inForce(disk);
            said = textio::overwriteFile(kFile, [&] { return textio::replaceFileContents(kFile, written); });
        }
        EXPECT_EQ(said, row.said) << disk.callsText().toStdString();
        EXPECT_EQ(disk.contents(kFileName), row.contents);
        EXPECT_EQ(modeOf(disk, kFileName), row.mode);
    }
}

// Any one call of an ordinary save over a file (of the mode 0640) failing
// once for a passing error: a save told ok left the new contents with the
// file's mode; one refused left the old contents, or says that the file
// holds the new ones; the next save leaves no file of this one's behind.
TEST(OrdinarySave, OneErrorAtAnyCallSaysWhatTheFileHolds)
{
    const QByteArray written = "new contents\r\n";
    const auto planted = [] {
        SimulatedDisk disk;
        disk.makeFolders("/work/own");
        disk.writeFile(kFileName, kOld, 0640);
        return disk;
    };
    const auto save = [](SimulatedDisk& disk, const QByteArray& bytes) {
        const textio::ScopedFileCalls inForce(disk);
        return textio::replaceFileContents(kFile, bytes);
    };
    SimulatedDisk dry = planted();
    ASSERT_EQ(save(dry, written), std::nullopt);
    for (const int error : {EIO, EMFILE, ENOMEM, EINTR}) {
        for (int n = 1; n <= dry.callCount(); ++n) {
            SCOPED_TRACE(
                QStringLiteral("%1 at call %2").arg(QString::fromUtf8(::strerrorname_np(error))).arg(n).toStdString());
            SimulatedDisk disk = planted();
            disk.failCall(n, error);
            const std::optional<QString> said = save(disk, written);
            if (!said) {
                EXPECT_EQ(disk.contents(kFileName), written);
                EXPECT_EQ(modeOf(disk, kFileName), 0640u);
            } else if (disk.contents(kFileName) != kOld) {
                EXPECT_EQ(disk.contents(kFileName), written);
                EXPECT_TRUE(said->contains(QStringLiteral("该文件现为新内容"))) << said->toStdString();
            }
            EXPECT_EQ(save(disk, "later\r\n"), std::nullopt);
            EXPECT_EQ(disk.list("/work/own"), std::vector<QByteArray>{"calc.txt"});
        }
    }
}

} // namespace
