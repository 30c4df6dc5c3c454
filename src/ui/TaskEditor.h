// The task settings editor on tabs 1 and 2 of the main window: its controls, their two modes,
// loading a row into them, the user's edits, validation and saving.
#pragma once

#include "ui/EditorState.h"
#include "ui/FrequencyEditor.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimeEdit;
class QWidget;

namespace skedo {

class DropDownList;
class PolicyControls;
struct CheckRequest;

class TaskEditor final : public QObject, private FrequencyEditor::Host {
    Q_OBJECT
public:
    // Builds the controls into tabs 1 and 2 of the tab control; selectedGridTask gives the number
    // of the task selected in the grid (0 when none).
    TaskEditor(QTabWidget* tabs, std::function<int()> selectedGridTask, QObject* parent = nullptr);
    ~TaskEditor() override;

    // Loading and the editor's hooks.
    void loadSettingsForm(int taskNumber);
    void refillTaskChoosers();
    void showTaskInEditor(int row);
    void showSelectedTask();
    // The next start of a row moved. Only the task the editor shows is reloaded, once in the next
    // pass of the event loop however many moves asked (a burst of launches moves hundreds).
    void reloadEditor(int row, const QString& date, const QString& time);
    void flushEditorReload();

Q_SIGNALS:
    // A task's settings were loaded into the editor's controls.
    void settingsLoaded(int taskNumber);

public:
    // Editing and saving.
    bool saveSettingsForm();
    bool validateSettingsForm();
    bool validateSettingsField(const QString& controlName);
    bool composeTaskRow(int taskNumber); // false: refused, the table unchanged
    // The Change buttons' command (file dialog, then the program check).
    void changeProgram();
    // The Save items of the menu and toolbar.
    void saveFromMenu();

    // The machine browser's hand-over of a machine that passed the check: the host box takes it and
    // the remote box is ticked; the changed flag is set only when the machine is another one.
    void takeRemoteHost(const QString& host);
    // The browser's Cancel: an empty host box unticks the remote box again, and the changed flag is
    // what it was before the tick or the Browse click that opened the browser.
    void cancelRemoteBrowse();
    // The check the browser runs for a machine: the program chosen with a Change button while one
    // waits to be taken, else the program of the task shown.
    CheckRequest machineCheck(const QString& host) const;

    // Puts a chosen program into both choosers' entry of task n (a pending path, saved later).
    void setChooserEntry(int taskNumber, const QString& path);
    // Puts a text into both choosers at a 0-based position (nothing outside the lists).
    void setChooserText(int position, const QString& text);
    // The number read from cboTaskNum / cboTaskNumTab2.
    int chooserTaskNumber() const;
    int chooserTab2TaskNumber() const;
    bool reminderMode() const { return reminderMode_; }

private:
    void buildSettingsTab(QWidget* page);
    void buildConditionsTab(QWidget* page);
    void fillLists();
    void connectEvents();
    // The editor's reactions to the table changing under it (a wizard's or the bus's add, a
    // deletion, a change over the bus).
    void connectTableChanges();
    void applyMode(bool reminder);
    // The editor's side of the remote program check.
    void connectRemoteCheck();
    void disconnectRemoteCheck();
    // Takes a checked program into task n's chooser entry and reloads the form.
    void takeCheckedProgram(int n, const QString& fileName);

    // Event handlers (the user's actions).
    void onTabChanged(int newTab);
    void tabChange(int previousTab, int newTab);
    void onChooserOpened();
    void onChooserChosen(DropDownList* list);
    void onStatusPressed();
    void onStartDateChanged();
    // The file and argument conditions: the box follows its check box.
    void onConditionClicked(QCheckBox* option, QLineEdit* box);
    void onStopTaskClicked();
    void onStopOptionChosen(bool hours);
    void onLaunchEmailClicked();
    void onCompleteEmailClicked();
    void onRemoteTaskClicked();
    void browseNetwork();
    // changedBefore: the changed flag that a Cancel of the browser restores.
    void openBrowser(bool changedBefore);
    // The look of the network frame for the remote box's state (colours, the button's caption).
    void showRemoteState(bool remote);
    void onApplyTab1();
    void onApplyTab2();
    void markChanged();

