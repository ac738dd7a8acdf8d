// The ordinary save (a file beside the engineer's, put at its name) over the
// simulated disk, where a look at the name fails: it saves nothing and says
// why, never taking the file for absent, a link for one to nothing, or a
// file it could not check for read-only.
#include "simulated_disk.h"

#include "textio/testing/scoped_file_calls.h"
#include "textio/textfile.h"

#include <QFile>

#include <cerrno>
#include <optional>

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

} // namespace
