// The two ways a task is named in lines and questions.
#include "store/TaskLabels.h"

namespace skedo {

QString taskLabel(const TaskRow& row)
{
    return row[Field::number] + QLatin1Char(' ') + row[Field::task];
}

QString taskLabelInParentheses(const TaskRow& row)
{
    return row[Field::number] + QStringLiteral(" (") + row[Field::task] + QLatin1Char(')');
}

QString taskLabel(int row)
{
    return taskLabel(taskTable().rows[static_cast<size_t>(row)]);
}

QString taskLabelInParentheses(int row)
{
    return taskLabelInParentheses(taskTable().rows[static_cast<size_t>(row)]);
}

} // namespace skedo
