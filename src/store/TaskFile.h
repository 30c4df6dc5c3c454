// The task file sktab.dat with its backup sktab.bak: load, recovery, save, default file.
#pragma once

#include "store/TaskFileFormat.h"

#include <QString>

namespace skedo {

QString taskFilePath();   // data folder + "/sktab.dat"
QString backupFilePath(); // data folder + "/sktab.bak"

// Fills the task table, taskCount, clock24 and smtpServer from sktab.dat, recovering from a missing
// or invalid file with the user's consent. A file that a recovery replaces is kept beside it first
// ("sktab.dat.invalid-<date-time>", "sktab.bak.invalid-..." or, for a backup the user chose not to
// restore, "sktab.bak.unused-..."), and the question and the log say where. Returns false when the user chose to end
// the program (closingByProgram is then set and the removeTrayIcon and shutdownProgram hooks have been called).
bool loadTaskFile();

// Copies sktab.dat to sktab.bak, writes the table to sktab.dat so that a crash at any moment leaves a
// complete file, then calls refreshTaskList. A field longer than kMaxFieldLength is cut first, with a
// pane and log line. Returns false when the file could not be written; the pane and the log then
// say why, once for each new cause, and again when a save succeeds after failing.
bool saveTaskFile();
// Whether the last write of the task file failed: an operation that saves and returns nothing
// (adding, removing, enabling a task) is asked afterwards whether its change reached the file.
bool lastTaskFileSaveFailed();

// saveTaskFile after a change the engine made to one row, its start texts written in their
// canonical forms. Within a batch only that row's start texts are read again, not every row's, so
// that a tick launching 500 tasks does not read 500 rows at each launch; the rest are settled once
// when the batch ends. Outside a batch it is saveTaskFile.
bool saveTaskRow(int row);

// The saves asked for while a batch lives (one pass of a timer handler: a tick launching many tasks)
// are written once, when the batch ends, with the same backup copy and durability; the table is
// refreshed at each of them as after a save. Only the batch's own call chain is held back: a save
// from a handler run in an event loop nested inside it is written at once (and takes the held-back
// changes with it). A wait that lets the event loop run writes the pending save first
// (writePendingSave), so that no other handler runs with the file behind the table.
class SaveBatch {
public:
    SaveBatch();
    ~SaveBatch();
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

private:
    int outerLoopLevel_;
};

// Writes a save that an open batch holds back; nothing when none is pending.
void writePendingSave();

// Empties the table and writes a task file holding only the default settings row.
void writeDefaultTaskFile();

// The recovery run when a load finds the file invalid; same result as loadTaskFile.
bool recoverInvalidTaskFile();

// Rewrites startDate and startTime of every task row in their canonical forms, then redraws the grid.
// Within a batch the forms are settled once, at its end or at its next saveTaskFile, since a pass
// of the scheduler refreshes several times per launch and writes canonical texts itself.
void refreshTaskList();

// The count of invalid files met since the program started and the save failure last reported
// (tests reset both).
void resetInvalidFileCount();

} // namespace skedo
