// In-place saves and starts on a simulated disk, as the program makes
// them, for the tests of journals: a save killed part-way, and one call of
// a save or a start failing.
#pragma once

#include "simulated_disk.h"

#include "textio/file_calls.h"
#include "textio/file_handles.h"
#include "textio/in_place_save.h"
#include "textio/save_journal.h"
#include "textio/testing/scoped_file_calls.h"
#include "textio/testing/write_fault.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

// One call of a save or a start: the nth (from 1) of its kind on a path
// that ends with `pathEnd` (for a call on an open file, the path it was
// opened by).
struct Look {
    textio::testing::CallKind kind;
    QByteArray pathEnd;
    int nth = 1;
};

// In-place saves and starts on a simulated disk: the data folder in
// /home/eng/data, the root file system ext4 on the device 0x801.
class SimulatedSaves {
public:
    SimulatedSaves()
    {
        disk.makeFolders("/home/eng/data", 0700);
        qputenv("XDG_DATA_HOME", "/home/eng/data");
    }
    ~SimulatedSaves() { qputenv("XDG_DATA_HOME", dataHome_); }
    SimulatedSaves(const SimulatedSaves&) = delete;
    SimulatedSaves& operator=(const SimulatedSaves&) = delete;

    // Saves `bytes` in place through `path`, as a save of a file in a folder
    // that takes no new file does; killed after `killedAfter` bytes of the
    // file where given.
    std::optional<QString> save(const QByteArray& path, const QByteArray& bytes,
                                std::optional<qint64> killedAfter = std::nullopt)
    {
        const textio::ScopedFileCalls inForce(disk);
        std::optional<textio::ScopedWriteFault> fault;
        if (killedAfter)
            fault.emplace(textio::WriteFault::ProgramKilled, *killedAfter);
        const QString target = QFile::decodeName(path);
        if (std::optional<QString> refusal = textio::settleBeforeSave(target))
            return refusal;
        return textio::saveInPlace(target, bytes);
    }
    QStringList start()
    {
        const textio::ScopedFileCalls inForce(disk);
        return textio::recoverInterruptedSaves();
    }
    // The journals and copies in the data folder.
    std::vector<QByteArray> kept() const
    {
        const QByteArray data = QFile::encodeName(textio::dataFolder());
        std::vector<QByteArray> files;
        for (const QByteArray& name : disk.list(data + "/saves"))
            files.push_back("saves/" + name);
        for (const QByteArray& name : disk.list(data)) {
            if (name != "saves")
                files.push_back(name);
        }
        return files;
    }
    QByteArray at(const QByteArray& path) const { return disk.contents(path).value_or("<no file>"); }

    // As save(), with the call `look` finds failing once for `error`.
    std::optional<QString> saveFailing(const QByteArray& path, const QByteArray& bytes, const Look& look, int error)
    {
        failOnce(look, error, [&] { save(path, bytes); });
        return save(path, bytes);
    }
    // The save of `bytes` through `path` killed once it wrote the file: all
    // it wrote is kept, as a killed program leaves it.
    void killSave(const QByteArray& path, const QByteArray& bytes)
    {
        using textio::testing::CallKind;
        textio::testing::SimulatedDisk trial = disk.powerCut(textio::testing::KeepAll);
        std::swap(trial, disk);
        save(path, bytes);
        std::swap(trial, disk);
        int fileFd = -1;
        int write = 0;
        for (const textio::testing::SimulatedCall& call : trial.calls()) {
            if (call.kind == CallKind::Open && call.path == path && call.result == 0) {
                fileFd = call.fd;
            } else if (call.kind == CallKind::Write && call.fd == fileFd) {
                write = call.number;
                break;
            }
        }
        ASSERT_GT(write, 0) << trial.callsText().toStdString();
        disk.cutAfterCall(write, textio::testing::KeepAll);
        save(path, bytes);
        disk = disk.takeImage();
    }
    // As start(), with the call `look` finds failing once for `error`.
    QStringList startFailing(const Look& look, int error)
    {
        failOnce(look, error, [&] { start(); });
        return start();
    }

    textio::testing::SimulatedDisk disk;

private:
    // Makes the call `look` finds, in a trial `run` on a copy of the disk,
    // fail once with `error` on the disk itself. The disk is taken as a restart leaves it (all kept), so that its calls
    // are counted from 1 as the trial's are.
    void failOnce(const Look& look, int error, const std::function<void()>& run)
    {
        disk = disk.powerCut(textio::testing::KeepAll);
        textio::testing::SimulatedDisk trial = disk.powerCut(textio::testing::KeepAll);
        std::swap(trial, disk);
        run();
        std::swap(trial, disk);
        std::map<int, QByteArray> opened;
        int seen = 0;
        for (const textio::testing::SimulatedCall& call : trial.calls()) {
            if (call.kind == textio::testing::CallKind::Open && call.result == 0)
                opened[call.fd] = call.path;
            const QByteArray path = call.path.isEmpty() ? opened[call.fd] : call.path;
            if (call.kind == look.kind && path.endsWith(look.pathEnd) && ++seen == look.nth) {
                disk.failCall(call.number, error);
                return;
            }
        }
        ADD_FAILURE() << "no call " << look.nth << " of " << textio::testing::callKindName(look.kind).toStdString()
                      << " on *" << look.pathEnd.constData() << " in\n"
                      << trial.callsText().toStdString();
    }

    QByteArray dataHome_ = qgetenv("XDG_DATA_HOME");
};
