// The output files of each task, known in memory: listed once at start-up and kept by the writes,
// so that pruning a task's old outputs never lists the folder.
#pragma once

#include <QString>
#include <QStringList>

namespace skedo {

// Lists the output folder once (the start-up job), adding every task's files to what the writes
// already noted. A folder that is a link, or no folder at all, gives nothing.
void indexOutputFolder(const QString& outputFolder);

// A run's file was created in the output folder under this name (a name reserved for it stops
// being only reserved).
void noteOutputCreated(const QString& outputFolder, int taskNumber, const QString& name);

// Holds a name for a run whose file the file thread creates later; false when the name is a file's
// or held already. A held name is never pruned: only files are.
bool reserveOutputName(const QString& outputFolder, int taskNumber, const QString& name);
// Lets go of a held name whose file could not be created.
void dropReservedOutputName(const QString& outputFolder, int taskNumber, const QString& name);

// Deletes all but the `keep` newest files of the task that the index knows, and forgets them.
// Returns how many it deleted.
int pruneIndexedOutputs(const QString& outputFolder, int taskNumber, int keep);

// The names the index holds for a task, oldest first (tests).
QStringList indexedOutputs(const QString& outputFolder, int taskNumber);

// Every name the index holds for the folder.
QStringList indexedOutputNames(const QString& outputFolder);

// Forgets everything (tests, between folders).
void resetOutputIndex();

} // namespace skedo
