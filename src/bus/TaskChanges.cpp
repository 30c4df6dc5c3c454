// Each change checks the number and the fields first, then goes through the operation the window uses.
#include "bus/TaskChanges.h"

#include "bus/AnsweringPrompt.h"
#include "bus/TaskFields.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Monitor.h"
#include "store/StopAfter.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskOperations.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>

namespace skedo {
namespace {

struct TaskChangesText {
    Q_DECLARE_TR_FUNCTIONS(TaskChanges)
};

bool isTask(int n)
{
    return n >= 1 && n <= taskTable().taskCount;
}

ChangeOutcome refused(const QString& why, int n = 0)
{
    return {false, n, why};
}

QString saveFailedText()
{
    return TaskChangesText::tr("the task file could not be written; the activity log says why");
}

// A change the store's operation made in the table, refused when its save did not reach the file:
// a command with no copy running would otherwise report a change that was then lost.
ChangeOutcome savedOrRefused(int n, const QString& message = {})
{
    if (lastTaskFileSaveFailed())
        return refused(saveFailedText(), n);
    return {true, n, message};
}

// The wizard's record of a row, so that appendTask composes exactly this row.
NewTaskRecord recordOf(const TaskRow& row)
{
    NewTaskRecord r;
    r.kind = isReminder(row) ? QStringLiteral("reminder") : QStringLiteral("task");
    r.task = row[Field::task];
    r.runTaskOn = row[Field::runTaskOn];
    r.priority = TaskPriority::listText(TaskPriority::parse(row[Field::priority]).level());
    r.description = row[Field::description];
    r.startDate = datetext::parseDate(row[Field::startDate]).value_or(QDate());
    r.startTime = datetext::parseTime(row[Field::startTime]).value_or(QTime());
    r.frequency = row[Field::frequency];
    r.fileCheck = readsAsOne(row[Field::fileCheck]) ? 1 : 0;
    r.requiredFiles = row[Field::requiredFiles];
    r.argsCheck = readsAsOne(row[Field::argsCheck]) ? 1 : 0;
    r.arguments = row[Field::arguments];
    r.emailOnLaunch = readsAsOne(row[Field::emailOnLaunch]) ? 1 : 0;
    r.launchMessage = row[Field::launchMessage];
    r.launchAddresses = row[Field::launchAddresses];
    r.skipHolidays = readsAsOne(row[Field::skipHolidays]) ? 1 : 0;
    r.stopAfter = row[Field::stopAfter];
    r.emailOnComplete = readsAsOne(row[Field::emailOnComplete]) ? 1 : 0;
    r.completeMessage = row[Field::completeMessage];
    r.completeAddresses = row[Field::completeAddresses];
    return r;
}

QString configuredMailServer()
{
    return taskTable().at(0, SettingsField::mailServer);
}

} // namespace

QString noSuchTaskText(const QString& word)
{
    return TaskChangesText::tr("there is no task number %1").arg(word);
}

ChangeOutcome addTask(const QVariantMap& fields, const QDateTime& now)
{
    TaskTable& table = taskTable();
    const int n = table.taskCount + 1;
    const FieldsOutcome applied = applyTaskFields(newTaskRow(n), fields, true, configuredMailServer(), now);
    if (!applied.row)
        return refused(applied.refusal);
    // An open wizard keeps its own record, and its hold on the editor (the windows hear the add
    // start and end); the append borrows the record for this row only.
    const NewTaskRecord wizardRecord = newTaskRecord();
    newTaskRecord() = recordOf(*applied.row);
    AnsweringPrompt answers;
    emit hooks().outsideAddStarting();
    appendTask();
    emit hooks().outsideAddEnded();
    newTaskRecord() = wizardRecord;
    if (table.taskCount != n)
        return refused(answers.lastTold());
    return savedOrRefused(n);
}

ChangeOutcome updateTask(int n, const QVariantMap& fields, const QDateTime& now)
{
    if (!isTask(n))
        return refused(noSuchTaskText(QString::number(n)));
    TaskTable& table = taskTable();
    if (isInProgress(table.at(n, Field::status)))
        return refused(TaskChangesText::tr("Task number %1 is currently running. To save your settings, you must wait "
                                           "for the task to complete. Please note, you can manually stop the task by "
                                           "right mouse clicking the task on the main task grid and then selecting the "
                                           "\"Stop Task\" option from the popup menu.")
                           .arg(taskLabelInParentheses(n)),
                       n);
    const FieldsOutcome applied =
        applyTaskFields(table.rows[static_cast<size_t>(n)], fields, false, configuredMailServer(), now);
    if (!applied.row)
        return refused(applied.refusal, n);
    const bool startChanged = (*applied.row)[Field::startDate] != table.at(n, Field::startDate) ||
                              (*applied.row)[Field::startTime] != table.at(n, Field::startTime) ||
                              (*applied.row)[Field::frequency] != table.at(n, Field::frequency);
    table.rows[static_cast<size_t>(n)] = *applied.row;
    if (startChanged)
        table.state(n).ranWithoutNextStart = false; // a new start or rule: it may run again
    emit hooks().refillTaskChoosers();
    // An editor showing the task loads the new settings unless it holds the user's own unsaved ones.
    emit hooks().taskChangedOutside(n);
    if (!saveTaskFile())
        return refused(saveFailedText(), n);
    return {true, n, {}};
}

ChangeOutcome removeTask(int n)
{
    if (!isTask(n))
        return refused(noSuchTaskText(QString::number(n)));
    const int before = taskTable().taskCount;
    AnsweringPrompt answers;
    deleteTask(n);
    if (taskTable().taskCount != before - 1)
        return refused(answers.lastTold(), n);
    return savedOrRefused(n);
}

ChangeOutcome setTaskActive(int n, bool active)
{
    if (!isTask(n))
        return refused(noSuchTaskText(QString::number(n)));
    AnsweringPrompt answers;
    if (active)
        enableTask(n);
    else
        disableTask(n);
    const QString wanted = active ? statustext::active : statustext::inactive;
    // A task in progress keeps its run-time status until it ends; it is saved as "Active".
    if (taskTable().at(n, Field::status) != wanted && !(active && isInProgress(taskTable().at(n, Field::status))))
        return refused(answers.lastTold(), n);
    return savedOrRefused(n, answers.lastTold());
}

ChangeOutcome runTaskNow(int n)
{
    if (!isTask(n))
        return refused(noSuchTaskText(QString::number(n)));
    AnsweringPrompt answers;
    requestRunNow(n);
    if (!taskTable().state(n).runNowRequested)
        return refused(answers.lastTold().isEmpty() ? TaskChangesText::tr("task %1 cannot be run now").arg(n)
                                                    : answers.lastTold(),
                       n);
    return {true, n, {}};
}

ChangeOutcome stopTask(int n)
{
    if (!isTask(n))
        return refused(noSuchTaskText(QString::number(n)));
    if (!isInProgress(taskTable().at(n, Field::status)))
        return refused(TaskChangesText::tr("task number %1 is not running").arg(taskLabelInParentheses(n)), n);
    AnsweringPrompt answers;
    stopTaskByUser(n);
    return {true, n, {}};
}

} // namespace skedo
