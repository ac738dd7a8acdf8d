// The rollback journal of a save that writes a file in place: a copy of the
// file's old contents (and of the new ones) in the per-user data folder, on
// the disk before the first byte of the file changes, so that a save that
// dies part-way (the program killed, the power cut) can be put right at the
// next start. Its bytes and the decision they serve: journal_format.h; its
// files and folder: journal_files.h; the settling of one a save left:
// journal_settlement.h; what the engineer is told: journal_messages.h. Its
// bytes, how it knows its file, and its locks, in short: SAVES.md.
//
// The states of a journal, and the function that makes each transition
// (a journal in the data folder's saves/, its state the last byte of it):
//
//             NewFile::create()
//   (none) ----------------------> UNNAMED or PART ---removeLeftParts()---> GONE
//                                        |           (a part a dead save or
//                                        |            start left, unlocked)
//                                        | NewFile::publish(), in
//                                        | SaveJournal::begin()
//                                        v
//      +-- SaveJournal::end() ------- SAVING -------- settle(): unusable() --+
//      |   restoreOrKeep(): a copy     |                                     |
//      |   kept, retire()              | restoreOrKeep(), rollBackSave():    |
//      |                               | markState(Restoring)                |
//      |                               v                                     v
//      |                           RESTORING -------- settle(): unusable() -> SET ASIDE
//      |                               |                      (keepJournalAside(),
//      |                               | restoreOrKeep():      never read again)
//      |                               | the old contents back,
//      |                               | or a copy kept: retire()
//      v                               v
//     DONE <---------------------------+
//      |
//      | retire(): removed, the folder flushed; a done journal left
//      | behind: settle() (markedDone(), then retire())
//      v
//     GONE
//
// SAVING and RESTORING stay as they are wherever their file or the journal
// cannot be settled now (out of reach, held by a running save, not to be
// locked or read, the old contents not to be written back): a later start,
// or the next save of the file, takes them up again. retire() marks DONE
// (flushed) before it removes the journal, so a removal that fails or is
// not flushed leaves a journal no start takes for a save. SaveJournal::begin()
// that fails once the journal has its name retires it: the file is untouched.
//
// Invariants, each with the tests that check it (tests/textio/):
//
//  1. No start finds a journal half written, or takes a running save's for a
//     dead one: it is written whole, flushed and locked before it has its
//     name, and a start removes only parts it can lock.
//     InterruptedSavesTest.AStartNeverTakesTheJournalOfASaveUnderWay,
//     InterruptedSavesTest.PartsADeadSaveOrStartLeftAreRemovedAtTheStart.
//  2. The journal is flushed and its name on the disk before the file's
//     first byte changes. PowerCuts.AfterEveryCallTheFileIsOldOrNewAndNothingSaidIsUntrue.
//  3. A save reports success only once its journal is marked done or its
//     removal is on the disk: no start takes a saved file back.
//     InterruptedSavesTest.ASaveThatReportsSuccessStaysSaved,
//     JournalFaults.AFailedSaveSaysOnlyWhatTheNextStartKeepsTo, PowerCuts.
//  4. A file is written over only when it is the journal's file and holds a
//     state its save or a restore left (leftBySaveOrRestore()): never another
//     file at its name, nor a file reached by another path on a file system
//     whose inode numbers do not last, nor one on another file system.
//     InterruptedSaveDecision.AFileIsTakenAsLeftByItsSaveExactly,
//     InterruptedSavesTest.AFileIsRestoredExactlyWhenItsSaveLeftIt,
//     InterruptedSavesTest.AnotherFileAtItsNameIsNeverRestoredOver,
//     JournalIdentity.AnotherFileAtItsNameIsNeverRestoredOverEvenWhenWritable,
//     JournalIdentity.InodeNumbersAndUuidsDecideOnlyWhereTheyLast,
//     JournalIdentity.AStickThatRenumbersItsFilesIsSettledAtTheJournalsPath,
//     JournalIdentity.TheJournalWaitsForItsOwnFileSystem.
//  5. A restore marks its journal restoring before the file's first byte
//     changes, and writes as a save does (lengthened, the bytes, cut,
//     flushed): one that dies is finished by the next start.
//     InterruptedSavesTest.ARestoreThatDiesIsFinishedByTheNextStart,
//     InterruptedSavesTest.AFailedRollBackIsFinishedByTheNextStart, PowerCuts.
//  6. A journal not marked done is retired only once its old contents are
//     verified in its own file (written back and flushed) or in a copy whole
//     under its name on the disk, which the message names. A file not known
//     to be its own (at its path, on a file system that tells nothing) gets
//     them back only with such a copy.
//     InterruptedSavesTest.ACopyWhoseNameIsNotFlushedKeepsItsJournal,
//     JournalIdentity.AFileNotKnownToBeTheJournalsGetsItsOldContentsOnlyWithACopy,
//     InterruptedSavesTest.OneCopyOfTheOldContentsForEachJournal,
//     JournalIdentity.AStickThatRenumbersItsFilesIsSettledAtTheJournalsPath,
//     PowerCuts.
//  7. Before an in-place save writes, every journal of its file is settled,
//     whatever path it named the file by: no start takes back what a later
//     save wrote. A journal counts as the file's only where its sealed head
//     surely records this file; a save that cannot tell whether one waits
//     (saves/ not listed, a head not read, the file's identity not read) is
//     refused before it writes.
//     JournalIdentity.ALaterSaveThroughAnotherPathIsNeverTakenBack,
//     JournalIdentityTest.ALaterSaveThroughItsOwnPathIsKept,
//     JournalLooks.ASaveThatCannotTellWhetherAJournalOfItsFileWaitsIsRefused,
//     JournalLooks.AJournalNotSurelyOfTheFileIsLeftToItsOwnPath,
//     JournalLooks.ASaveOverAnotherFileAtTheNameSaysWhereTheOldContentsAre,
//     JournalLooks.ASaveThatCannotReadItsFilesIdentityWritesNothing,
//     JournalLooks.OneErrorAtAnyCallOfASaveAfterOneDiedTakesNothingBack.
//  8. A journal is followed only when it is the user's own plain file, not
//     writable by others, no larger than a save makes and whole under its
//     seals; any other is set aside, never followed.
//     InterruptedSaveDecision.OnlyAWholeJournalIsRead,
//     InterruptedSavesTest.AJournalThatCannotBeUsedIsKeptAsideAndNeverFollowed,
//     InterruptedSavesTest.AJournalLargerThanAnySaveMakesIsNotRead.
//  9. A look that fails decides nothing: every look answers found, not
//     found or cannot tell, and cannot tell is never taken for not found.
//     The journal (or, where saves/ cannot be listed, the folder) waits, in
//     the state it has, and the engineer is told which file or journal;
//     only its status or its bytes, never a failed look, set it aside.
//     JournalLooks.AStartThatCannotTellSaysWhatWaits,
//     JournalLooks.ACopyThatCannotBeLookedAtGetsNoSecondBesideIt,
//     InterruptedSavesTest.APassingErrorAtTheStartLeavesTheJournalWaiting,
//     InterruptedSavesTest.AFileOutOfReachWaitsForALaterStart,
//     InterruptedSavesTest.ALockThatFailsIsToldNotTakenForARunningSave,
//     JournalLooks.OneErrorAtAnyCallOfAStartLeavesNothingUntold.
// 10. A journal a running save holds is left to it, and one settled by
//     another start meanwhile is not settled twice.
//     InterruptedSavesTest.AJournalOfAFileASaveHoldsIsLeftToIt,
//     InterruptedSavesTest.AJournalSettledMeanwhileIsLeftAlone.
// 11. A journal marked done only goes, untold, whatever else fails.
//     JournalFaults.AJournalMarkedDoneGoesUntoldWhateverFails.
// 12. What a failed save says of where the old and the new contents are is
//     what the next start finds, whatever a power cut kept.
//     JournalFaults.AFailedSaveSaysOnlyWhatTheNextStartKeepsTo,
//     JournalFaults.AFileChangedDuringAFailedSaveIsNotPromisedBack, PowerCuts.
// 13. A journal whose outcome is told (the file restored, or its old
//     contents kept aside) is retired only once its message has been handed
//     to the program: a start that dies before that tells it again, so no
//     copy of old contents lies in the data folder unnamed.
//     JournalLooks.AStartKilledBeforeItsMessageIsHandedOverTellsItAgain.
// 14. A message names only what exists: a journal only where one is, and
//     what stands in the data folder's place where no folder is.
//     JournalLooks.ASaveNamesNoJournalWhereNoneIs,
//     JournalLooks.WhatStandsInTheDataFoldersPlaceIsTold,
//     InterruptedSavesTest.AJournalLargerThanAnySaveMakesIsToldTooLarge.
#pragma once