    // Helpers.
    bool ready() const;
    bool rowIsReminder() const;
    bool failRetryCancel(QCheckBox* option, QWidget* focus, const QString& text, bool setsChanged);
    void setStartDate(const QDate& date);
    QDate startDate() const;
    // The frequency editor asks: choices count once the form is ready; the rules run outside a load.
    bool frequencyChoiceCounts() const override;
    bool frequencyRulesApply() const override;
    void focusChangeButton(int tab);
    void showSavedForTask();
    bool ensureMailServer();

public:
    // The controls, named as the design names them (tests and the remote check reach them).
    QTabWidget* SSTab1 = nullptr;
    DropDownList* cboTaskNum = nullptr;
    QPushButton* browBTN = nullptr;
    QCheckBox* statusCK = nullptr;
    QDateEdit* startDTP = nullptr;
    QTimeEdit* startTimeDTP = nullptr;
    QLabel* lblTask = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblNextStartDate = nullptr;
    QLabel* lblNextStartTime = nullptr;
    FrequencyEditor* frequency = nullptr; // monthlyOP … minuteOP, monCHK … sunCHK and their lists
    QCheckBox* holidayCHK = nullptr;
    QPushButton* holidayCMD = nullptr;
    QGroupBox* frmTaskDesc = nullptr;
    QLabel* lblTaskDesc = nullptr;
    QPlainTextEdit* taskDescTXT = nullptr;
    QGroupBox* frmTaskPriority = nullptr;
    DropDownList* cboPriority = nullptr;
    QPushButton* cmdApplySettingsTab2 = nullptr;

    DropDownList* cboTaskNumTab2 = nullptr;
    QPushButton* cmdBroweTab2 = nullptr;
    QGroupBox* frmConditions = nullptr;
    QCheckBox* fileCK = nullptr;
    QLineEdit* fileexistTXT = nullptr;
    QLabel* lblSepMult = nullptr;
    QCheckBox* taskcmdlineCK = nullptr;
    QLineEdit* taskcmdlineTXT = nullptr;
    QLabel* lblCommandLine = nullptr;
    QCheckBox* chkStopTask = nullptr;
    QRadioButton* optStopTaskHours = nullptr;
    DropDownList* cboStopTaskHours = nullptr;
    QRadioButton* optStopTaskMinutes = nullptr;
    DropDownList* cboStopTaskMinutes = nullptr;
    QButtonGroup* stopGroup = nullptr;
    QGroupBox* frmEmailOptions = nullptr;
    QCheckBox* chkEmailWhenLaunched = nullptr;
    QLabel* lblEmailWhenLaunchedMsg = nullptr;
    QLineEdit* emailTXT = nullptr;
    QLabel* lblToEmailAddress = nullptr;
    QLineEdit* toemailTXT = nullptr;
    QCheckBox* chkEmailWhenComplete = nullptr;
    QLabel* lblEmalMsgWhenComplete = nullptr;
    QLineEdit* txtTaskCompleteEmailMsg = nullptr;
    QLabel* lblToEmailWhenComplete = nullptr;
    QLineEdit* txtTaskCompleteEmailAdd = nullptr;
    // The task's policies: missed start, retry, overlap, waits and random delay (frmPolicies).
    PolicyControls* policies = nullptr;
    QGroupBox* frmNetworkOptions = nullptr;
    QCheckBox* chkRemoteTask = nullptr;
    QLabel* lblDownloadOstrel = nullptr;
    QLabel* lblRemoteAdd = nullptr;
    QLineEdit* txtRemoteHost = nullptr;
    QPushButton* cmdBroweNet = nullptr;
    QFrame* frmApplyBtn = nullptr;
    QPushButton* cmdApplySettingsTab1 = nullptr;

private:
    std::function<int()> selectedGridTask_;
    QString dlgTaskFileName_; // the file dialog dlgTask's choice; the remote check reads and clears it
    QString dialogFolder_;
    int shownTab_ = 0;
    bool reminderMode_ = false;
    int descriptionLimit_ = 100;
    bool changedBeforeBrowse_ = false; // the changed flag before the browser was asked for
    int reloadPendingRow_ = 0;         // the shown task moved; its reload waits for the next pass
    // The wizard's hold on the editor while a task is added over the bus; given back afterwards.
    std::optional<EditorState> heldDuringOutsideAdd_;
};

// Switching a text box off: disabled, emptied, grey; on: enabled, white.
void switchTextBox(QWidget* box, bool on);

} // namespace skedo
