// A look that fails never decides, and a message names only what exists:
// the save's search for journals of its file and the start's settling,
// each with one of their looks failing, and swept with one passing error at
// every call; a start killed before its message is handed over; what stands
// where the data folder should be.
#include "simulated_disk.h"
#include "simulated_saves.h"

#include "textio/file_calls.h"
#include "textio/file_handles.h"
#include "textio/in_place_save.h"
#include "textio/journal_files.h"
#include "textio/save_journal.h"
#include "textio/testing/scoped_file_calls.h"
#include "textio/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <cerrno>

#include <gtest/gtest.h>

namespace {

using textio::FileSystemInfo;
using textio::testing::CallKind;
using textio::testing::KeepAll;
using textio::testing::KeepFlushedOnly;
using textio::testing::PowerCut;
using textio::testing::SimulatedCall;
using textio::testing::SimulatedDisk;

constexpr quint64 kExt = 0xef53;
constexpr quint64 kVfat = 0x4d44;

const QByteArray kOld = "old contents of the storm sewer run\r\n";
const QByteArray kNew = "NEW CONTENTS, LONGER THAN THE OLD ONES, OF THE STORM SEWER RUN\r\n";
const QByteArray kOthers = "another program's contents\r\n";
constexpr const char* kFile = "/srv/share/f.txt";

// The data folder (under XDG_DATA_HOME, /home/eng/data while a Disk lives).
QByteArray data()
{
    return QFile::encodeName(textio::dataFolder());
}

QString joined(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

// The engineer's file /srv/share/f.txt, holding kOld, beside the data
// folder of simulated saves.
class Disk : public SimulatedSaves {
public:
    Disk()
    {
        disk.makeFolders("/srv/share");
        disk.writeFile(kFile, kOld);
    }
};

const int kPassingErrors[] = {EIO, EMFILE, ENOMEM};

// ------------------------------------------------------------ the save's search

// A save through one name of a file (a hard link) died; the file is saved
// through another. Where one look of the search for its journals fails
// (the listing of the journals, the file's open or identity, a journal's
// open, status or head, the check that the journal is still at its name,
// the longest name the folder takes, which the file's own journal name
// needs), the save cannot tell whether the journal waits: it is refused, the file
// and the journal untouched. Once the looks work, the save settles the
// journal first, and no start takes it back.
TEST(JournalLooks, ASaveThatCannotTellWhetherAJournalOfItsFileWaitsIsRefused)
{
    struct Row {
        const char* name;
        Look look;
    };
    const Row rows[] = {
        {"the listing of the journals", {CallKind::Names, "/saves"}},
        {"the file's open", {CallKind::Open, kFile}},
        {"the file's status", {CallKind::Status, kFile}},
        {"the file's file system", {CallKind::FileSystem, kFile}},
        {"a journal's open", {CallKind::Open, ".journal"}},
        {"a journal's status", {CallKind::Status, ".journal"}},
        {"a journal's head", {CallKind::Read, ".journal"}},
        {"the journal still at its name", {CallKind::StatusAt, ".journal"}},
        {"the longest name the journals' folder takes, for the file's own journal", {CallKind::LongestName, "/saves"}},
    };
    for (const Row& row : rows) {
        for (const int error : kPassingErrors) {
            SCOPED_TRACE(std::string(row.name) + ", " + ::strerrorname_np(error));
            Disk on;
            {
                const textio::ScopedFileCalls inForce(on.disk);
                ASSERT_EQ(on.disk.link(AT_FDCWD, kFile, AT_FDCWD, "/srv/share/g.txt"), 0);
            }
            on.killSave("/srv/share/g.txt", kNew);
            const QByteArray left = on.at(kFile);
            const std::vector<QByteArray> journal = on.kept();
            ASSERT_EQ(journal.size(), 1u);

            const std::optional<QString> refused = on.saveFailing(kFile, "later contents\r\n", row.look, error);
            ASSERT_TRUE(refused.has_value());
            EXPECT_TRUE(refused->startsWith(QStringLiteral("无法保存文件“/srv/share/f.txt”：")) || refused->contains(QStringLiteral("下次启动时将再次检查")))
                << refused->toStdString();
            EXPECT_TRUE(refused->contains(QStringLiteral("本次未保存"))) << refused->toStdString();
            EXPECT_EQ(on.at(kFile), left);
            EXPECT_EQ(on.kept(), journal);

            EXPECT_EQ(on.save(kFile, "later contents\r\n"), std::nullopt);
            const QStringList told = on.start();
            EXPECT_TRUE(told.isEmpty()) << joined(told).toStdString();
            EXPECT_EQ(on.at(kFile), QByteArray("later contents\r\n"));
            EXPECT_TRUE(on.kept().empty());
        }
    }
}

// The engineer's drive, mounted at /media/eng/drive on the device 0x811,
// holding f.txt, of the file system `fileSystem`.
void plugInDrive(SimulatedDisk& disk, FileSystemInfo fileSystem)
{
    disk.makeFolders("/media/eng/drive");
    disk.writeFile("/media/eng/drive/f.txt", kOld);
    disk.makeFolders("/away");
    disk.mount("/media/eng/drive", 0x811, fileSystem);
}

// A journal whose file is not surely the file a save writes (its drive's
// identity follows the device, and the device differs; or its file system
// is surely another) is not that file's: the save leaves it to its own
// path and goes on, and the start settles it and says so.
TEST(JournalLooks, AJournalNotSurelyOfTheFileIsLeftToItsOwnPath)
{
    struct Row {
        const char* name;
        FileSystemInfo drive;
        bool driveAway;  // the drive unplugged meanwhile
        const char* atTheStart;
    };
    const Row rows[] = {
        {"a vfat drive, at its place", {0xb1b1, kVfat}, false, "已恢复为保存前的内容"},
        {"a vfat drive, away", {0xb1b1, kVfat}, true, "下次启动时将再次检查"},
        {"an ext4 drive, at its place", {0xa1a1, kExt}, false, "已恢复为保存前的内容"},
        {"an ext4 drive, away", {0xa1a1, kExt}, true, "下次启动时将再次检查"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Disk on;
        plugInDrive(on.disk, row.drive);
        on.killSave("/media/eng/drive/f.txt", kNew);
        const QByteArray left = on.at("/media/eng/drive/f.txt");
        const std::vector<QByteArray> journal = on.kept();
        ASSERT_EQ(journal.size(), 1u);
        if (row.driveAway)
            on.disk.move("/media/eng/drive", "/away/drive");

        EXPECT_EQ(on.save(kFile, kNew), std::nullopt);
        EXPECT_EQ(on.at(kFile), kNew);
        EXPECT_EQ(on.kept(), journal) << "the other file's journal waits";
        if (!row.driveAway) {
            EXPECT_EQ(on.at("/media/eng/drive/f.txt"), left);
        }
        const QStringList told = on.start();
        ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
        EXPECT_TRUE(told[0].contains(QString::fromUtf8(row.atTheStart))) << told[0].toStdString();
    }
}

// A save died; another program put a new file at the file's name. The
// next save settles the journal of the file's name first: the old contents
// are kept aside and named, and the save is refused for the engineer to
// look, never for a journal's name taken.
TEST(JournalLooks, ASaveOverAnotherFileAtTheNameSaysWhereTheOldContentsAre)
{
    struct Row {
        const char* name;
        bool holdsWhatTheSaveLeft;
    };
    const Row rows[] = {{"holding other contents", false}, {"holding what the save left", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Disk on;
        on.killSave(kFile, kNew);
        const QByteArray standing = row.holdsWhatTheSaveLeft ? on.at(kFile) : kOthers;
        {
            const textio::ScopedFileCalls inForce(on.disk);
            ASSERT_EQ(on.disk.unlink(AT_FDCWD, kFile, 0), 0);
        }
        on.disk.writeFile(kFile, standing);

        const std::optional<QString> refused = on.save(kFile, "later contents\r\n");
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->contains(QStringLiteral("此后该文件已被改动，未予恢复；保存前的原内容在“%1/f.txt.")
                                          .arg(textio::dataFolder())))
            << refused->toStdString();
        EXPECT_TRUE(refused->endsWith(QStringLiteral("本次未保存，请核对后再保存。"))) << refused->toStdString();
        EXPECT_EQ(on.at(kFile), standing);
        const std::vector<QByteArray> kept = on.kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(refused->contains(QFile::decodeName(kept[0]))) << kept[0].constData();
        EXPECT_EQ(on.at(data() + '/' + kept[0]), kOld);

        EXPECT_EQ(on.save(kFile, "later contents\r\n"), std::nullopt);
        EXPECT_EQ(on.at(kFile), QByteArray("later contents\r\n"));
    }
}

// With no journal of the file in the journals' folder (none at all, or
// another file's), any one call of a save failing (too many open files, no
// memory, a read error) never names a journal of the file: there is none.
TEST(JournalLooks, ASaveNamesNoJournalWhereNoneIs)
{
    struct Row {
        const char* name;
        bool anotherFilesJournal;
    };
    const Row rows[] = {{"no journal", false}, {"another file's journal", true}};
    for (const Row& row : rows) {
        for (const int error : kPassingErrors) {
            SCOPED_TRACE(std::string(row.name) + ", " + ::strerrorname_np(error));
            Disk on;
            on.disk.makeFolders(data() + "/saves", 0700);
            if (row.anotherFilesJournal) {
                on.disk.writeFile("/srv/share/h.txt", kOld);
                on.killSave("/srv/share/h.txt", kNew);
            }
            QString ownJournal;
            {
                const textio::ScopedFileCalls inForce(on.disk);
                ASSERT_EQ(textio::journalNameFor(textio::dataFolder() + QStringLiteral("/saves"),
                                                 QString::fromLatin1(kFile), ownJournal),
                          0);
            }
            SimulatedDisk dry = on.disk.powerCut(KeepAll);
            std::swap(dry, on.disk);
            ASSERT_EQ(on.save(kFile, kNew), std::nullopt);
            std::swap(dry, on.disk);
            for (int n = 1; n <= dry.callCount(); ++n) {
                SimulatedDisk failing = on.disk.powerCut(KeepAll);
                failing.failCall(n, error);
                std::swap(failing, on.disk);
                const std::optional<QString> told = on.save(kFile, kNew);
                std::swap(failing, on.disk);
                if (!told)
                    continue;
                EXPECT_FALSE(told->contains(ownJournal)) << "call " << n << ": " << told->toStdString();
                if (!row.anotherFilesJournal) {
                    EXPECT_FALSE(told->contains(QStringLiteral(".journal”"))) << "call " << n << ": " << told->toStdString();
                }
            }
        }
    }
}

// A save that cannot read the file's identity (its status, its file
// system) writes no journal that records none, and one that cannot tell
// how long a name the journals' folder takes writes none under a guessed
// name; either leaves the file as it was.
TEST(JournalLooks, ASaveThatCannotReadItsFilesIdentityWritesNothing)
{
    struct Row {
        const char* name;
        Look look;
    };
    const Row rows[] = {
        {"the file's status, for its journal", {CallKind::Status, kFile, 3}},
        {"the file's file system, for its journal", {CallKind::FileSystem, kFile}},
        {"the longest name the journals' folder takes, for its journal", {CallKind::LongestName, "/saves"}},
    };
    for (const Row& row : rows) {
        for (const int error : kPassingErrors) {
            SCOPED_TRACE(std::string(row.name) + ", " + ::strerrorname_np(error));
            Disk on;
            EXPECT_EQ(on.saveFailing(kFile, kNew, row.look, error),
                      QStringLiteral("无法保存文件“/srv/share/f.txt”：所在文件夹不能写入，数据文件夹中也无法保存原内容的副本（%1）")
                          .arg(textio::reasonInWords(error)));
            EXPECT_EQ(on.at(kFile), kOld);
            EXPECT_TRUE(on.kept().empty());
        }
    }
}

// ------------------------------------------------------------ the start

// At the start, where one look fails (the listing of the journals, a
// journal's open, status or same-file check), nothing is decided: the
// engineer is told which journal, or the folder, waits for the next start;
// no journal is set aside, the file is untouched; the next start restores.
TEST(JournalLooks, AStartThatCannotTellSaysWhatWaits)
{
    struct Row {
        const char* name;
        Look look;
        const char* waits;  // what the message names
    };
    const Row rows[] = {
        {"the listing of the journals", {CallKind::Names, "/saves", 2}, "/saves”"},
        {"the journal's open", {CallKind::Open, ".journal"}, ".journal”"},
        {"the journal's status", {CallKind::Status, ".journal", 1}, ".journal”"},
        {"the journal's status, in its same-file check", {CallKind::Status, ".journal", 2}, ".journal”"},
        {"the journal's status, as it is read", {CallKind::Status, ".journal", 3}, ".journal”"},
        {"the journal's same-file check", {CallKind::StatusAt, ".journal"}, ".journal”"},
    };
    for (const Row& row : rows) {
        for (const int error : kPassingErrors) {
            SCOPED_TRACE(std::string(row.name) + ", " + ::strerrorname_np(error));
            Disk on;
            on.killSave(kFile, kNew);
            const QByteArray left = on.at(kFile);
            const std::vector<QByteArray> journal = on.kept();

            QStringList told = on.startFailing(row.look, error);
            ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
            EXPECT_TRUE(told[0].contains(QString::fromUtf8(row.waits))) << told[0].toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("下次启动时将再次检查"))) << told[0].toStdString();
            EXPECT_EQ(on.kept(), journal) << "nothing set aside";
            EXPECT_EQ(on.at(kFile), left);

            told = on.start();
            ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("已恢复为保存前的内容"))) << told[0].toStdString();
            EXPECT_EQ(on.at(kFile), kOld);
        }
    }
}

