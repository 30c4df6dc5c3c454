// Page 2 of the New Task wizard: the local path checks, the remote check through the machine
// browser, the reminder message and the priority.
#include "ui/wizard/dlgTaskWizardTaskLocation.h"

#include "core/Prompt.h"
#include "remote/RemoteCheck.h"
#include "store/TaskOperations.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"
#include "ui/RemoteCheckWatch.h"
#include "ui/WaitWindow.h"
#include "ui/frmDownloadOT.h"
#include "ui/frmNetworkMachines.h"
#include "ui/wizard/NewTaskWizard.h"
#include "ui/wizard/WizardMachineBrowser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <cerrno>
#include <sys/stat.h>

namespace skedo {
namespace {

enum class PathState { File, Missing, Unreadable };

// A path names a file, names nothing, or cannot be examined at all (a NUL byte, a name too long,
// a loop of links, a folder that may not be searched).
PathState examinePath(const QString& path)
{
    if (path.contains(QChar(0)))
        return PathState::Unreadable;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? PathState::Missing : PathState::File;
    return errno == ENOENT || errno == ENOTDIR ? PathState::Missing : PathState::Unreadable;
}

// A bare name (no "/") is run as the launcher finds it, the first executable file of that name on
// PATH: that file's full path, or nothing. A path is taken as it stands.
QString programOnPath(const QString& path)
{
    if (path.contains(QLatin1Char('/')) || path.contains(QChar(0)))
        return path;
    const QString found = QStandardPaths::findExecutable(path);
    return found.isEmpty() ? found : QFileInfo(found).absoluteFilePath();
}

QLabel* wrappedLabel(const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    l->setWordWrap(true);
    return l;
}

} // namespace

dlgTaskWizardTaskLocation::dlgTaskWizardTaskLocation(QWidget* parent)
    : WizardPage("dlgTaskWizardTaskLocation", tr("Task Wizard - Location"), true, parent)
{
    frmLocation = new QGroupBox(tr("Location"));
    frmLocation->setObjectName(QStringLiteral("frmLocation"));
    lblTaskWizardLocation = wrappedLabel(tr("Please enter in the full path to the task or program you wish to "
                                            "schedule (e.g. /usr/local/bin/myprogram)."),
                                         "lblTaskWizardLocation");
    wizardTaskTXT = new QLineEdit;
    wizardTaskTXT->setObjectName(QStringLiteral("wizardTaskTXT"));
    wizardTaskTXT->setToolTip(tr("Enter the task you want to schedule here. The task must be a valid executable "
                                 "such as a shell script or a program file."));
    lblTaskWizardLocation->setBuddy(wizardTaskTXT);
    browBTN = new QPushButton(tr("Browse"));
    browBTN->setObjectName(QStringLiteral("browBTN"));
    browBTN->setAutoDefault(false);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(wizardTaskTXT, 1);
    pathRow->addWidget(browBTN);
    auto* locationBox = new QVBoxLayout(frmLocation);
    locationBox->addWidget(lblTaskWizardLocation);
    locationBox->addLayout(pathRow);

    frmRemote = new QGroupBox(tr("Network Options"));
    frmRemote->setObjectName(QStringLiteral("frmRemote"));
    chkRemoteTaskWiz = new QCheckBox;
    chkRemoteTaskWiz->setObjectName(QStringLiteral("chkRemoteTaskWiz"));
    chkRemoteTaskWiz->setToolTip(tr("Check this box if you wish to execute your task on a remote machine."));
    chkRemoteTaskWiz->setAccessibleName(tr("Execute task on remote machine"));
    lblDownloadOstrelWiz = new QLabel(QStringLiteral("<a href=\"#\">") + tr("Ostrel") + QStringLiteral("</a>"));
    lblDownloadOstrelWiz->setObjectName(QStringLiteral("lblDownloadOstrelWiz"));
    lblDownloadOstrelWiz->setTextFormat(Qt::RichText);
    lblDownloadOstrelWiz->setCursor(Qt::PointingHandCursor);
    auto* remoteLine1 = new QHBoxLayout;
    remoteLine1->addWidget(chkRemoteTaskWiz);
    remoteLine1->addWidget(new QLabel(tr("Execute task on remote machine. This option requires that the")));
    remoteLine1->addWidget(lblDownloadOstrelWiz);
    remoteLine1->addStretch();
    auto* remoteLine2 = new QHBoxLayout;
    remoteLine2->addSpacing(chkRemoteTaskWiz->sizeHint().width() + 6);
    remoteLine2->addWidget(new QLabel(tr("add-on be running on the host machine.")));
    remoteLine2->addStretch();
    auto* remoteBox = new QVBoxLayout(frmRemote);
    remoteBox->addLayout(remoteLine1);
    remoteBox->addLayout(remoteLine2);

    frmDesc = new QGroupBox(tr("Task Description"));
    frmDesc->setObjectName(QStringLiteral("frmDesc"));
    lblDesc = wrappedLabel(tr("Task Description or Comments:"), "lblDesc");
    wizardDescTXT = new QPlainTextEdit;
    wizardDescTXT->setObjectName(QStringLiteral("wizardDescTXT"));
    wizardDescTXT->setTabChangesFocus(true);
    wizardDescTXT->setAccessibleName(tr("Task Description or Comments:"));
    lblDesc->setBuddy(wizardDescTXT);
    auto* descBox = new QVBoxLayout(frmDesc);
    descBox->addWidget(lblDesc);
    descBox->addWidget(wizardDescTXT, 1);

    frmPriority = new QGroupBox(tr("Task Priority"));
    frmPriority->setObjectName(QStringLiteral("frmPriority"));
    auto* priorityLabel = wrappedLabel(tr("Execute Task With"), "lblPriorityWiz");
    cboNewTaskPriority = new QComboBox;
    cboNewTaskPriority->setObjectName(QStringLiteral("cboNewTaskPriority"));
    priorityLabel->setBuddy(cboNewTaskPriority);
    auto* priorityRow = new QHBoxLayout;
    priorityRow->addWidget(priorityLabel);
    priorityRow->addWidget(cboNewTaskPriority, 1);
    auto* priorityBox = new QVBoxLayout(frmPriority);
    priorityBox->addLayout(priorityRow);
    priorityBox->addWidget(wrappedLabel(tr("Changing the task priority of a process can make it run faster or slower "
                                           "(depending on whether you raise or lower the priority)."),
                                        "lblPriorityNote"));

    body()->addWidget(frmLocation);
    body()->addWidget(frmRemote);
    body()->addWidget(frmDesc, 1);
    body()->addWidget(frmPriority);

    setTabOrder(wizardTaskTXT, browBTN);
    setTabOrder(browBTN, chkRemoteTaskWiz);
    setTabOrder(chkRemoteTaskWiz, wizardDescTXT);
    setTabOrder(wizardDescTXT, cboNewTaskPriority);
    setTabOrder(cboNewTaskPriority, cmdBack);
    setTabOrder(cmdBack, cmdNext);
    setTabOrder(cmdNext, cmdCancel);

    // Any change of a path (typed or pasted) needs a new check on the remote machine.
    connect(wizardTaskTXT, &QLineEdit::textEdited, this, [this] { pathEdited_ = true; });
    connect(wizardDescTXT, &QPlainTextEdit::textChanged, this,
            [this] { limitPlainText(wizardDescTXT, descriptionLimit_); });
    connect(browBTN, &QPushButton::clicked, this, &dlgTaskWizardTaskLocation::browBTN_Click);
    connect(chkRemoteTaskWiz, &QCheckBox::clicked, this, &dlgTaskWizardTaskLocation::remoteBoxClicked);
    connect(lblDownloadOstrelWiz, &QLabel::linkActivated, this, [this] { showAddOnPrompt(parentWidget()); });
}

bool dlgTaskWizardTaskLocation::reminder() const
{
    return newTaskRecord().kind == QLatin1String("reminder");
}

QString dlgTaskWizardTaskLocation::taskPathText() const
{
    return wizardTaskTXT->text();
}

QString dlgTaskWizardTaskLocation::chosenPriorityText() const
{
    return TaskPriority::listText(TaskPriority::fromListPosition(cboNewTaskPriority->currentIndex()).level());
}

void dlgTaskWizardTaskLocation::applyReminderMode()
{
    frmRemote->hide();
    frmLocation->hide();
    frmPriority->hide();
    frmDesc->setTitle(tr("Message"));
    lblDesc->setText(tr("Reminder Message"));
    wizardDescTXT->setAccessibleName(tr("Reminder Message"));
    descriptionLimit_ = 1000;
}

void dlgTaskWizardTaskLocation::openPage()
{
    NewTaskRecord& record = newTaskRecord();
    dlgTaskWizardFileName_.clear();
    wizardPageHidden() = false;
    pathEdited_ = false;
    if (reminder())
        applyReminderMode();
    if (record.task == kReminderMarker && !reminder()) {
        // The kind went back from reminder to task: the marker and the message are not a program's.
        record.task.clear();
        wizardDescTXT->clear();
    } else {
        wizardTaskTXT->setText(record.task);
        wizardDescTXT->setPlainText(record.description);
    }
    // A reminder runs on this computer; a machine left from an earlier pass as a task stays unused.
    if (!record.runTaskOn.isEmpty() && !reminder()) {
        if (wizardOffersMachineBrowser())
            machineChoice().chosenHost = record.runTaskOn;
        chkRemoteTaskWiz->setChecked(true);
    }
    cboNewTaskPriority->clear();
    cboNewTaskPriority->addItems({tr("High System Priority"), tr("Normal System Priority"), tr("Low System Priority")});
    // The record holds the entry's English text, the list shows it in the user's language.
    cboNewTaskPriority->setCurrentIndex(TaskPriority::fromListText(record.priority).listPosition());
    (reminder() ? static_cast<QWidget*>(wizardDescTXT) : static_cast<QWidget*>(wizardTaskTXT))->setFocus();
    setPageReady();
}

void dlgTaskWizardTaskLocation::refuseEmptyRemotePath()
{
    tell(PromptIcon::Exclamation, kProgramTitle,
         tr("Task field cannot be empty. Please enter in the full path to the program you wish to schedule from the "
            "remote machine (e.g. /usr/local/bin/myprogram)."));
    chkRemoteTaskWiz->setChecked(false);
    wizardTaskTXT->setFocus();
}

void dlgTaskWizardTaskLocation::remoteBoxClicked()
{
    if (!pageReady() || !chkRemoteTaskWiz->isChecked())
        return;
    if (wizardTaskTXT->text().trimmed().isEmpty()) {
        refuseEmptyRemotePath();
        return;
    }
    if (!wizardOffersMachineBrowser()) {
        tell(PromptIcon::Information, kProgramTitle,
             tr("This copy of Skedo has no network machine browser, so a remote machine cannot be chosen. The task "
                "will run on this computer."));
        chkRemoteTaskWiz->setChecked(false);
        return;
    }
    pathEdited_ = false;
    // The user picks a machine there and the browser checks this page's path on it
    // (wizardPathCheck); a Cancel or a close without a machine unticks the box again.
    if (!showMachineBrowser(nullptr, this))
        chkRemoteTaskWiz->setChecked(false);
}

void dlgTaskWizardTaskLocation::browBTN_Click()
{
    dlgTaskWizardFileName_.clear();
    dlgTaskWizardFileName_ = prompt().chooseFile(tr("Choose the program to schedule"), QDir::currentPath(), {});
    wizardTaskTXT->setText(dlgTaskWizardFileName_.trimmed());
    if (wizardTaskTXT->text().isEmpty()) {
        // The normal pointer again and a redraw of the browser the file dialog was opened over.
        if (frmNetworkMachines* browser = openMachineBrowser(); browser && browser->isVisible())
            browser->restorePointer();
        return;
    }
    if (chkRemoteTaskWiz->isChecked()) {
        const bool edited = pathEdited_;
        startRemoteCheckOfPath();
        pathEdited_ = edited;
    }
}

void dlgTaskWizardTaskLocation::startRemoteCheckOfPath()
{
    // With the browser on screen the check is the browser's, and the page stays visible.
    const frmNetworkMachines* browser = openMachineBrowser();
    if (!(browser && browser->isVisible())) {
        wizardPageHidden() = true;
        hideAway();
        showWaitWindow(tr("Validating"), tr("Validing remote task. Please wait..."), true);
    }
    // Under the windows' time limit, so that a machine that never answers ends the check too.
    startWindowCheck(wizardPathCheck(-1, wizardOffersMachineBrowser() ? machineChoice().chosenHost : QString()));
    pathEdited_ = false;
}

void dlgTaskWizardTaskLocation::refuseLocal(const QString& text)
{
    tell(PromptIcon::Exclamation, kProgramTitle, text);
    wizardTaskTXT->setFocus();
}

void dlgTaskWizardTaskLocation::nextClicked()
{
    NewTaskRecord& record = newTaskRecord();
    const QString path = wizardTaskTXT->text().trimmed();
    if (chkRemoteTaskWiz->isChecked() && !reminder()) {
        // An empty path is never a program, also when it was emptied after the last check.
        if (path.isEmpty()) {
            refuseEmptyRemotePath();
            return;
        }
        if (pathEdited_) {
            startRemoteCheckOfPath();
            return;
        }
        record.task = path;
        record.priority = chosenPriorityText();
        record.runTaskOn = wizardOffersMachineBrowser() ? machineChoice().chosenHost : QString();
    } else if (!reminder()) {
        if (path.isEmpty()) {
            refuseLocal(tr("Task field cannot be empty. Please enter in the full path to the program you wish to "
                           "schedule (e.g. /usr/local/bin/myprogram)"));
            return;
        }
        const QString program = programOnPath(path);
        switch (program.isEmpty() ? PathState::Missing : examinePath(program)) {
        case PathState::Missing:
            refuseLocal(tr("Unable to locate ") + path +
                        tr(". Please enter the full path to the program you wish to schedule (e.g. "
                           "/usr/local/bin/myprogram)"));
            return;
        case PathState::Unreadable:
            tell(PromptIcon::Exclamation, kProgramTitle,
                 wizardTaskTXT->text() + tr(" is an invalid path. ") +
                     tr("Please verify you typed in the correct path to the task you wish to schedule and then try "
                        "again."));
            browBTN->setFocus();
            return;
        case PathState::File:
            break;
        }
        wizardTaskTXT->setText(program);
        record.task = program;
        record.priority = chosenPriorityText();
        record.runTaskOn.clear();
    }
    if (reminder()) {
        if (wizardDescTXT->toPlainText().trimmed().isEmpty()) {
            tell(PromptIcon::Exclamation, kProgramTitle,
                 tr("Reminder field cannot be empty. Please enter in a message that you would like to be reminded "
                    "of."));
            wizardDescTXT->setFocus();
            return;
        }
        record.task = kReminderMarker;
        record.runTaskOn.clear();
    }
    record.description = wizardDescTXT->toPlainText();
    moveOn(Outcome::Next);
}

} // namespace skedo
