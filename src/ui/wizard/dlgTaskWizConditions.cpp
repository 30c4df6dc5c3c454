// Page 4 of the New Task wizard: the conditions, checked when a box loses the focus and on Next
// and Back.
#include "ui/wizard/dlgTaskWizConditions.h"

#include "core/Prompt.h"
#include "store/StopAfter.h"
#include "store/TaskOperations.h"
#include "ui/EditorText.h"
#include "ui/PolicyControls.h"
#include "ui/TaskEditor.h"
#include "ui/WrappingButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace skedo {
namespace {

QLabel* hint(const QString& text, const char* name)
{
    auto* l = named(new QLabel(text), name);
    l->setWordWrap(true);
    QFont small = l->font();
    small.setItalic(true);
    l->setFont(small);
    return l;
}

} // namespace

dlgTaskWizConditions::dlgTaskWizConditions(QWidget* parent)
    : WizardPage("dlgTaskWizConditions", tr("Task Wizard - Conditions"), true, parent)
{
    wizFrmConditions = named(new QGroupBox(tr("Conditions (check all that apply)")), "wizFrmConditions");
    wizFileCK = named(new WrapCheckBox(tr("Execute Task Only If File(s) Exists.")), "wizFileCK");
    wizFileExistTXT = named(new QLineEdit, "wizFileExistTXT");
    wizFileExistTXT->setMaxLength(500);
    wizFileExistTXT->setToolTip(
        tr("If you checked \"Execute Task If a File Exists\", then enter in the full path to the file that needs to "
           "exist here (e.g. /tmp/todaysfile.txt). Separate multiple files by a single space."));
    wizFileExistTXT->setAccessibleName(tr("Full path to file(s) that must exist"));
    lblWizFileHint =
        hint(tr("Full path to file(s) that must exist. Separate multiple files by a single space."), "lblWizFileHint");
    wizTaskcmdlineCK = named(new WrapCheckBox(tr("Command Line Arguments.")), "wizTaskcmdlineCK");
    wizTaskcmdlineTXT = named(new QLineEdit, "wizTaskcmdlineTXT");
    wizTaskcmdlineTXT->setToolTip(
        tr("If you checked \"Task Command Line Arguments\", then enter in each argument to the program that is being "
           "executed. Separate multiple arguments by a single space."));
    wizTaskcmdlineTXT->setAccessibleName(tr("Command Line Arguments."));
    lblWizCmdlineHint = hint(tr("(Separate multiple arguments by a single space.)"), "lblWizCmdlineHint");
    wizChkStopTask = named(new QCheckBox(tr("Stop Task After")), "wizChkStopTask");
    wizOptStopTaskHours = named(new QRadioButton(tr("Hours")), "wizOptStopTaskHours");
    wizCboStopTaskHours = named(new QComboBox, "wizCboStopTaskHours");
    wizCboStopTaskHours->setAccessibleName(tr("Hours"));
    wizOptStopTaskMinutes = named(new QRadioButton(tr("Minutes")), "wizOptStopTaskMinutes");
    wizCboStopTaskMinutes = named(new QComboBox, "wizCboStopTaskMinutes");
    wizCboStopTaskMinutes->setAccessibleName(tr("Minutes"));
    auto* stopGroup = new QButtonGroup(this);
    stopGroup->addButton(wizOptStopTaskHours);
    stopGroup->addButton(wizOptStopTaskMinutes);
    wizFileCK->setToolTip(tr("Check this box if you want Skedo to verify a file exists prior to executing the "
                             "scheduled task."));
    wizTaskcmdlineCK->setToolTip(tr("Check this box if you want Skedo to send command line arguments to the task or "
                                    "program that is being executed."));
    wizChkStopTask->setToolTip(tr("Check this box if you want Skedo to stop the scheduled task after it has been "
                                  "running for a specified number of hours or minutes."));

    auto* stopRow = new QHBoxLayout;
    stopRow->addWidget(wizChkStopTask);
    stopRow->addSpacing(12);
    stopRow->addWidget(wizOptStopTaskHours);
    stopRow->addWidget(wizCboStopTaskHours);
    stopRow->addSpacing(12);
    stopRow->addWidget(wizOptStopTaskMinutes);
    stopRow->addWidget(wizCboStopTaskMinutes);
    stopRow->addStretch();
    auto* box = new QVBoxLayout(wizFrmConditions);
    box->addWidget(wizFileCK);
    box->addWidget(wizFileExistTXT);
    box->addWidget(lblWizFileHint);
    box->addSpacing(6);
    box->addWidget(wizTaskcmdlineCK);
    box->addWidget(wizTaskcmdlineTXT);
    box->addWidget(lblWizCmdlineHint);
    box->addSpacing(6);
    box->addLayout(stopRow);
    wizPolicies = new PolicyControls(QStringLiteral("wiz"), PolicyControls::Arrangement::Wide);
    body()->addWidget(wizFrmConditions);
    body()->addWidget(wizPolicies);
    body()->addStretch();

    QList<QWidget*> order{wizFileCK,           wizFileExistTXT,       wizTaskcmdlineCK,
                          wizTaskcmdlineTXT,   wizChkStopTask,        wizOptStopTaskHours,
                          wizCboStopTaskHours, wizOptStopTaskMinutes, wizCboStopTaskMinutes};
    order << wizPolicies->tabChain() << cmdBack << cmdNext << cmdCancel;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(wizFileCK, &QCheckBox::clicked, this, [this] { conditionClicked(wizFileCK, wizFileExistTXT); });
    connect(wizTaskcmdlineCK, &QCheckBox::clicked, this,
            [this] { conditionClicked(wizTaskcmdlineCK, wizTaskcmdlineTXT); });
    connect(wizChkStopTask, &QCheckBox::clicked, this, &dlgTaskWizConditions::stopTaskClicked);
    connect(wizOptStopTaskHours, &QRadioButton::clicked, this, [this] { stopOptionChosen(true); });
    connect(wizOptStopTaskMinutes, &QRadioButton::clicked, this, [this] { stopOptionChosen(false); });
    wizFileExistTXT->installEventFilter(this);
    wizTaskcmdlineTXT->installEventFilter(this);
}

