// Loading one row of the task table into the editor, and the editor's window hooks.
#include "ui/TaskEditor.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "store/StopAfter.h"
#include "store/TaskLabels.h"
#include "store/TaskPolicies.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"
#include "ui/DropDownList.h"
#include "ui/EditorState.h"
#include "ui/EditorText.h"
#include "ui/FrequencyEditor.h"
#include "ui/PolicyControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimeEdit>

namespace skedo {
namespace {

void selectPosition(QComboBox* list, int position)
{
    if (position >= 0 && position < list->count())
        list->setCurrentIndex(position);
}

// Ticks or unticks an option box and switches its text boxes on (with the stored texts) or off.
void loadOption(QCheckBox* box, const QString& flag, std::initializer_list<std::pair<QLineEdit*, QString>> texts)
{
    const bool on = readsAsOne(flag);
    box->setChecked(on);
    for (const auto& [edit, text] : texts) {
        switchTextBox(edit, on);
        if (on)
            edit->setText(text);
    }
}

} // namespace

void TaskEditor::setStartDate(const QDate& date)
{
    frequency->setStartDate(date);
}

QDate TaskEditor::startDate() const
{
    return startDTP->date();
}

void TaskEditor::loadSettingsForm(int n)
{
    EditorState& state = editorState();
    TaskTable& table = taskTable();
    state.loadingSettings = true;
    if (n <= 0 || table.taskCount <= 0)
        return;
    if (n > table.taskCount || n > kMaxTasks) {
        // Past the last task there is no row to show; nothing is loaded.
        state.loadingSettings = false;
        return;
    }
    const TaskRow& row = table.rows[static_cast<size_t>(n)];
    const auto field = [&row](int f) -> const QString& { return row[static_cast<size_t>(f)]; };

    // Every value below is set by the program; no handler of the user's actions may run.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QObject* o : std::initializer_list<QObject*>{startDTP, startTimeDTP, taskDescTXT, frequency->dayOfMonthCBO})
        blockers.push_back(std::make_unique<QSignalBlocker>(o));

    state.currentTaskNumber = n;
    applyMode(isReminderTask(field(Field::task)));
    lblTask->setText(tr("Scheduled Task"));

    if (n - 1 < cboTaskNum->count()) {
        selectPosition(cboTaskNum, n - 1);
        selectPosition(cboTaskNumTab2, n - 1);
    }

    cboPriority->setCurrentIndex(TaskPriority::parse(field(Field::priority)).listPosition());

    if (const auto date = datetext::parseDate(field(Field::startDate)))
        startDTP->setDate(*date);
    if (const auto time = datetext::parseTime(field(Field::startTime)))
        startTimeDTP->setTime(*time);

    statusCK->setChecked(field(Field::status) != statustext::inactive);

    // Frequency.
    frequency->setRule(field(Field::frequency));

    // Conditions.
    loadOption(fileCK, field(Field::fileCheck), {{fileexistTXT, field(Field::requiredFiles)}});
    loadOption(taskcmdlineCK, field(Field::argsCheck), {{taskcmdlineTXT, field(Field::arguments)}});

    // Network options.
    const QString machine = field(Field::runTaskOn);
    if (!machine.isEmpty()) {
        chkRemoteTask->setChecked(true);
        switchTextBox(txtRemoteHost, true);
        txtRemoteHost->setText(machine);
        cmdBroweNet->setText(tr("Change"));
        cmdBroweNet->setEnabled(true);
    } else {
        chkRemoteTask->setChecked(false);
        switchTextBox(txtRemoteHost, false);
        cmdBroweNet->setText(tr("Browse"));
        cmdBroweNet->setEnabled(false);
    }

    // Stop-after limit.
    const StopAfter limit = StopAfter::parse(field(Field::stopAfter));
    if (limit.unit() == StopAfter::Unit::Hours) {
        optStopTaskHours->setEnabled(true);
        optStopTaskMinutes->setEnabled(true);
        chkStopTask->setChecked(true);
        optStopTaskHours->setChecked(true);
        cboStopTaskHours->setEnabled(true);
        cboStopTaskHours->setCurrentText(limit.amountText());
        cboStopTaskMinutes->setEnabled(false);
    } else if (limit.unit() == StopAfter::Unit::Minutes) {
        optStopTaskHours->setEnabled(true);
        optStopTaskMinutes->setEnabled(true);
        chkStopTask->setChecked(true);
        optStopTaskMinutes->setChecked(true);
        cboStopTaskMinutes->setEnabled(true);
        cboStopTaskMinutes->setCurrentText(limit.amountText());
        cboStopTaskHours->setEnabled(false);
    } else {
        cboStopTaskHours->setCurrentText(QStringLiteral("1"));
        cboStopTaskMinutes->setCurrentText(QStringLiteral("1"));
        stopGroup->setExclusive(false);
        optStopTaskHours->setChecked(false);
        optStopTaskMinutes->setChecked(false);
        stopGroup->setExclusive(true);
        optStopTaskHours->setEnabled(false);
        optStopTaskMinutes->setEnabled(false);
        cboStopTaskHours->setEnabled(false);
        cboStopTaskMinutes->setEnabled(false);
        chkStopTask->setChecked(false);
    }

    // E-mail options.
    loadOption(chkEmailWhenLaunched, field(Field::emailOnLaunch),
               {{emailTXT, field(Field::launchMessage)}, {toemailTXT, field(Field::launchAddresses)}});
    loadOption(chkEmailWhenComplete, field(Field::emailOnComplete),
               {{txtTaskCompleteEmailMsg, field(Field::completeMessage)},
                {txtTaskCompleteEmailAdd, field(Field::completeAddresses)}});
    if (reminderMode_)
        chkEmailWhenComplete->setEnabled(chkEmailWhenLaunched->isChecked());
    else
        chkEmailWhenComplete->setEnabled(true);

    // Policies; a text that does not read is shown as unreadable and kept by the save.
    policies->showPolicies(readPolicies(row));

    taskDescTXT->setPlainText(field(Field::description));
    holidayCHK->setChecked(readsAsOne(field(Field::skipHolidays)));

    blockers.clear();
    state.settingsChanged = false;
    state.loadingSettings = false;
    // The repaint waits for the event loop: a load is reached from the engine (advanceTask's
    // reloadEditor), and an event pass here would run the monitor in the middle of a launch.
    if (QWidget* window = SSTab1->window())
        window->update();
    Q_EMIT settingsLoaded(n);
}

void TaskEditor::refillTaskChoosers()
{
    const TaskTable& table = taskTable();
    QStringList entries;
    const int count = std::min(table.taskCount, kMaxTasks);
    entries.reserve(count);
    for (int r = 1; r <= count; ++r)
        entries << taskLabel(r); // the chooser entry: number, one blank, the task text
    for (QComboBox* list : {static_cast<QComboBox*>(cboTaskNum), static_cast<QComboBox*>(cboTaskNumTab2)}) {
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(entries);
        if (!entries.isEmpty())
            list->setCurrentIndex(0);
    }
}

void TaskEditor::showTaskInEditor(int row)
{
    for (QComboBox* list : {static_cast<QComboBox*>(cboTaskNum), static_cast<QComboBox*>(cboTaskNumTab2)}) {
        const QSignalBlocker block(list);
        selectPosition(list, row - 1);
    }
    loadSettingsForm(row);
}

void TaskEditor::showSelectedTask()
{
    loadSettingsForm(selectedGridTask_ ? selectedGridTask_() : 0);
}

void TaskEditor::reloadEditor(int row, const QString& date, const QString& time)
{
    Q_UNUSED(date)
    Q_UNUSED(time)
    // Another task's move leaves the editor as it is: its pickers belong to the task it shows.
    if (row < 1 || row != chooserTaskNumber() || reloadPendingRow_ == row)
        return;
    reloadPendingRow_ = row;
    QMetaObject::invokeMethod(this, &TaskEditor::flushEditorReload, Qt::QueuedConnection);
}

void TaskEditor::flushEditorReload()
{
    const int row = reloadPendingRow_;
    reloadPendingRow_ = 0;
    // The editor may show another task by now; the row's texts are read as they stand now.
    if (row < 1 || row != chooserTaskNumber() || row > taskTable().taskCount)
        return;
    const TaskTable& t = taskTable();
    if (const auto d = datetext::parseDate(t.at(row, Field::startDate)))
        setStartDate(*d);
    if (const auto tm = datetext::parseTime(t.at(row, Field::startTime))) {
        const QSignalBlocker block(startTimeDTP);
        startTimeDTP->setTime(*tm);
    }
    if (editorState().suppressEditorEvents || !processFlags().formReady)
        return;
    loadSettingsForm(row);
}

int TaskEditor::chooserTaskNumber() const
{
    return editortext::taskNumberOf(cboTaskNum->currentText());
}

int TaskEditor::chooserTab2TaskNumber() const
{
    return editortext::taskNumberOf(cboTaskNumTab2->currentText());
}

void TaskEditor::setChooserEntry(int taskNumber, const QString& path)
{
    setChooserText(taskNumber - 1, editortext::chooserEntry(taskNumber, path));
}

void TaskEditor::setChooserText(int position, const QString& text)
{
    for (QComboBox* list : {static_cast<QComboBox*>(cboTaskNum), static_cast<QComboBox*>(cboTaskNumTab2)}) {
        if (position >= 0 && position < list->count()) {
            const QSignalBlocker block(list);
            list->setItemText(position, text);
        }
    }
}

} // namespace skedo