#include "textio/journal_format.h"
#include "textio/journal_settlement.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace textio {

// Puts right what saves that died part-way left, at the program's start:
// each file still as its save (or a restore of it that died in turn) left
// it gets its old contents back; a file changed since (another program
// wrote it) is left as it is, and its old contents are kept in a file of
// their own in the data folder; a file out of reach (its folder moved, its
// drive not mounted, its journal not to be locked or read now) waits for a
// later start with its journal; a journal that cannot be used (damaged, not
// the user's own, no plain file, larger than any save makes) is kept aside
// under a name of its own and never followed. The journals' folder is used
// only when it is a folder of the user's alone; a link or anything else
// there is told, never followed. A look that fails decides nothing: the
// journal, or the whole folder where it cannot be listed, waits for the
// next start, and is told so. `tell` is handed the messages for the
// engineer, one for each such file or journal (none when no save died),
// each before its journal is retired: a start that dies before it tells it
// again. A journal of a save still running in another copy of the program
// is left to it.
void recoverInterruptedSaves(const std::function<void(const QString&)>& tell);

// recoverInterruptedSaves(), its messages returned.
QStringList recoverInterruptedSaves();

// ---- for the saves themselves (in_place_save.cpp, textfile.cpp)

// Settles, before a save writes `target` (an absolute path), a journal a
// save of it that died left: the file gets its old contents back when it
// is as that save left it, and the save goes on (it replaces them anyway).
// Returns the refusal to report instead of saving: anything else found
// (the message tells what, and where the old contents are), another
// program is saving it, or whether a journal of it waits cannot be told
// now (the journals' folder not listed, a journal or the file not looked
// at).
std::optional<QString> settleBeforeSave(const QString& target);