bool dlgTaskWizConditions::reminder() const
{
    return newTaskRecord().kind == QLatin1String("reminder");
}

void dlgTaskWizConditions::openPage()
{
    const NewTaskRecord& record = newTaskRecord();
    fillNumbers(wizCboStopTaskHours, 23);
    fillNumbers(wizCboStopTaskMinutes, 59);
    // The design state: both boxes off, the stop-after limit off with Hours chosen.
    switchTextBox(wizFileExistTXT, false);
    switchTextBox(wizTaskcmdlineTXT, false);
    wizOptStopTaskHours->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{wizOptStopTaskHours, wizOptStopTaskMinutes, wizCboStopTaskHours,
                                                      wizCboStopTaskMinutes})
        w->setEnabled(false);

    wizFileCK->setChecked(record.fileCheck == 1);
    conditionClicked(wizFileCK, wizFileExistTXT);
    wizFileExistTXT->setText(record.requiredFiles);
    wizTaskcmdlineCK->setChecked(record.argsCheck == 1);
    conditionClicked(wizTaskcmdlineCK, wizTaskcmdlineTXT);
    wizTaskcmdlineTXT->setText(record.arguments);

    const StopAfter limit = StopAfter::parse(record.stopAfter);
    if (limit.isLimit()) {
        const bool hours = limit.unit() == StopAfter::Unit::Hours;
        const QString amount = limit.amountText();
        wizChkStopTask->setChecked(true);
        (hours ? wizOptStopTaskHours : wizOptStopTaskMinutes)->setChecked(true);
        stopTaskClicked();
        (hours ? wizCboStopTaskHours : wizCboStopTaskMinutes)->setCurrentText(amount);
    }
    wizPolicies->showPolicies(record.policies);
    if (reminder())
        applyReminderMode();
    wizFileCK->setFocus();
    setPageReady();
}

void dlgTaskWizConditions::applyReminderMode()
{
    wizFrmConditions->setTitle(tr("Conditions"));
    wizFileCK->setText(tr("Execute Reminder Only If File(s) Exists."));
    wizFileCK->setToolTip(QString());
    for (QWidget* w : std::initializer_list<QWidget*>{wizTaskcmdlineCK, wizTaskcmdlineTXT, lblWizCmdlineHint,
                                                      wizChkStopTask, wizOptStopTaskHours, wizCboStopTaskHours,
                                                      wizOptStopTaskMinutes, wizCboStopTaskMinutes})
        w->hide();
    // A reminder has no arguments and no limit, also after an earlier pass through the page as a task.
    wizTaskcmdlineCK->setChecked(false);
    conditionClicked(wizTaskcmdlineCK, wizTaskcmdlineTXT);
    wizChkStopTask->setChecked(false);
    stopTaskClicked();
    // Nor has it retries or an overlap choice, whatever an earlier pass as a task chose.
    wizPolicies->setReminderMode(true);
}

