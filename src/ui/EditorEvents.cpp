// What the user's actions in the editor do: what counts as a change, the tab change with its save
// question, the task choosers, the condition, e-mail and network controls, the Save buttons.
#include "ui/TaskEditor.h"

#include "core/AppState.h"
#include "core/Prompt.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"
#include "ui/DropDownList.h"
#include "ui/EditorState.h"
#include "ui/EditorText.h"
#include "ui/PolicyControls.h"
#include "ui/frmDownloadOT.h"
#include "ui/frmEmailSettings.h"
#include "ui/frmNetworkMachines.h"
#include "ui/holidayFRM.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimeEdit>

namespace skedo {
namespace {

void tellSettingsSaved()
{
    tell(PromptIcon::Information, kProgramTitle, TaskEditor::tr("Your settings have been saved."));
}

} // namespace

bool TaskEditor::ready() const
{
    return processFlags().formReady;
}

bool TaskEditor::rowIsReminder() const
{
    const int n = editorState().currentTaskNumber;
    if (n < 1 || n > kMaxTasks)
        return false;
    return isReminderTask(taskTable().at(n, Field::task));
}

bool TaskEditor::frequencyChoiceCounts() const
{
    return ready();
}

bool TaskEditor::frequencyRulesApply() const
{
    return ready() && !editorState().loadingSettings;
}

void TaskEditor::markChanged()
{
    editorState().settingsChanged = true;
}

void TaskEditor::connectEvents()
{
    connect(SSTab1, &QTabWidget::currentChanged, this, &TaskEditor::onTabChanged);

    for (DropDownList* list : {cboTaskNum, cboTaskNumTab2}) {
        connect(list, &DropDownList::opened, this, &TaskEditor::onChooserOpened);
        connect(list, &QComboBox::activated, this, [this, list] { onChooserChosen(list); });
    }
    for (DropDownList* list : {cboPriority, cboStopTaskHours, cboStopTaskMinutes})
        connect(list, &DropDownList::opened, this, &TaskEditor::markChanged);
    connect(frequency, &FrequencyEditor::changed, this, &TaskEditor::markChanged);
    connect(frequency, &FrequencyEditor::weekdaysRefused, this, [] {
        EditorState& state = editorState();
        state.suppressEditorEvents = false;
        state.settingsChanged = false;
    });
    connect(startDTP, &QDateEdit::dateChanged, this, &TaskEditor::onStartDateChanged);
    connect(startTimeDTP, &QTimeEdit::timeChanged, this, &TaskEditor::markChanged);
    connect(statusCK, &QCheckBox::clicked, this, &TaskEditor::onStatusPressed);

    connect(holidayCHK, &QCheckBox::clicked, this, &TaskEditor::markChanged);
    connect(policies, &PolicyControls::changed, this, &TaskEditor::markChanged);
    // The launch addresses and the host box count as well: an edit of either alone would otherwise
    // be dropped at the next load without the save question.
    for (QLineEdit* edit : {emailTXT, toemailTXT, fileexistTXT, taskcmdlineTXT, txtTaskCompleteEmailAdd,
                            txtTaskCompleteEmailMsg, txtRemoteHost})
        connect(edit, &QLineEdit::textEdited, this, &TaskEditor::markChanged);
    connect(taskDescTXT, &QPlainTextEdit::textChanged, this, [this] {
        // The description holds at most 100 characters for a task, 1000 for a reminder message.
        const QString text = taskDescTXT->toPlainText();
        if (text.size() > descriptionLimit_) {
            const QSignalBlocker block(taskDescTXT);
            taskDescTXT->setPlainText(text.left(descriptionLimit_));
            taskDescTXT->moveCursor(QTextCursor::End);
        }
        if (!editorState().loadingSettings)
            markChanged();
    });

    connect(fileCK, &QCheckBox::clicked, this, [this] { onConditionClicked(fileCK, fileexistTXT); });
    connect(taskcmdlineCK, &QCheckBox::clicked, this, [this] { onConditionClicked(taskcmdlineCK, taskcmdlineTXT); });
    connect(chkStopTask, &QCheckBox::clicked, this, &TaskEditor::onStopTaskClicked);
    connect(optStopTaskHours, &QRadioButton::clicked, this, [this] { onStopOptionChosen(true); });
    connect(optStopTaskMinutes, &QRadioButton::clicked, this, [this] { onStopOptionChosen(false); });
    connect(chkEmailWhenLaunched, &QCheckBox::clicked, this, &TaskEditor::onLaunchEmailClicked);
    connect(chkEmailWhenComplete, &QCheckBox::clicked, this, &TaskEditor::onCompleteEmailClicked);

    connect(browBTN, &QPushButton::clicked, this, &TaskEditor::changeProgram);
    connect(cmdBroweTab2, &QPushButton::clicked, this, &TaskEditor::changeProgram);
    connect(holidayCMD, &QPushButton::clicked, this, [this] { openHolidayEditor(SSTab1->window()); });
    connect(cmdApplySettingsTab1, &QPushButton::clicked, this, &TaskEditor::onApplyTab1);
    connect(cmdApplySettingsTab2, &QPushButton::clicked, this, &TaskEditor::onApplyTab2);

    connect(chkRemoteTask, &QCheckBox::clicked, this, &TaskEditor::onRemoteTaskClicked);
    connect(cmdBroweNet, &QPushButton::clicked, this, &TaskEditor::browseNetwork);
    connect(lblDownloadOstrel, &QLabel::linkActivated, this, [this] { showAddOnPrompt(SSTab1->window()); });
}

void TaskEditor::focusChangeButton(int tab)
{
    if (tab == 1)
        browBTN->setFocus();
    else if (tab == 2)
        cmdBroweTab2->setFocus();
}

void TaskEditor::onTabChanged(int newTab)
{
    const int previous = shownTab_;
    shownTab_ = newTab;
    tabChange(previous, newTab);
}

void TaskEditor::tabChange(int previous, int newTab)
{
    EditorState& state = editorState();
    if (state.suppressEditorEvents)
        return;
    if (!state.settingsChanged && newTab != 0) {
        if (taskTable().taskCount <= 0) {
            SSTab1->setCurrentIndex(0);
            askForFirstTask();
            return;
        }
        loadSettingsForm(state.currentTaskNumber);
        focusChangeButton(SSTab1->currentIndex());
        return;
    }
    if (ready()) {
        if (taskTable().taskCount <= 0)
            return;
        const bool valid = validateSettingsForm();
        if (state.settingsChanged && valid) {
            state.suppressEditorEvents = true;
            SSTab1->setCurrentIndex(previous);
            const PromptAnswer answer = prompt().ask(PromptIcon::Question, PromptButtons::YesNoCancel,
                                                     tr("Save Settings?"), tr("Would you like to save your settings?"));
            if (answer == PromptAnswer::Cancel) {
                SSTab1->setCurrentIndex(previous);
                state.suppressEditorEvents = false;
                focusChangeButton(previous);
                return;
            }
            if (answer == PromptAnswer::No) {
                state.settingsChanged = false;
                // Drops a program chosen with a Change button but not saved.
                const int n = state.currentTaskNumber;
                if (n >= 1 && n <= taskTable().taskCount)
                    setChooserEntry(n, taskTable().at(n, Field::task));
                loadSettingsForm(n);
            } else if (saveSettingsForm()) {
                tellSettingsSaved();
            }
            state.suppressEditorEvents = true;
            SSTab1->setCurrentIndex(newTab);
            focusChangeButton(newTab);
        }
        state.suppressEditorEvents = false;
    }
    lblTask->setText(tr("Task To Schedule (e.g. /usr/local/bin/test)"));
}

void TaskEditor::onChooserOpened()
{
    EditorState& state = editorState();
    if (state.settingsChanged) {
        const PromptAnswer answer = prompt().ask(PromptIcon::Question, PromptButtons::YesNoCancel, tr("Save Settings?"),
                                                 tr("Would you like to save your settings?"));
        if (answer == PromptAnswer::Yes)
            saveSettingsForm();
    }
    state.settingsChanged = false;
}

void TaskEditor::onChooserChosen(DropDownList* list)
{
    if (editorState().suppressEditorEvents || !ready())
        return;
    loadSettingsForm(editortext::taskNumberOf(list->currentText()));
}

void TaskEditor::onStatusPressed()
{
    if (!ready())
        return;
    markChanged();
    validateSettingsForm();
    editorState().suppressEditorEvents = false;
}

void TaskEditor::onStartDateChanged()
{
    markChanged();
    frequency->followStartDate();
}

void TaskEditor::onConditionClicked(QCheckBox* option, QLineEdit* box)
{
    if (!ready())
        return;
    switchTextBox(box, option->isChecked());
    if (option->isChecked())
        box->setFocus();
    markChanged();
}

void TaskEditor::onStopTaskClicked()
{
    if (!ready())
        return;
    if (chkStopTask->isChecked()) {
        optStopTaskHours->setEnabled(true);
        optStopTaskMinutes->setEnabled(true);
        if (!optStopTaskHours->isChecked() && !optStopTaskMinutes->isChecked()) {
            optStopTaskHours->setChecked(true);
            cboStopTaskHours->setEnabled(true);
            cboStopTaskMinutes->setEnabled(false);
        } else {
            cboStopTaskHours->setEnabled(optStopTaskHours->isChecked());
            cboStopTaskMinutes->setEnabled(optStopTaskMinutes->isChecked());
        }
    } else {
        optStopTaskHours->setEnabled(false);
        optStopTaskMinutes->setEnabled(false);
        cboStopTaskHours->setCurrentText(QStringLiteral("1"));
        cboStopTaskMinutes->setCurrentText(QStringLiteral("1"));
        cboStopTaskHours->setEnabled(false);
        cboStopTaskMinutes->setEnabled(false);
    }
    markChanged();
}

void TaskEditor::onStopOptionChosen(bool hours)
{
    if (!ready())
        return;
    cboStopTaskHours->setEnabled(hours);
    cboStopTaskMinutes->setEnabled(!hours);
}

bool TaskEditor::ensureMailServer()
{
    if (!taskTable().at(0, SettingsField::mailServer).isEmpty())
        return true;
    const PromptAnswer answer =
        prompt().ask(PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
                     tr("Unable to locate your email server. In order for Skedo to send an email, you must first "
                        "configure Skedo to your email server. Would you like to configure Skedo now?"));
    if (answer == PromptAnswer::Yes) {
        showEmailSettings(SSTab1->window());
    }
    return !taskTable().at(0, SettingsField::mailServer).isEmpty();
}

void TaskEditor::onLaunchEmailClicked()
{
    if (!ready())
        return;
    const auto switchOff = [this] {
        switchTextBox(emailTXT, false);
        switchTextBox(toemailTXT, false);
        if (rowIsReminder()) {
            chkEmailWhenComplete->setEnabled(false);
            chkEmailWhenComplete->setChecked(false);
        }
    };
    if (!chkEmailWhenLaunched->isChecked()) {
        switchOff();
    } else {
        if (!ensureMailServer()) {
            chkEmailWhenLaunched->setChecked(false);
            switchOff();
            return;
        }
        switchTextBox(emailTXT, true);
        switchTextBox(toemailTXT, true);
        emailTXT->setFocus();
        if (rowIsReminder())
            chkEmailWhenComplete->setEnabled(true);
    }
    markChanged();
}

void TaskEditor::onCompleteEmailClicked()
{
    if (!ready())
        return;
    if (!chkEmailWhenComplete->isChecked()) {
        switchTextBox(txtTaskCompleteEmailMsg, false);
        switchTextBox(txtTaskCompleteEmailAdd, false);
    } else {
        if (!ensureMailServer()) {
            chkEmailWhenComplete->setChecked(false);
            switchTextBox(txtTaskCompleteEmailMsg, false);
            switchTextBox(txtTaskCompleteEmailAdd, false);
            return;
        }
        switchTextBox(txtTaskCompleteEmailMsg, true);
        switchTextBox(txtTaskCompleteEmailAdd, true);
        txtTaskCompleteEmailMsg->setFocus();
    }
    markChanged();
}

void TaskEditor::onRemoteTaskClicked()
{
    if (!ready())
        return;
    EditorState& state = editorState();
    const bool wasChanged = state.settingsChanged;
    state.settingsChanged = true;
    showRemoteState(chkRemoteTask->isChecked());
    if (chkRemoteTask->isChecked() && !state.loadingSettings && txtRemoteHost->text().isEmpty()) {
        // The browser's Cancel goes back to the flag of before the tick.
        openBrowser(wasChanged);
    }
    if (wasChanged)
        state.settingsChanged = true;
}

void TaskEditor::showRemoteState(bool remote)
{
    if (!remote) {
        switchTextBox(txtRemoteHost, false);
        cmdBroweNet->setText(tr("Browse"));
        cmdBroweNet->setEnabled(false);
        return;
    }
    cmdBroweNet->setText(txtRemoteHost->text().isEmpty() ? tr("Browse") : tr("Change"));
    switchTextBox(txtRemoteHost, true);
    cmdBroweNet->setEnabled(true);
}

void TaskEditor::browseNetwork()
{
    openBrowser(editorState().settingsChanged);
}

void TaskEditor::openBrowser(bool changedBefore)
{
    changedBeforeBrowse_ = changedBefore;
    // An empty file name tells the remote check that the browser, not a Change button, started it.
    dlgTaskFileName_.clear();
    showMachineBrowser(this, SSTab1->window());
}

void TaskEditor::takeRemoteHost(const QString& host)
{
    if (host != txtRemoteHost->text())
        editorState().settingsChanged = true;
    txtRemoteHost->setText(host);
    if (!chkRemoteTask->isChecked()) {
        chkRemoteTask->setChecked(true);
        onRemoteTaskClicked();
    }
    showRemoteState(true);
}

void TaskEditor::cancelRemoteBrowse()
{
    if (txtRemoteHost->text().isEmpty() && chkRemoteTask->isChecked()) {
        chkRemoteTask->setChecked(false);
        showRemoteState(false);
    }
    // Clearing the flag here would drop the question about edits made before the browser opened.
    editorState().settingsChanged = changedBeforeBrowse_;
}

void TaskEditor::onApplyTab1()
{
    if (saveSettingsForm())
        tellSettingsSaved();
}

void TaskEditor::showSavedForTask()
{
    const int n = editorState().currentTaskNumber;
    const QString named = n >= 0 && n <= kMaxTasks ? taskLabelInParentheses(n) : QStringLiteral(" ()");
    tell(PromptIcon::Information, kProgramTitle, tr("Task number %1 settings have been saved.").arg(named));
}

void TaskEditor::onApplyTab2()
{
    if (saveSettingsForm())
        showSavedForTask();
}

void TaskEditor::saveFromMenu()
{
    if (!saveSettingsForm())
        return;
    const int n = editorState().currentTaskNumber;
    if (n > 0 && n <= kMaxTasks && SSTab1->currentIndex() != 0 && !taskTable().at(n, Field::task).isEmpty())
        showSavedForTask();
    else
        tellSettingsSaved();
}

} // namespace skedo
