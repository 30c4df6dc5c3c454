// The process-wide task table.
#include "store/TaskTable.h"

namespace skedo {

void TaskTable::clear()
{
    for (auto& row : rows)
        row.fill(QString());
    runtime.fill(TaskRuntime{});
    taskCount = 0;
    clock24 = false;
    smtpServer.clear();
}

TaskTable& taskTable()
{
    static TaskTable table;
    return table;
}

bool isReminderTask(const QString& task)
{
    return QStringView(task).trimmed().compare(kReminderMarker, Qt::CaseInsensitive) == 0;
}

bool isReminder(const TaskRow& row)
{
    return isReminderTask(row[Field::task]);
}

bool isInProgress(const QString& status)
{
    return status == statustext::waiting || status == statustext::starting || status == statustext::running;
}

} // namespace skedo
