// The next-run calculator applied to a task row: one step of its rule, then past holidays.
#pragma once

namespace skedo {

// Moves startDate and/or startTime of the row one step of its frequency (the pure step of
// NextStart.h); calls reloadEditor before the holiday step; saves the task file once start-up is
// complete. To ask when a row would run next without changing it, use nextStart.
void advanceTask(int row);

// Whether the weekday of the row's startDate is named in its frequency.
bool isScheduledDay(int row);

} // namespace skedo
