// Adding, deleting, disabling and enabling whole tasks, each ending with a save of the task file.
#include "store/TaskOperations.h"

#include "core/DateText.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "store/FieldSeparator.h"
#include "store/FrequencyRule.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"

#include <QCoreApplication>

namespace skedo {
namespace {

// The user-visible texts of this file, found by lupdate under the "TaskOperations" context.
struct TaskOperationsText {
    Q_DECLARE_TR_FUNCTIONS(TaskOperations)
};

QString flagText(quint8 flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

void refuseFullTable()
{
    tell(PromptIcon::Exclamation, kProgramTitle,
         TaskOperationsText::tr("Unable to add task! Skedo can schedule a maximum of %1 tasks. To add an additional "
                                "task, you can delete one or more existing tasks that are less critical.")
             .arg(kMaxTasks));
}

bool isTaskRow(int row)
{
    return row >= 1 && row <= taskTable().taskCount;
}

} // namespace

NewTaskRecord& newTaskRecord()
{
    static NewTaskRecord record;
    return record;
}

void startNewTaskWizard()
{
    if (taskTable().taskCount >= kMaxTasks) {
        refuseFullTable();
        return;
    }
    resetNewTaskRecord();
    emit hooks().showNewTaskWizard();
}

// The row the new-task record makes, numbered `number`.
static TaskRow newTaskRow(int number)
{
    const NewTaskRecord& record = newTaskRecord();
    TaskRow row;
    row[Field::number] = QString::number(number);
    row[Field::task] = record.task;
    row[Field::startDate] = record.startDate.isValid() ? datetext::defaultText(record.startDate) : QString();
    row[Field::startTime] = record.startTime.isValid() ? datetext::defaultText(record.startTime) : QString();
    row[Field::runTaskOn] = record.runTaskOn;
    row[Field::status] = statustext::active;
    row[Field::frequency] = record.frequency;
    row[Field::fileCheck] = flagText(record.fileCheck);
    row[Field::requiredFiles] = record.requiredFiles;
    row[Field::argsCheck] = flagText(record.argsCheck);
    row[Field::arguments] = record.arguments;
    row[Field::emailOnLaunch] = flagText(record.emailOnLaunch);
    row[Field::launchMessage] = record.launchMessage;
    row[Field::launchAddresses] = record.launchAddresses;
    row[Field::description] = record.description;
    row[Field::skipHolidays] = flagText(record.skipHolidays);
    row[Field::stopAfter] = record.stopAfter;
    row[Field::emailOnComplete] = flagText(record.emailOnComplete);
    row[Field::completeMessage] = record.completeMessage;
    row[Field::completeAddresses] = record.completeAddresses;
    row[Field::priority] = TaskPriority::fromListText(record.priority).text();
    // A task without policies gets the empty fields every row had before there were any.
    if (!record.policies.isDefault())
        writePolicies(row, record.policies);
    return row;
}

bool refuseSeparatorInNewTask()
{
    return refuseFieldSeparator(newTaskRow(taskTable().taskCount + 1));
}

void resetNewTaskRecord()
{
    newTaskRecord() = NewTaskRecord{};
}

void appendTask()
{
    TaskTable& table = taskTable();
    // The table has rows up to 500 only; the wizard is refused at 500, and so is a direct call.
    if (table.taskCount >= kMaxTasks) {
        refuseFullTable();
        return;
    }
    const int r = table.taskCount + 1;
    // Composed aside first: a field holding the separator is refused before the table changes.
    const TaskRow row = newTaskRow(r);
    if (refuseFieldSeparator(row))
        return;
    table.taskCount = r;
    table.rows[static_cast<size_t>(r)] = row;

    emit hooks().refillTaskChoosers();
    emit hooks().newTaskAppended(r);
    emit hooks().showTaskInEditor(r);
    saveTaskFile();
}

void deleteTask(int taskNumber)
{
    TaskTable& table = taskTable();
    // A number outside the list names no task; deleting the last row instead would lose a task.
    if (!isTaskRow(taskNumber))
        return;
    const int n = taskNumber;
    if (!FrequencyRule::parse(table.at(n, Field::frequency)).isOnce()) {
        const QString number = QString::number(n);
        const QString text =
            TaskOperationsText::tr("Are you sure you want to delete task number %1? If you wish to delete a different "
                                   "task, place your mouse over the task you wish to delete on the task grid and then "
                                   "press the delete key.")
                .arg(taskLabelInParentheses(n));
        if (prompt().ask(PromptIcon::Question, PromptButtons::YesNo,
                         TaskOperationsText::tr("Delete Task Number %1?").arg(number), text) != PromptAnswer::Yes)
            return;
    }
    emit hooks().taskDeleting(n);

    for (int r = n; r < table.taskCount; ++r) {
        table.rows[static_cast<size_t>(r)] = std::move(table.rows[static_cast<size_t>(r + 1)]);
        table.runtime[static_cast<size_t>(r)] = std::move(table.runtime[static_cast<size_t>(r + 1)]);
    }
    table.rows[static_cast<size_t>(table.taskCount)].fill(QString());
    table.runtime[static_cast<size_t>(table.taskCount)] = TaskRuntime{};
    --table.taskCount;
    for (int r = 1; r <= table.taskCount; ++r)
        table.at(r, Field::number) = QString::number(r);

    emit hooks().refillTaskChoosers();
    if (table.taskCount == 0)
        emit hooks().showMainTab();
    else
        emit hooks().showTaskInEditor(table.taskCount);
    saveTaskFile();
}

void disableTask(int row)
{
    if (!isTaskRow(row))
        return;
    const QString caption = TaskOperationsText::tr("Disable Task?");
    if (prompt().ask(PromptIcon::Question, PromptButtons::YesNo, caption,
                     TaskOperationsText::tr("Are you sure you want to disable task number %1? If you select yes, the "
                                            "task will not execute until you reactivate the task.")
                         .arg(taskLabelInParentheses(row))) != PromptAnswer::Yes)
        return;
    taskTable().at(row, Field::status) = statustext::inactive;
    saveTaskFile();
    tell(PromptIcon::Information, caption,
         TaskOperationsText::tr("Task number %1 has been set to inactive.").arg(taskLabelInParentheses(row)));
}

void enableTask(int row)
{
    if (!isTaskRow(row))
        return;
    taskTable().at(row, Field::status) = statustext::active;
    taskTable().state(row).ranWithoutNextStart = false; // enabled again: it may run once more
    saveTaskFile();
    tell(PromptIcon::Information, kProgramTitle,
         TaskOperationsText::tr("Task number %1 has been set to active.").arg(taskLabelInParentheses(row)));
}

} // namespace skedo
