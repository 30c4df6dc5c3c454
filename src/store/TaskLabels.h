// How activity lines and questions name a task: "N task" and "N (task)".
#pragma once

#include "store/TaskTable.h"

#include <QString>

namespace skedo {

// The number, one blank and the task text, as the activity lines name a task: "3 /bin/backup".
QString taskLabel(const TaskRow& row);
// The number, " (", the task text and ")", as the questions name a task: "3 (/bin/backup)".
QString taskLabelInParentheses(const TaskRow& row);

// The same for a row of the process-wide table.
QString taskLabel(int row);
QString taskLabelInParentheses(int row);

} // namespace skedo
