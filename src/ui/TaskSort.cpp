// Sorting the task table by start date, start time or machine; the task numbers follow the order.
#include "ui/MainWindow.h"

#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Scheduler.h"
#include "store/SortSearch.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>

namespace skedo {
namespace {

QString sortKey(const TaskRow& row, const QString& key)
{
    if (key == QLatin1String("date")) {
        const QString text = row[Field::startDate];
        const auto date = datetext::parseDate(text);
        const QString formatted = date ? date->toString(QStringLiteral("MM/dd/yyyy")) : text;
        return formatted.mid(6, 4) + formatted.mid(0, 2) + formatted.mid(3, 2);
    }
    if (key == QLatin1String("time")) {
        const QString text = row[Field::startTime];
        const auto time = datetext::parseTime(text);
        return time ? time->toString(QStringLiteral("HH:mm:ss")) : text;
    }
    if (key == QLatin1String("computer")) {
        const QString machine = row[Field::runTaskOn];
        return machine.isEmpty() ? QCoreApplication::translate("GridText", "Local Machine") : machine;
    }
    return {};
}

} // namespace

void frmMain::sortTasks(const QString& key)
{
    TaskTable& table = taskTable();
    const int count = std::min(table.taskCount, kMaxTasks);
    if (count <= 0)
        return;
    // Entry i holds the old row number and its key; the rows are moved from a copy, so a field
    // holding the separator cannot shift the others.
    PairTable pairs(static_cast<size_t>(count) + 1);
    for (int i = 1; i <= count; ++i)
        pairs[static_cast<size_t>(i)] = {QString::number(i), sortKey(table.rows[static_cast<size_t>(i)], key)};
    clsSortSearch::mQuickSort(pairs, 1, count);

    if (scheduler_)
        scheduler_->disableTimers();
    const auto oldRows = table.rows;
    const auto oldRuntime = table.runtime;
    for (int i = 1; i <= count; ++i) {
        const int k = pairs[static_cast<size_t>(i)][0].toInt();
        if (k < 1 || k > count)
            continue;
        table.state(i) = oldRuntime[static_cast<size_t>(k)];
        for (int f = 1; f < kFieldCount; ++f)
            table.at(i, f) = oldRows[static_cast<size_t>(k)][static_cast<size_t>(f)].trimmed();
    }
    for (int i = 1; i <= count; ++i) {
        table.at(i, Field::number) = QString::number(i);
        table.state(i).runNowRequested = false;
    }
    emit hooks().refillTaskChoosers();
    if (scheduler_)
        scheduler_->enableTimers();
    saveTaskFile();
}

} // namespace skedo
