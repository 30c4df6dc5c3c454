// A task row as named values, the form a bus client and the terminal's JSON both read.
#pragma once

#include "store/TaskTable.h"

#include <QVariantMap>

namespace skedo {

// number, task, reminder, arguments, description, startDate, startTime, frequency, status,
// runTaskOn, waitForFiles, requiredFiles, skipHolidays, stopAfter, priority, mailOnLaunch,
// launchAddresses (a list), mailOnComplete, completeAddresses (a list), policies (the policy text).
QVariantMap taskMap(const TaskRow& row);

} // namespace skedo
