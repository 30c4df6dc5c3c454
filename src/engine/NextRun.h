// The next-run calculator applied to a task row: one step of its rule, then past holidays.
#pragma once

#include "engine/NextStart.h"

#include <QDateTime>

#include <optional>

namespace skedo {

// Moves startDate and/or startTime of the row one step of its frequency (the located step of
// NextStart.h, on the local clock); calls reloadEditor before the holiday step; saves the task file
// once start-up is complete. The instant the step meant is kept beside the row (its KnownStart).
// To ask when a row would run next without changing it, use nextLocatedStart on rowStart.
void advanceTask(int row);

// Whether the weekday of the row's startDate is named in its frequency.
bool isScheduledDay(int row);

// The row's start on the local time line: the instant the last step meant while the texts still
// read as what it wrote; otherwise read from the texts, a repeated time taken after the task's last
// run as the run history knows it (runs.log across a restart).
LocatedStart rowStart(int row);
// The instant of the row's start; none without a readable date and time.
std::optional<qint64> startInstantOf(int row);

} // namespace skedo