// A copy of old contents whose name did not reach the disk keeps its
// journal; where the next start cannot look at that copy (or cannot tell
// how long a name the data folder takes, which the copy's name needs), it
// decides nothing: no second copy is made beside it, the journal waits, and the
// start after names the one copy.
TEST(JournalLooks, ACopyThatCannotBeLookedAtGetsNoSecondBesideIt)
{
    struct Row {
        const char* name;
        Look look;
    };
    const Row rows[] = {
        {"the copy's name", {CallKind::StatusAt, ".old"}},
        {"the copy's open", {CallKind::Open, ".old"}},
        {"the copy's read", {CallKind::Read, ".old"}},
        {"the longest name the data folder takes, for the copy's name", {CallKind::LongestName, "/home/eng/data"}},
    };
    for (const Row& row : rows) {
        for (const int error : kPassingErrors) {
            SCOPED_TRACE(std::string(row.name) + ", " + ::strerrorname_np(error));
            Disk on;
            on.killSave(kFile, kNew);
            on.disk.writeFile(kFile, kOthers);
            // The copy is made whole, its name not flushed: the journal stays.
            on.startFailing({CallKind::Sync, data()}, EIO);
            ASSERT_EQ(on.kept().size(), 2u);

            QStringList told = on.startFailing(row.look, error);
            ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
            EXPECT_TRUE(told[0].contains(QStringLiteral("下次启动时将再次尝试"))) << told[0].toStdString();
            EXPECT_EQ(on.kept().size(), 2u) << "the journal and one copy";

            told = on.start();
            ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
            const std::vector<QByteArray> kept = on.kept();
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(told[0].contains(QFile::decodeName(data() + '/' + kept[0]))) << told[0].toStdString();
            EXPECT_EQ(on.at(data() + '/' + kept[0]), kOld);
        }
    }
}

