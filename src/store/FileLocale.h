// The locale whose date and time forms sktab.dat and sktab.bak hold, recorded per data folder.
#pragma once

#include "store/TaskFileFormat.h"

#include <QString>

namespace skedo {

// Rewrites startDate and startTime of the task rows, read with the forms of the locale named
// writtenIn, in the current locale's canonical forms. A text that does not read is left as it is.
void convertStartsFrom(TaskFileRows& rows, const QString& writtenIn, bool clock24);

// Moves the one pair of records that earlier versions kept for all folders to the folder named
// by "Path" (the folder they were written for). Called by the load before it sets "Path".
void moveSharedLocaleRecords();

// Reads the data folder's records from the settings store; the empty text when none is recorded
// (a file written before the records existed counts as written in the current locale).
QString recordedTaskFileLocale();
QString recordedBackupLocale();

// sktab.dat was just written in the current locale.
void recordTaskFileInCurrentLocale();
// sktab.bak was just made a copy of sktab.dat.
void recordBackupCopiedFromTaskFile();
// sktab.dat was just made a copy of sktab.bak.
void recordTaskFileRestoredFromBackup();

} // namespace skedo