void dlgTaskWizConditions::conditionClicked(QCheckBox* option, QLineEdit* box)
{
    switchTextBox(box, option->isChecked());
    if (option->isChecked() && pageReady())
        box->setFocus();
}

void dlgTaskWizConditions::stopTaskClicked()
{
    if (wizChkStopTask->isChecked()) {
        wizOptStopTaskHours->setEnabled(true);
        wizOptStopTaskMinutes->setEnabled(true);
        // A limit is always in hours or minutes: with neither chosen, Hours is, with its list.
        if (!wizOptStopTaskHours->isChecked() && !wizOptStopTaskMinutes->isChecked())
            wizOptStopTaskHours->setChecked(true);
        stopOptionChosen(wizOptStopTaskHours->isChecked());
    } else {
        wizOptStopTaskHours->setEnabled(false);
        wizOptStopTaskMinutes->setEnabled(false);
        for (QComboBox* list : {wizCboStopTaskHours, wizCboStopTaskMinutes}) {
            list->setCurrentText(QStringLiteral("1"));
            list->setEnabled(false);
        }
    }
}

void dlgTaskWizConditions::stopOptionChosen(bool hours)
{
    wizCboStopTaskHours->setEnabled(hours);
    wizCboStopTaskMinutes->setEnabled(!hours);
}

bool dlgTaskWizConditions::eventFilter(QObject* watched, QEvent* event)
{
    // A box losing the focus to another control of the page is checked; the page's own buttons run
    // the check themselves (or ask the exit question), and a message box taking the focus is no move.
    if (event->type() == QEvent::FocusOut && pageReady() &&
        (watched == wizFileExistTXT || watched == wizTaskcmdlineTXT)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* to = QApplication::focusWidget();
        const bool toButton = to == cmdBack || to == cmdNext || to == cmdCancel;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toButton && isVisible())
            checkConditionsPage();
    }
    return WizardPage::eventFilter(watched, event);
}

bool dlgTaskWizConditions::retryOrDrop(QCheckBox* option, QLineEdit* box, const QString& text)
{
    if (prompt().ask(PromptIcon::Exclamation, PromptButtons::RetryCancel, kProgramTitle, text) == PromptAnswer::Retry) {
        box->setFocus();
        return false;
    }
    option->setChecked(false);
    conditionClicked(option, box);
    return true;
}

bool dlgTaskWizConditions::checkConditionsPage()
{
    if (wizFileCK->isChecked()) {
        const QString files = wizFileExistTXT->text().trimmed();
        if ((files.isEmpty() || !editortext::holdsFullPath(files)) &&
            !retryOrDrop(wizFileCK, wizFileExistTXT,
                         tr("Since you have selected \"Execute If File Exists\", you must enter in the FULL PATH the "
                            "to the file(s) that must exist in order for the task to execute (e.g. "
                            "/tmp/todaysfile.txt). If there is more than one file that must exist, separate each "
                            "file by a space. If you do not wish to utilize this option, select the CANCEL button "
                            "below.")))
            return false;
    }
    if (wizTaskcmdlineCK->isChecked() && wizTaskcmdlineTXT->text().trimmed().isEmpty() &&
        !retryOrDrop(wizTaskcmdlineCK, wizTaskcmdlineTXT,
                     tr("Command line arguments cannot be blank. Since you have selected \"Task Command Line "
                        "Arguments\", please enter in the arguments you wish to use. If you do not wish to utilize "
                        "this option, select the CANCEL button below")))
        return false;
    NewTaskRecord& record = newTaskRecord();
    record.fileCheck = recordFlag(wizFileCK);
    record.requiredFiles = wizFileExistTXT->text().trimmed();
    record.argsCheck = recordFlag(wizTaskcmdlineCK);
    record.arguments = wizTaskcmdlineTXT->text().trimmed();
    if (wizCboStopTaskHours->isEnabled())
        record.stopAfter = StopAfter::hours(wizCboStopTaskHours->currentText().toInt()).text();
    else if (wizCboStopTaskMinutes->isEnabled())
        record.stopAfter = StopAfter::minutes(wizCboStopTaskMinutes->currentText().toInt()).text();
    else
        record.stopAfter = StopAfter::none().text();
    record.policies = wizPolicies->policies();
    return true;
}

void dlgTaskWizConditions::nextClicked()
{
    if (checkConditionsPage())
        moveOn(Outcome::Next);
}

void dlgTaskWizConditions::backClicked()
{
    checkConditionsPage();
    moveOn(Outcome::Back);
}

} // namespace skedo