// A journal that cannot be used (writable by others) is moved aside under
// a name made to fit its folder; where the start cannot tell how long a
// name the folder takes, it moves nothing under a guessed name: the
// journal stays, is said to, and the next start moves it aside.
TEST(JournalLooks, AnUnusableJournalStaysWhereItsFoldersLongestNameCannotBeRead)
{
    for (const int error : kPassingErrors) {
        SCOPED_TRACE(::strerrorname_np(error));
        Disk on;
        on.killSave(kFile, kNew);
        const std::vector<QByteArray> journal = on.kept();
        ASSERT_EQ(journal.size(), 1u);
        {
            const textio::ScopedFileCalls inForce(on.disk);
            ASSERT_EQ(on.disk.changeModeAt(AT_FDCWD, data() + '/' + journal[0], 0666), 0);
        }

        QStringList told = on.startFailing({CallKind::LongestName, "/saves"}, error);
        ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("也无法移开（%1）").arg(textio::reasonInWords(error))))
            << told[0].toStdString();
        EXPECT_EQ(on.kept(), journal);

        told = on.start();
        ASSERT_EQ(told.size(), 1) << joined(told).toStdString();
        EXPECT_TRUE(told[0].contains(QStringLiteral("已改名为"))) << told[0].toStdString();
        const std::vector<QByteArray> kept = on.kept();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(kept[0].endsWith(".unusable")) << kept[0].constData();
    }
}