// The journal of one in-place save, open and locked while the save runs.
// Destroyed without end() or rollBack(), it stays on the disk, as the
// journal of a save that died.
class SaveJournal {
public:
    SaveJournal() = default;
    ~SaveJournal();
    SaveJournal(const SaveJournal&) = delete;
    SaveJournal& operator=(const SaveJournal&) = delete;

    // Writes the journal of the save of `bytes` over the open file
    // `targetFd` at `target`, holding `old`, and puts it and its name on
    // the disk. Nothing, or why it cannot be written, in words (then the
    // file must not be written).
    std::optional<QString> begin(const QString& target, int targetFd, const QByteArray& old,
                                 const QByteArray& bytes);
    // The new contents are whole on the disk: the journal is marked done
    // and goes. 0 once no start can take the save back; else the error
    // number, and the save must be rolled back.
    int end();
    // The write failed, or end() did, the file holding what `holds` says:
    // the old contents go back into the file. Restored when they are back;
    // else the journal stays, and the next start or save of the file
    // finishes the restore, or, where the journal could not be verified,
    // the journal as the disk holds it decides (failedSaveMessage() tells
    // where the contents are).
    Settlement rollBack(int targetFd, FileHolds holds);

private:
    int folderFd_ = -1;
    QByteArray name_;  // the journal's name in its folder
    int fd_ = -1;
    JournalRecord record_;
    // What was last verified of the journal on the disk.
    JournalOnDisk onDisk_ = JournalOnDisk::Unknown;
};

} // namespace textio
