// Task rows put straight into the table, for the engine tests and the engine benchmarks alike.
#pragma once

#include "core/DateText.h"
#include "store/TaskTable.h"

#include <QDateTime>

#include <algorithm>

namespace skedo::test {

// Puts an active task in the given row (and raises taskCount) with its start at the given moment,
// every option off and normal priority.
inline void putTask(int row, const QString& task, const QDateTime& start,
                    const QString& frequency = QStringLiteral("Daily mon tue wed thu fri sat sun"))
{
    TaskTable& t = taskTable();
    t.at(row, Field::number) = QString::number(row);
    t.at(row, Field::task) = task;
    t.at(row, Field::startDate) = datetext::shortDate(start.date());
    t.at(row, Field::startTime) = datetext::hhmmAmPm(start.time());
    t.at(row, Field::status) = statustext::active;
    t.at(row, Field::frequency) = frequency;
    for (int f :
         {Field::fileCheck, Field::argsCheck, Field::emailOnLaunch, Field::skipHolidays, Field::emailOnComplete})
        t.at(row, f) = QStringLiteral("0");
    t.at(row, Field::priority) = QStringLiteral("n");
    t.taskCount = std::max(t.taskCount, row);
}

} // namespace skedo::test
