// The editor's controls on tabs 1 and 2: construction, layout, list contents and the two modes.
#include "ui/TaskEditor.h"

#include "ui/DropDownList.h"
#include "ui/FrequencyEditor.h"
#include "ui/PolicyControls.h"
#include "ui/WrappingButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/DateText.h"
#include "store/TaskTable.h"

namespace skedo {
namespace {

const QColor kSwitchedOff(0xE0, 0xE0, 0xE0);
const QColor kSwitchedOn(0xFF, 0xFF, 0xFF);

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* label(const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

void chainTabOrder(const QList<QWidget*>& widgets)
{
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void fillNumbers(QComboBox* list, int last)
{
    for (int i = 1; i <= last; ++i)
        list->addItem(QString::number(i));
    list->setCurrentIndex(0);
}

// A tab page that scrolls rather than pushing the window past a small or high-DPI screen.
QScrollArea* scrollable(QWidget* page)
{
    auto* area = new QScrollArea;
    area->setObjectName(page->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(page);
    return area;
}

} // namespace

void switchTextBox(QWidget* box, bool on)
{
    box->setEnabled(on);
    if (!on) {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->clear();
        else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
            text->clear();
    }
    QPalette palette = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, on ? kSwitchedOn : kSwitchedOff);
    box->setPalette(palette);
}

TaskEditor::TaskEditor(QTabWidget* tabs, std::function<int()> selectedGridTask, QObject* parent)
    : QObject(parent), SSTab1(tabs), selectedGridTask_(std::move(selectedGridTask))
{
    auto* settingsPage = named(new QWidget, "tabSettings");
    auto* conditionsPage = named(new QWidget, "tabConditions");
    buildSettingsTab(settingsPage);
    buildConditionsTab(conditionsPage);
    tabs->addTab(scrollable(settingsPage), tr("Settings"));
    tabs->addTab(scrollable(conditionsPage), tr("Conditions/Options"));
    fillLists();
    applyMode(false);
    connectEvents();
    connectTableChanges();
    connectRemoteCheck();
    shownTab_ = tabs->currentIndex();
}

TaskEditor::~TaskEditor()
{
    disconnectRemoteCheck();
}

void TaskEditor::buildSettingsTab(QWidget* page)
{
    // Settings: which task, its status and its next start.
    auto* frmSettings = named(new QGroupBox(tr("Settings")), "frmSettings");
    lblTask = label(tr("Scheduled Task"), "lblTask");
    cboTaskNum = named(new DropDownList, "cboTaskNum");
    cboTaskNum->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboTaskNum->setMinimumContentsLength(40);
    browBTN = named(new QPushButton(tr("Change")), "browBTN");
    lblStatus = label(tr("Status"), "lblStatus");
    statusCK = named(new QCheckBox(tr("Active")), "statusCK");
    lblNextStartDate = label(tr("Next Start Date"), "lblNextStartDate");
    startDTP = named(new QDateEdit, "startDTP");
    startDTP->setCalendarPopup(true);
    startDTP->setDisplayFormat(datetext::shortDateFormat());
    startDTP->setDate(QDate::currentDate());
    lblNextStartTime = label(tr("Next Start Time"), "lblNextStartTime");
    startTimeDTP = named(new QTimeEdit, "startTimeDTP");
    startTimeDTP->setDisplayFormat(datetext::clock24() ? QStringLiteral("HH:mm") : QStringLiteral("hh:mm AP"));

    auto* settingsGrid = new QGridLayout(frmSettings);
    settingsGrid->addWidget(lblTask, 0, 0);
    settingsGrid->addWidget(cboTaskNum, 0, 1, 1, 4);
    settingsGrid->addWidget(browBTN, 0, 5);
    settingsGrid->addWidget(lblStatus, 1, 0);
    settingsGrid->addWidget(statusCK, 1, 1);
    settingsGrid->addWidget(lblNextStartDate, 1, 2, Qt::AlignRight);
    settingsGrid->addWidget(startDTP, 1, 3);
    settingsGrid->addWidget(lblNextStartTime, 2, 2, Qt::AlignRight);
    settingsGrid->addWidget(startTimeDTP, 2, 3);
    settingsGrid->setColumnStretch(1, 1);
    settingsGrid->setColumnStretch(4, 2);

    // Frequency: one group of options, each with its own value.
    auto* frmFrequency = named(new QGroupBox(tr("Frequency")), "frmFrequency");
    frequency = new FrequencyEditor({"monthlyOP",
                                     "dailyOP",
                                     "weeklyOP",
                                     "hourlyOP",
                                     "minuteOP",
                                     {"monCHK", "tueCHK", "wedCHK", "thuCHK", "friCHK", "satCHK", "sunCHK"},
                                     "dayOfMonthCBO",
                                     "hourCBO",
                                     "minuteCBO",
                                     "lblDayOfMonth",
                                     "lblHours",
                                     "lblMinutes"},
                                    FrequencyEditor::Arrangement::Editor);
    frequency->setStartControls(startDTP, startTimeDTP);
    frequency->setHost(this);
    holidayCHK = named(new QCheckBox(tr("Skip Dates Contained in Holiday File")), "holidayCHK");
    holidayCMD = named(new QPushButton(tr("Edit Holiday File")), "holidayCMD");

    auto* holidayRow = new QHBoxLayout;
    holidayRow->addWidget(holidayCHK);
    holidayRow->addStretch();
    holidayRow->addWidget(holidayCMD);
    auto* frequencyBox = new QVBoxLayout(frmFrequency);
    frequencyBox->addWidget(frequency);
    frequencyBox->addStretch();
    frequencyBox->addLayout(holidayRow);

    // Description and priority.
    frmTaskDesc = named(new QGroupBox(tr("Task Description")), "frmTaskDesc");
    lblTaskDesc = label(tr("Task Description or Comments:"), "lblTaskDesc");
    lblTaskDesc->setWordWrap(true); // a long caption folds rather than squeezing the weekdays
    taskDescTXT = named(new QPlainTextEdit, "taskDescTXT");
    taskDescTXT->setTabChangesFocus(true);
    auto* descBox = new QVBoxLayout(frmTaskDesc);
    descBox->addWidget(lblTaskDesc);
    descBox->addWidget(taskDescTXT);
    frmTaskPriority = named(new QGroupBox(tr("Task Priority")), "frmTaskPriority");
    cboPriority = named(new DropDownList, "cboPriority");
    // The list shows its longest entry whole; the label sits above it so the column stays narrow.
    cboPriority->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* priorityBox = new QVBoxLayout(frmTaskPriority);
    priorityBox->addWidget(label(tr("Execute Task With"), "lblPriority"));
    priorityBox->addWidget(cboPriority);

    cmdApplySettingsTab2 = named(new QPushButton(tr("Save Your Settings")), "cmdApplySettingsTab2");
    cmdApplySettingsTab2->setIcon(page->style()->standardIcon(QStyle::SP_DialogSaveButton));

    auto* right = new QVBoxLayout;
    right->addWidget(frmTaskDesc, 1);
    right->addWidget(frmTaskPriority);
    auto* middle = new QHBoxLayout;
    middle->addWidget(frmFrequency, 3);
    middle->addLayout(right, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdApplySettingsTab2);
    auto* pageBox = new QVBoxLayout(page);
    pageBox->addWidget(frmSettings);
    pageBox->addLayout(middle, 1);
    pageBox->addLayout(bottom);

    // Tab follows the page from top to bottom, each option before its value.
    QList<QWidget*> order{cboTaskNum, browBTN, statusCK, startDTP, startTimeDTP};
    order << frequency->tabChain() << holidayCHK << holidayCMD << taskDescTXT << cboPriority << cmdApplySettingsTab2;
    chainTabOrder(order);
}

void TaskEditor::buildConditionsTab(QWidget* page)
{
    // Which task the page shows.
    cboTaskNumTab2 = named(new DropDownList, "cboTaskNumTab2");
    cboTaskNumTab2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboTaskNumTab2->setMinimumContentsLength(40);
    cmdBroweTab2 = named(new QPushButton(tr("Change")), "cmdBroweTab2");

    // Conditions.
    frmConditions = named(new QGroupBox(tr("Conditions (check all that apply)")), "frmConditions");
    fileCK = named(new QCheckBox(tr("Execute Task Only If File(s) Exists.")), "fileCK");
    fileexistTXT = named(new QLineEdit, "fileexistTXT");
    lblSepMult = label(tr("(Separate multiple files by a space.)"), "lblSepMult");
    taskcmdlineCK = named(new QCheckBox(tr("Command Line Arguments.")), "taskcmdlineCK");
    taskcmdlineTXT = named(new QLineEdit, "taskcmdlineTXT");
    lblCommandLine = label(tr("(Separate multiple arguments by a space.)"), "lblCommandLine");
    chkStopTask = named(new QCheckBox(tr("Stop Task From Running After:")), "chkStopTask");
    optStopTaskHours = named(new QRadioButton(tr("Hours")), "optStopTaskHours");
    cboStopTaskHours = named(new DropDownList, "cboStopTaskHours");
    optStopTaskMinutes = named(new QRadioButton(tr("Minutes")), "optStopTaskMinutes");
    cboStopTaskMinutes = named(new DropDownList, "cboStopTaskMinutes");
    stopGroup = new QButtonGroup(this);
    stopGroup->addButton(optStopTaskHours);
    stopGroup->addButton(optStopTaskMinutes);

    auto* chooserRow = new QHBoxLayout;
    chooserRow->addWidget(label(tr("Scheduled Task"), "lblTaskTab2"));
    chooserRow->addWidget(cboTaskNumTab2, 1);
    chooserRow->addWidget(cmdBroweTab2);
    auto* stopRow = new QHBoxLayout;
    stopRow->addWidget(chkStopTask);
    stopRow->addSpacing(8);
    stopRow->addWidget(optStopTaskHours);
    stopRow->addWidget(cboStopTaskHours);
    stopRow->addSpacing(12);
    stopRow->addWidget(optStopTaskMinutes);
    stopRow->addWidget(cboStopTaskMinutes);
    stopRow->addStretch();
    auto* conditionsBox = new QVBoxLayout(frmConditions);
    conditionsBox->addLayout(chooserRow);
    conditionsBox->addWidget(fileCK);
    conditionsBox->addWidget(fileexistTXT);
    conditionsBox->addWidget(lblSepMult);
    conditionsBox->addWidget(taskcmdlineCK);
    conditionsBox->addWidget(taskcmdlineTXT);
    conditionsBox->addWidget(lblCommandLine);
    conditionsBox->addLayout(stopRow);
    conditionsBox->addStretch();

    // Network options: the remote machine that runs the task.
    frmNetworkOptions = named(new QGroupBox(tr("Network Options")), "frmNetworkOptions");
    chkRemoteTask = named(new QCheckBox, "chkRemoteTask");
    chkRemoteTask->setToolTip(
        tr("Check this box if you wish to execute your task on a remote machine that Ostrel is running on."));
    lblDownloadOstrel = label(QStringLiteral("<a href=\"#\">Ostrel</a>"), "lblDownloadOstrel");
    lblDownloadOstrel->setTextFormat(Qt::RichText);
    lblDownloadOstrel->setCursor(Qt::PointingHandCursor);
    lblRemoteAdd = label(tr("Computer Name of Remote Machine"), "lblRemoteAdd");
    txtRemoteHost = named(new QLineEdit, "txtRemoteHost");
    cmdBroweNet = named(new QPushButton(tr("Browse")), "cmdBroweNet");
    auto* remoteLine1 = new QHBoxLayout;
    remoteLine1->addWidget(chkRemoteTask);
    remoteLine1->addWidget(
        label(tr("Execute task on remote machine. This option requires that the"), "lblRemoteText1"));
    remoteLine1->addWidget(lblDownloadOstrel);
    remoteLine1->addStretch();
    auto* remoteLine2 = new QHBoxLayout;
    remoteLine2->addSpacing(chkRemoteTask->sizeHint().width() + 6);
    remoteLine2->addWidget(label(tr("add-on be running on the host machine."), "lblRemoteText2"));
    remoteLine2->addStretch();
    auto* hostRow = new QHBoxLayout;
    hostRow->addWidget(lblRemoteAdd);
    hostRow->addWidget(txtRemoteHost, 1);
    hostRow->addWidget(cmdBroweNet);
    auto* networkBox = new QVBoxLayout(frmNetworkOptions);
    networkBox->addLayout(remoteLine1);
    networkBox->addLayout(remoteLine2);
    networkBox->addLayout(hostRow);
    networkBox->addStretch();

    // E-mail options.
    frmEmailOptions = named(new QGroupBox(tr("Email Options")), "frmEmailOptions");
    chkEmailWhenLaunched = named(new WrapCheckBox(tr("Send Email When Task is Launched.")), "chkEmailWhenLaunched");
    lblEmailWhenLaunchedMsg = label(tr("Email Message"), "lblEmailWhenLaunchedMsg");
    emailTXT = named(new QLineEdit, "emailTXT");
    lblToEmailAddress = label(tr("To Email Address: (separate multiple addresses by a space)"), "lblToEmailAddress");
    toemailTXT = named(new QLineEdit, "toemailTXT");
    chkEmailWhenComplete = named(new WrapCheckBox(tr("Send Email When Task is Complete.")), "chkEmailWhenComplete");
    lblEmalMsgWhenComplete = label(tr("Email Message"), "lblEmalMsgWhenComplete");
    txtTaskCompleteEmailMsg = named(new QLineEdit, "txtTaskCompleteEmailMsg");
    lblToEmailWhenComplete =
        label(tr("To Email Address: (separate multiple addresses by a space)"), "lblToEmailWhenComplete");
    txtTaskCompleteEmailAdd = named(new QLineEdit, "txtTaskCompleteEmailAdd");
    auto* emailGrid = new QGridLayout(frmEmailOptions);
    emailGrid->addWidget(chkEmailWhenLaunched, 0, 0, 1, 2);
    emailGrid->addWidget(lblEmailWhenLaunchedMsg, 1, 0);
    emailGrid->addWidget(emailTXT, 1, 1);
    emailGrid->addWidget(lblToEmailAddress, 2, 0, 1, 2);
    emailGrid->addWidget(toemailTXT, 3, 0, 1, 2);
    emailGrid->addWidget(chkEmailWhenComplete, 4, 0, 1, 2);
    emailGrid->addWidget(lblEmalMsgWhenComplete, 5, 0);
    emailGrid->addWidget(txtTaskCompleteEmailMsg, 5, 1);
    emailGrid->addWidget(lblToEmailWhenComplete, 6, 0, 1, 2);
    emailGrid->addWidget(txtTaskCompleteEmailAdd, 7, 0, 1, 2);
    emailGrid->setColumnStretch(1, 1);
    emailGrid->setRowStretch(8, 1);

    frmApplyBtn = named(new QFrame, "frmApplyBtn");
    frmApplyBtn->setFrameShape(QFrame::NoFrame);
    cmdApplySettingsTab1 = named(new QPushButton(tr("Save Your Settings")), "cmdApplySettingsTab1");
    cmdApplySettingsTab1->setIcon(page->style()->standardIcon(QStyle::SP_DialogSaveButton));
    auto* applyBox = new QHBoxLayout(frmApplyBtn);
    applyBox->setContentsMargins(0, 0, 0, 0);
    applyBox->addStretch();
    applyBox->addWidget(cmdApplySettingsTab1);

    policies = new PolicyControls(QString(), PolicyControls::Arrangement::Narrow);

    auto* left = new QVBoxLayout;
    left->addWidget(frmConditions, 1);
    left->addWidget(policies);
    left->addWidget(frmNetworkOptions);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(frmEmailOptions, 1);
    auto* pageBox = new QVBoxLayout(page);
    pageBox->addLayout(columns, 1);
    pageBox->addWidget(frmApplyBtn);

    // Down the left column (conditions, policies, network), then the e-mails.
    QList<QWidget*> order{cboTaskNumTab2,    cmdBroweTab2, fileCK,           fileexistTXT,     taskcmdlineCK,
                          taskcmdlineTXT,    chkStopTask,  optStopTaskHours, cboStopTaskHours, optStopTaskMinutes,
                          cboStopTaskMinutes};
    order << policies->tabChain();
    order << chkRemoteTask << txtRemoteHost << cmdBroweNet << chkEmailWhenLaunched << emailTXT << toemailTXT
          << chkEmailWhenComplete << txtTaskCompleteEmailMsg << txtTaskCompleteEmailAdd << cmdApplySettingsTab1;
    chainTabOrder(order);
}

void TaskEditor::fillLists()
{
    refillTaskChoosers();
    cboPriority->addItems({tr("High System Priority"), tr("Normal System Priority"), tr("Low System Priority")});
    cboPriority->setCurrentIndex(1);
    fillNumbers(cboStopTaskHours, 23);
    fillNumbers(cboStopTaskMinutes, 59);
    // Nothing is loaded yet: the boxes start switched off.
    for (QWidget* box :
         {static_cast<QWidget*>(fileexistTXT), static_cast<QWidget*>(taskcmdlineTXT), static_cast<QWidget*>(emailTXT),
          static_cast<QWidget*>(toemailTXT), static_cast<QWidget*>(txtTaskCompleteEmailMsg),
          static_cast<QWidget*>(txtTaskCompleteEmailAdd), static_cast<QWidget*>(txtRemoteHost)})
        switchTextBox(box, false);
    cmdBroweNet->setEnabled(false);
    switchTextBox(taskDescTXT, true);
}

void TaskEditor::applyMode(bool reminder)
{
    reminderMode_ = reminder;
    const bool task = !reminder;
    frmConditions->setTitle(task ? tr("Conditions (check all that apply)") : tr("Conditions"));
    fileCK->setText(task ? tr("Execute Task Only If File(s) Exists.") : tr("Execute Reminder Only If File(s) Exists."));
    fileCK->setToolTip(task ? tr("Check this box if you want Skedo to verify a file exists prior to "
                                 "executing the scheduled task.")
                            : QString());
    for (QWidget* w : {static_cast<QWidget*>(taskcmdlineCK), static_cast<QWidget*>(taskcmdlineTXT),
                       static_cast<QWidget*>(lblCommandLine), static_cast<QWidget*>(chkStopTask),
                       static_cast<QWidget*>(optStopTaskHours), static_cast<QWidget*>(cboStopTaskHours),
                       static_cast<QWidget*>(optStopTaskMinutes), static_cast<QWidget*>(cboStopTaskMinutes),
                       static_cast<QWidget*>(frmNetworkOptions), static_cast<QWidget*>(lblEmalMsgWhenComplete),
                       static_cast<QWidget*>(txtTaskCompleteEmailMsg), static_cast<QWidget*>(lblToEmailWhenComplete),
                       static_cast<QWidget*>(txtTaskCompleteEmailAdd), static_cast<QWidget*>(frmTaskPriority),
                       static_cast<QWidget*>(browBTN)})
        w->setVisible(task);
    frequency->setReminderMode(reminder);
    policies->setReminderMode(reminder);
    chkEmailWhenLaunched->setText(
        task ? tr("Send Email When Task is Launched.")
             : tr("Email Reminder. Select this option if you wish to have Skedo email the reminder "
                  "message to one or more specified email addresses."));
    chkEmailWhenLaunched->setToolTip(
        task ? tr("Check this box if you want Skedo to send an email when the task has started.")
             : tr("Check this box if you want Skedo to email the reminder message to one or more "
                  "specified email addresses."));
    lblEmailWhenLaunchedMsg->setText(task ? tr("Email Message") : tr("Email Subject"));
    emailTXT->setToolTip(task ? tr("Enter the text of the email message that you want to be sent after "
                                   "the task completes.")
                              : tr("Enter the subject of the email reminder here."));
    chkEmailWhenComplete->setText(
        task ? tr("Send Email When Task is Complete.")
             : tr("Send Email Only. Select this option if you wish to disable the popup reminder. You "
                  "will, however, still receive the reminder via email."));
    chkEmailWhenComplete->setEnabled(task || chkEmailWhenLaunched->isChecked());
    lblNextStartDate->setText(task ? tr("Next Start Date") : tr("Next Remind Date"));
    lblNextStartTime->setText(task ? tr("Next Start Time") : tr("Next Remind Time"));
    frmTaskDesc->setTitle(task ? tr("Task Description") : tr("Message"));
    lblTaskDesc->setText(task ? tr("Task Description or Comments") : tr("Reminder Message"));
    descriptionLimit_ = task ? 100 : 1000;
}

} // namespace skedo