// The copies of old contents the messages name.
QStringList copiesNamedIn(const QStringList& messages)
{
    static const QRegularExpression named(QStringLiteral("“([^”]*\\.old)”"));
    QStringList copies;
    for (const QString& message : messages) {
        for (const QRegularExpressionMatch& m : named.globalMatch(message))
            copies << m.captured(1);
    }
    return copies;
}

// A start killed after any of its calls, then a start run whole: what the
// engineer was handed (by the killed start before it died, and by the
// next) tells every outcome at least once: a file restored is said to be,
// and a copy of old contents in the data folder is named.
TEST(JournalLooks, AStartKilledBeforeItsMessageIsHandedOverTellsItAgain)
{
    struct Row {
        const char* name;
        bool changedSince;  // another program wrote the file after the save died
    };
    const Row rows[] = {{"the file as its save left it", false}, {"the file changed since", true}};
    const PowerCut cuts[] = {KeepAll, KeepFlushedOnly};
    for (const Row& row : rows) {
        Disk on;
        on.killSave(kFile, kNew);
        if (row.changedSince)
            on.disk.writeFile(kFile, kOthers);
        const SimulatedDisk before = on.disk.powerCut(KeepAll);
        SimulatedDisk whole = before.powerCut(KeepAll);
        {
            const textio::ScopedFileCalls inForce(whole);
            textio::recoverInterruptedSaves();
        }
        for (const PowerCut& cut : cuts) {
            for (int n = 1; n <= whole.callCount(); ++n) {
                SCOPED_TRACE(QStringLiteral("%1, killed after call %2, %3")
                                 .arg(QString::fromUtf8(row.name))
                                 .arg(n)
                                 .arg(cut.keep == PowerCut::Keep::All ? QStringLiteral("all kept")
                                                                      : QStringLiteral("flushed only"))
                                 .toStdString());
                on.disk = before.powerCut(KeepAll);
                on.disk.cutAfterCall(n, cut);
                QStringList handed;
                {
                    const textio::ScopedFileCalls inForce(on.disk);
                    textio::recoverInterruptedSaves([&](const QString& message) {
                        if (!on.disk.isCut())
                            handed << message;
                    });
                }
                if (on.disk.isCut())
                    on.disk = on.disk.takeImage();
                handed << on.start();

                const QStringList copies = copiesNamedIn(handed);
                for (const QByteArray& file : on.kept()) {
                    EXPECT_FALSE(file.startsWith("saves/")) << file.constData();
                    EXPECT_TRUE(copies.contains(QFile::decodeName(data() + '/' + file)))
                        << file.constData() << " never named in\n" << joined(handed).toStdString();
                }
                if (row.changedSince) {
                    EXPECT_EQ(on.at(kFile), kOthers);
                    EXPECT_FALSE(copies.isEmpty()) << joined(handed).toStdString();
                } else {
                    EXPECT_EQ(on.at(kFile), kOld);
                    EXPECT_TRUE(joined(handed).contains(QStringLiteral("已恢复为保存前的内容")))
                        << joined(handed).toStdString();
                }
            }
        }
    }
}

