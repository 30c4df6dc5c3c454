// Saving the editor: the refusal for a task in progress, the row composed from the controls, and
// the task file written.
#include "ui/TaskEditor.h"

#include "core/DateText.h"
#include "core/Prompt.h"
#include "store/FieldSeparator.h"
#include "store/StopAfter.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"
#include "ui/DropDownList.h"
#include "ui/EditorState.h"
#include "ui/EditorText.h"
#include "ui/FrequencyEditor.h"
#include "ui/PolicyControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimeEdit>

namespace skedo {

bool TaskEditor::saveSettingsForm()
{
    EditorState& state = editorState();
    TaskTable& table = taskTable();
    if (table.taskCount <= 0)
        return true;
    const int current = state.currentTaskNumber;
    if (current >= 1 && current <= kMaxTasks && isInProgress(table.at(current, Field::status))) {
        tell(PromptIcon::Information, kProgramTitle,
             tr("Task number %1 is currently running. To save your settings, you must wait for the task to "
                "complete. Please note, you can manually stop the task by right mouse clicking the task on the main "
                "task grid and then selecting the \"Stop Task\" option from the popup menu.")
                 .arg(taskLabelInParentheses(current)));
        state.settingsChanged = false;
        return false;
    }
    if (!validateSettingsForm()) {
        state.suppressEditorEvents = false;
        return false;
    }
    const int n = chooserTab2TaskNumber();
    if (n < 1 || n > table.taskCount || n > kMaxTasks) {
        // Row 0 holds the program's settings and rows past the count are not tasks: never write them.
        tell(PromptIcon::Exclamation, kProgramTitle,
             tr("Unable to save your settings. \"%1\" is not one of your scheduled tasks. Please select a task "
                "from the list and try again.")
                 .arg(cboTaskNumTab2->currentText()));
        state.suppressEditorEvents = false;
        return false;
    }
    if (!composeTaskRow(n)) {
        state.suppressEditorEvents = false;
        return false;
    }
    loadSettingsForm(n);
    state.settingsChanged = false;
    state.suppressEditorEvents = false;
    return true;
}

bool TaskEditor::composeTaskRow(int n)
{
    TaskTable& table = taskTable();
    if (n < 1 || n > kMaxTasks)
        return false;
    // Composed aside: a field holding the separator is refused with the table as it was.
    TaskRow row = table.rows[static_cast<size_t>(n)];
    auto set = [&row](int field, const QString& value) { row[static_cast<size_t>(field)] = value; };

    set(Field::task, editortext::taskOfEntry(n - 1 < cboTaskNum->count() ? cboTaskNum->itemText(n - 1) : QString()));
    set(Field::startDate, datetext::defaultText(startDTP->date()));
    set(Field::startTime, datetext::defaultText(startTimeDTP->time()));
    set(Field::runTaskOn, txtRemoteHost->text().trimmed());
    set(Field::status, statusCK->isChecked() ? statustext::active : statustext::inactive);

    const QString rule = frequency->rule(isReminder(row));
    if (!rule.isEmpty())
        set(Field::frequency, rule);

    set(Field::priority, TaskPriority::fromListPosition(cboPriority->currentIndex()).text());

    const auto option = [&set](QCheckBox* box, int flag, std::initializer_list<std::pair<int, QLineEdit*>> texts) {
        set(flag, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        for (const auto& [field, edit] : texts)
            set(field, box->isChecked() ? edit->text().trimmed() : QString());
    };
    option(fileCK, Field::fileCheck, {{Field::requiredFiles, fileexistTXT}});
    option(taskcmdlineCK, Field::argsCheck, {{Field::arguments, taskcmdlineTXT}});

    const StopAfter limit = !chkStopTask->isChecked() ? StopAfter::none()
                            : optStopTaskHours->isChecked()
                                ? StopAfter::hours(cboStopTaskHours->currentText().toInt())
                                : StopAfter::minutes(cboStopTaskMinutes->currentText().toInt());
    set(Field::stopAfter, limit.text());

    option(chkEmailWhenLaunched, Field::emailOnLaunch,
           {{Field::launchMessage, emailTXT}, {Field::launchAddresses, toemailTXT}});
    option(chkEmailWhenComplete, Field::emailOnComplete,
           {{Field::completeMessage, txtTaskCompleteEmailMsg}, {Field::completeAddresses, txtTaskCompleteEmailAdd}});

    set(Field::description, taskDescTXT->toPlainText().trimmed());
    set(Field::skipHolidays, holidayCHK->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    composePolicies(row, *policies);

    if (refuseFieldSeparator(row))
        return false;
    table.rows[static_cast<size_t>(n)] = row;
    saveTaskFile();
    return true;
}

} // namespace skedo
