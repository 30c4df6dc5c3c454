// The next-run calculator: one step of a task's repetition rule, then past holidays.
#pragma once

#include <QString>

namespace skedo {

// The text of a frequency up to its first blank ("Monthly" for "Monthly 5").
QString frequencyWord(const QString& frequency);

// Moves startDate and/or startTime of the row one step of its frequency; calls reloadEditor before
// the holiday step; saves the task file once start-up is complete.
void advanceTask(int row);

// Whether the weekday of the row's startDate is named in its frequency.
bool isScheduledDay(int row);

} // namespace skedo
