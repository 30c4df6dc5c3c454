// The next-run calculator: one step of a task's repetition rule, then past holidays.
#pragma once

namespace skedo {

// Moves startDate and/or startTime of the row one step of its frequency; calls reloadEditor before
// the holiday step; saves the task file once start-up is complete.
void advanceTask(int row);

// Whether the weekday of the row's startDate is named in its frequency.
bool isScheduledDay(int row);

} // namespace skedo
