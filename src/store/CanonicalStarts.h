// The canonical forms of the start dates and times, rewritten only where a text is not yet canonical.
#pragma once

#include "store/TaskTable.h"

namespace skedo {

// Rewrites startDate and startTime of task rows 1 to taskCount in their canonical forms (the short
// date; "hh:mm" or "hh:mm AMPM" by clock24); a text that reads as no date or time is left as it is.
// A text already found to come out unchanged under the same forms and clock is not read again, so
// a refresh after one change costs a comparison per row; the result is the same as reading all.
void canonicaliseStarts(TaskTable& table);

// The same for one task row alone; nothing for a row outside 1 to taskCount.
void canonicaliseStartsOfRow(TaskTable& table, int row);

} // namespace skedo
