// A task file that does not read is refused here and never replaced: recovering it is the
// program's own start-up's, with the user's consent.
#include "cli/TaskFileChanges.h"

#include "cli/CliData.h"
#include "core/DateText.h"
#include "store/FileLocale.h"
#include "store/RegularFile.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>

namespace skedo::cli {
namespace {

struct TaskFileChangesText {
    Q_DECLARE_TR_FUNCTIONS(TaskFileChanges)
};

} // namespace

ChangeOutcome changeTaskFile(const std::function<ChangeOutcome()>& change)
{
    const DataFileRead read = readDataFile(taskFilePath(), kMaxTaskFileBytes);
    if (read.outcome != DataFileOutcome::Read && read.outcome != DataFileOutcome::Missing)
        return {false, 0, read.reason};
    TaskRead tasks = readTasks();
    if (!tasks.rows)
        return {false, 0, tasks.reason};
    bool windows1252 = false;
    if (read.outcome == DataFileOutcome::Read)
        parseTaskFile(read.content, &windows1252);
    // Its original is kept by the program's start-up when it turns it into UTF-8; a command does not.
    if (windows1252)
        return {false, 0,
                TaskFileChangesText::tr("%1 is not UTF-8; start Skedo once, which keeps the original and converts it")
                    .arg(taskFilePath())};
    TaskTable& table = taskTable();
    table.clear();
    table.clock24 = datetext::clock24();
    for (size_t r = 0; r < tasks.rows->size() && r < table.rows.size(); ++r)
        table.rows[r] = (*tasks.rows)[r];
    table.taskCount = tasks.taskCount();
    table.smtpServer = table.rows[0][SettingsField::mailServer];
    return change();
}

} // namespace skedo::cli