// Where the data folder (or a folder above it) or its journals' folder
// should be, something else stands: the start says what stands there and
// what it stops, and speaks of no journal, since none can be there; a save
// that needs a journal says the same.
TEST(JournalLooks, WhatStandsInTheDataFoldersPlaceIsTold)
{
    struct Row {
        const char* name;
        QByteArray standing;  // "": the data folder; "/..": the folder above it; else below it
        const char* start;    // "%1": what stands there, "%2": the data folder
    };
    const Row rows[] = {
        {"a file in the place of the data folder", "",
         "“%1”是一个文件，不是文件夹，程序的数据文件夹“%2”无法使用；在将其移开之前，不能写入的文件夹中的文件无法保存。"},
        {"a file in the place of the folder above it", "/..",
         "“%1”是一个文件，不是文件夹，程序的数据文件夹“%2”无法使用；在将其移开之前，不能写入的文件夹中的文件无法保存。"},
        {"a file in the place of the journals' folder", "/saves",
         "数据文件夹中的“%1”是一个文件，不是文件夹；在将其移开之前，不能写入的文件夹中的文件无法保存。"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Disk on;
        const QString standing = QDir::cleanPath(textio::dataFolder() + QFile::decodeName(row.standing));
        SimulatedDisk disk;
        disk.makeFolders(QFile::encodeName(QFileInfo(standing).path()));
        disk.writeFile(QFile::encodeName(standing), "x", 0600);
        disk.makeFolders("/srv/share");
        disk.writeFile(kFile, kOld);
        std::swap(disk, on.disk);
        const std::optional<QString> refused = on.save(kFile, kNew);
        EXPECT_EQ(on.start(), QStringList{QString::fromUtf8(row.start).arg(standing, textio::dataFolder())});
        ASSERT_TRUE(refused.has_value());
        EXPECT_TRUE(refused->endsWith(QStringLiteral("（“%1”是一个文件，不是文件夹）").arg(standing)))
            << refused->toStdString();
        EXPECT_EQ(on.at(kFile), kOld);
    }
}

// ------------------------------------------------------------ every call, one error

namespace sweep {

constexpr const char* kLink = "/srv/share/g.txt";  // a hard link of kFile
constexpr const char* kByFolderLink = "/srv/alias/f.txt";  // kFile through a link to its folder

constexpr quint64 kXfs = 0x58465342;

// What a sweep starts from: a save of the file through `diedThrough` died
// once it wrote the file, its folder on a drive of the kind `drive` (0:
// the root file system, ext4), which tells no UUID and, where
// `pluggedInAgain`, came back at its place under another device number
// (so that its identity, made from the device, tells nothing);
// `changedSince` where another program wrote the file after. The next save
// goes through `savedThrough`.
struct Start {
    const char* name;
    QByteArray diedThrough;
    bool changedSince;
    QByteArray savedThrough;
    quint64 drive = 0;
    bool pluggedInAgain = false;
};

const Start kStarts[] = {
    {"died through its hard link, saved through its path", kLink, false, kFile},
    {"died through its path, saved through its path", kFile, false, kFile},
    {"died through its path, saved through its hard link", kFile, false, kLink},
    {"died through its hard link, the file changed since, saved through its path", kLink, true, kFile},
    {"died through a link to its folder, saved through its path", kByFolderLink, false, kFile},
    {"vfat: died through a link to its folder, saved through its path", kByFolderLink, false, kFile, kVfat},
    {"vfat: died through its path, saved through a link to its folder", kFile, false, kByFolderLink, kVfat},
    {"vfat, plugged in again: died through its path, saved through its path", kFile, false, kFile, kVfat, true},
    {"xfs, plugged in again: died through its hard link, saved through its path", kLink, false, kFile, kXfs, true},
};

const int kErrors[] = {EIO, EMFILE, ENOMEM, EINTR};

// The disk once the save of `start` died.
void prepare(Disk& on, const Start& start)
{
    {
        const textio::ScopedFileCalls inForce(on.disk);
        ASSERT_EQ(on.disk.link(AT_FDCWD, kFile, AT_FDCWD, kLink), 0);
    }
    on.disk.symlink("/srv/share", "/srv/alias");
    if (start.drive != 0)
        on.disk.mount("/srv/share", 0x811, {0xb1b1, start.drive});
    on.killSave(start.diedThrough, kNew);
    ASSERT_EQ(on.kept().size(), 1u);
    if (start.pluggedInAgain)
        on.disk.mount("/srv/share", 0x812, {0xb2b2, start.drive});
    if (start.changedSince)
        on.disk.writeFile(kFile, kOthers);
}

// For each call `run` makes on the disk once the save of `start` died,
// and each passing error: `trial` on that disk with that call failing once
// for that error, and the file as the dead save left it.
void forEachFailingCall(const Start& start, const std::function<void(Disk&)>& run,
                        const std::function<void(Disk&, const QByteArray&)>& trial)
{
    Disk base;
    prepare(base, start);
    const QByteArray left = base.at(kFile);
    SimulatedDisk dry = base.disk.powerCut(KeepAll);
    std::swap(dry, base.disk);
    run(base);
    std::swap(dry, base.disk);
    for (const int error : kErrors) {
        for (int n = 1; n <= dry.callCount(); ++n) {
            SCOPED_TRACE(QStringLiteral("%1, %2 at call %3")
                             .arg(QString::fromUtf8(start.name), QString::fromUtf8(::strerrorname_np(error)))
                             .arg(n)
                             .toStdString());
            Disk on;
            on.disk = base.disk.powerCut(KeepAll);
            on.disk.failCall(n, error);
            trial(on, left);
        }
    }
}

} // namespace sweep

// A save of the file after a save of it died (each through its path or a
// hard link), with any one of its calls failing once for a passing error:
// a save told ok stays saved whatever the starts after it
// do; a refused one leaves the file for the next start to put right, and
// no start is silent while the file stays as a dead save left it.
TEST(JournalLooks, OneErrorAtAnyCallOfASaveAfterOneDiedTakesNothingBack)
{
    const QByteArray later = kNew;  // the engineer saves again what the dead save wrote
    for (const sweep::Start& start : sweep::kStarts) {
        const auto save = [&](Disk& on) { return on.save(start.savedThrough, later); };
        sweep::forEachFailingCall(start, save, [&](Disk& on, const QByteArray& left) {
            const std::optional<QString> refused = save(on);
            const QByteArray afterSave = on.at(kFile);
            on.disk = on.disk.powerCut(KeepAll);
            const QStringList told = on.start();
            const QByteArray afterStart = on.at(kFile);
            if (!refused) {
                EXPECT_EQ(afterSave, later);
                EXPECT_EQ(afterStart, later) << "the start took the save back: " << joined(told).toStdString();
            } else if (!start.changedSince) {
                EXPECT_TRUE(afterStart == kOld || afterStart == later)
                    << refused->toStdString() << "\nthen\n" << joined(told).toStdString();
            }
            if (!start.changedSince && afterStart == left) {
                EXPECT_FALSE(told.isEmpty()) << "a silent start, the file half written";
            }
            const QStringList again = on.start();
            EXPECT_TRUE(again.isEmpty()) << joined(again).toStdString();
            EXPECT_EQ(on.at(kFile), afterStart);
        });
    }
}

// A start after a save died (through a hard link or its own path), with
// any one of its calls failing once for a passing error: where the file
// still holds what the dead save left, the start says what waits; the
// start after it puts the file right; a save between them told ok is not
// taken back.
TEST(JournalLooks, OneErrorAtAnyCallOfAStartLeavesNothingUntold)
{
    const QByteArray later = kNew;  // the engineer saves again what the dead save wrote
    for (const sweep::Start& start : sweep::kStarts) {
        for (const bool savedBetween : {false, true}) {
            SCOPED_TRACE(savedBetween ? "a save between" : "no save between");
            sweep::forEachFailingCall(start, [](Disk& on) { on.start(); }, [&](Disk& on, const QByteArray& left) {
                const QStringList told = on.start();
                on.disk = on.disk.powerCut(KeepAll);
                if (on.at(kFile) == left && !start.changedSince) {
                    EXPECT_FALSE(told.isEmpty()) << "a silent start, the file half written";
                }
                std::optional<QString> refused;
                if (savedBetween) {
                    refused = on.save(start.savedThrough, later);
                    on.disk = on.disk.powerCut(KeepAll);
                }
                const QStringList next = on.start();
                const std::string said = joined(told).toStdString() + "\nthen\n" + joined(next).toStdString()
                    + (refused ? "\nrefused: " + refused->toStdString() : std::string());
                if (savedBetween && !refused)
                    EXPECT_EQ(on.at(kFile), later) << said;
                else if (!start.changedSince)
                    EXPECT_EQ(on.at(kFile), kOld) << said;
                else
                    EXPECT_EQ(on.at(kFile), kOthers) << said;
                for (const QByteArray& file : on.kept())
                    EXPECT_FALSE(file.startsWith("saves/")) << file.constData() << " waits still";
            });
        }
    }
}

} // namespace
