// What the terminal's read-only commands read of the data folder, without ever writing a file there.
#pragma once

#include "engine/NextStart.h"
#include "engine/RunRecord.h"
#include "store/TaskFileFormat.h"

#include <QString>

#include <optional>
#include <vector>

namespace skedo::cli {

// The task file's rows (element 0 the settings row) with their starts in the current locale's
// forms, or the reason it could not be read. A missing task file is a table without tasks.
struct TaskRead {
    std::optional<TaskFileRows> rows;
    QString reason;
    int taskCount() const { return rows ? static_cast<int>(rows->size()) - 1 : 0; }
};
TaskRead readTasks();
// readTasks, with the reason refused on standard error when the file does not read.
TaskRead readTasksOrRefuse();

// holiday.inf as a holiday test; no holidays when it is missing. Nothing when it does not read.
std::optional<HolidayTest> readHolidays(QString& reason);

// The runs of runs-old.log and runs.log, oldest first; lines that are not records are passed over.
std::vector<RunRecord> readRuns();

// A data folder file's path, by the program's folder rules, the folder not created.
QString dataFolderFile(const QString& name);

} // namespace skedo::cli
