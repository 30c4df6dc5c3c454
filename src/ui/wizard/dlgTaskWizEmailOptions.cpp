// Page 5 of the New Task wizard: the e-mail options, the question when no e-mail server is set,
// their checks, and Finish, which appends the new task.
#include "ui/wizard/dlgTaskWizEmailOptions.h"

#include "core/Prompt.h"
#include "store/TaskOperations.h"
#include "store/TaskTable.h"
#include "ui/EditorText.h"
#include "ui/TaskEditor.h"
#include "ui/WrappingButton.h"
#include "ui/frmEmailSettings.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace skedo {
namespace {

QLineEdit* emailBox(const char* name, int maxLength, const QString& tooltip)
{
    auto* box = named(new QLineEdit, name);
    box->setMaxLength(maxLength);
    box->setToolTip(tooltip);
    return box;
}

bool mailServerSet()
{
    return !taskTable().at(0, SettingsField::mailServer).isEmpty();
}

} // namespace

dlgTaskWizEmailOptions::dlgTaskWizEmailOptions(QWidget* parent)
    : WizardPage("dlgTaskWizEmailOptions", tr("Task Wizard - Email Options"), true, parent)
{
    cmdNext->setText(tr("Finished"));
    const QString addressTip = tr("Enter email address. If you want to send the email message to multiple email "
                                  "addresses, then separate each email address by a space (e.g. "
                                  "jane.doe@example.org john.doe@example.org)");
    const QString messageTip =
        tr("Enter the text of the email message that you want to be sent after the task completes.");

    Frame8 = named(new QGroupBox(tr("Email Options")), "Frame8");
    wizChkEmailWhenLaunched =
        named(new WrapCheckBox(tr("Send Email When Task is Launched.")), "wizChkEmailWhenLaunched");
    wizLblEmailWhenLaunchedMsg = named(new QLabel(tr("Email Message")), "wizLblEmailWhenLaunchedMsg");
    wizEmailTXT = emailBox("wizEmailTXT", 500, messageTip);
    wizLblEmailWhenLaunchedMsg->setBuddy(wizEmailTXT);
    wizlblToEmailAddress = named(new QLabel(tr("To Email Address:")), "wizlblToEmailAddress");
    wizlblToEmailAddress->setToolTip(tr("Separate multiple email addresses by a single space."));
    wizlblToEmailAddress->setWordWrap(true);
    wizToemailTXT = emailBox("wizToemailTXT", 600, addressTip);
    wizlblToEmailAddress->setBuddy(wizToemailTXT);
    wizChkEmailWhenComplete =
        named(new WrapCheckBox(tr("Send Email When Task is Complete.")), "wizChkEmailWhenComplete");
    wizChkEmailWhenComplete->setToolTip(
        tr("Check this box if you want Skedo to send an email when the task is complete."));
    wizLblEmalMsgWhenComplete = named(new QLabel(tr("Email Message")), "wizLblEmalMsgWhenComplete");
    wizTxtTaskCompleteEmailMsg = emailBox("wizTxtTaskCompleteEmailMsg", 500, messageTip);
    wizLblEmalMsgWhenComplete->setBuddy(wizTxtTaskCompleteEmailMsg);
    wizLblToEmailWhenComplete = named(new QLabel(tr("To Email Address:")), "wizLblToEmailWhenComplete");
    wizTxtTaskCompleteEmailAdd = emailBox("wizTxtTaskCompleteEmailAdd", 600, addressTip);
    wizLblToEmailWhenComplete->setBuddy(wizTxtTaskCompleteEmailAdd);

    // Each label above its box, so that the long captions of reminder mode keep the boxes wide.
    auto* column = new QVBoxLayout(Frame8);
    column->addWidget(wizChkEmailWhenLaunched);
    column->addWidget(wizLblEmailWhenLaunchedMsg);
    column->addWidget(wizEmailTXT);
    column->addWidget(wizlblToEmailAddress);
    column->addWidget(wizToemailTXT);
    column->addSpacing(12);
    column->addWidget(wizChkEmailWhenComplete);
    column->addWidget(wizLblEmalMsgWhenComplete);
    column->addWidget(wizTxtTaskCompleteEmailMsg);
    column->addWidget(wizLblToEmailWhenComplete);
    column->addWidget(wizTxtTaskCompleteEmailAdd);
    body()->addWidget(Frame8);
    body()->addStretch();

    QWidget* order[] = {wizChkEmailWhenLaunched,
                        wizEmailTXT,
                        wizToemailTXT,
                        wizChkEmailWhenComplete,
                        wizTxtTaskCompleteEmailMsg,
                        wizTxtTaskCompleteEmailAdd,
                        cmdBack,
                        cmdNext,
                        cmdCancel};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(wizChkEmailWhenLaunched, &QCheckBox::clicked, this,
            [this] { emailBoxClicked(wizChkEmailWhenLaunched, wizEmailTXT, wizToemailTXT); });
    connect(wizChkEmailWhenComplete, &QCheckBox::clicked, this, [this] {
        emailBoxClicked(wizChkEmailWhenComplete, wizTxtTaskCompleteEmailMsg, wizTxtTaskCompleteEmailAdd);
    });
    for (QLineEdit* box : {wizEmailTXT, wizToemailTXT, wizTxtTaskCompleteEmailMsg, wizTxtTaskCompleteEmailAdd})
        box->installEventFilter(this);
}

bool dlgTaskWizEmailOptions::reminder() const
{
    return newTaskRecord().kind == QLatin1String("reminder");
}

void dlgTaskWizEmailOptions::openPage()
{
    const NewTaskRecord& record = newTaskRecord();
    wizChkEmailWhenLaunched->setToolTip(
        tr("Check this box if you want Skedo to send an email when the task has started."));
    for (QLineEdit* box : {wizEmailTXT, wizToemailTXT, wizTxtTaskCompleteEmailMsg, wizTxtTaskCompleteEmailAdd})
        switchTextBox(box, false);

    wizChkEmailWhenComplete->setChecked(record.emailOnComplete == 1);
    if (record.emailOnComplete == 1)
        emailBoxClicked(wizChkEmailWhenComplete, wizTxtTaskCompleteEmailMsg, wizTxtTaskCompleteEmailAdd);
    wizTxtTaskCompleteEmailMsg->setText(record.completeMessage);
    wizTxtTaskCompleteEmailAdd->setText(record.completeAddresses);
    wizChkEmailWhenLaunched->setChecked(record.emailOnLaunch == 1);
    if (record.emailOnLaunch == 1)
        emailBoxClicked(wizChkEmailWhenLaunched, wizEmailTXT, wizToemailTXT);
    wizEmailTXT->setText(record.launchMessage);
    wizToemailTXT->setText(record.launchAddresses);
    if (reminder())
        applyReminderMode();
    wizChkEmailWhenLaunched->setFocus();
    setPageReady();
}

void dlgTaskWizEmailOptions::applyReminderMode()
{
    wizChkEmailWhenLaunched->setText(tr("Email Reminder. Select this option if you wish to have Skedo email the "
                                        "reminder message to one or more specified email addresses."));
    wizChkEmailWhenLaunched->setToolTip(tr("Check this box if you want Skedo to email the reminder message to one or "
                                           "more specified email addresses."));
    wizLblEmailWhenLaunchedMsg->setText(tr("Email Subject"));
    wizEmailTXT->setToolTip(tr("Enter the subject of the email reminder here."));
    wizlblToEmailAddress->setText(tr("To Email Address: (separate multiple addresses by a space)"));
    // A reminder sends no completion e-mail, also after an earlier pass through the page as a task.
    wizChkEmailWhenComplete->setChecked(false);
    switchTextBox(wizTxtTaskCompleteEmailMsg, false);
    switchTextBox(wizTxtTaskCompleteEmailAdd, false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{wizChkEmailWhenComplete, wizLblEmalMsgWhenComplete, wizTxtTaskCompleteEmailMsg,
                                         wizLblToEmailWhenComplete, wizTxtTaskCompleteEmailAdd})
        w->hide();
}

void dlgTaskWizEmailOptions::emailBoxClicked(QCheckBox* option, QLineEdit* message, QLineEdit* addresses)
{
    if (option->isChecked() && !mailServerSet()) {
        const PromptAnswer answer = prompt().ask(
            PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
            tr("Unable to locate your email server. In order for Skedo to send an email, you must first configure "
               "Skedo to your email server. Would you like to configure Skedo now?"));
        if (answer == PromptAnswer::Yes) {
            showEmailSettings(this);
        }
        if (!mailServerSet())
            option->setChecked(false);
    }
    const bool on = option->isChecked();
    switchTextBox(message, on);
    switchTextBox(addresses, on);
    if (on && pageReady())
        message->setFocus();
}

bool dlgTaskWizEmailOptions::eventFilter(QObject* watched, QEvent* event)
{
    // A box losing the focus to another control of the page runs the check; the page's own buttons
    // run it themselves (or ask the exit question), and a message box taking the focus is no move.
    if (event->type() == QEvent::FocusOut && pageReady() && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        QWidget* to = QApplication::focusWidget();
        const bool toButton = to == cmdBack || to == cmdNext || to == cmdCancel;
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !toButton)
            checkEmailPage(true);
    }
    return WizardPage::eventFilter(watched, event);
}

bool dlgTaskWizEmailOptions::checkOneEmail(QCheckBox* option, QLineEdit* message, QLineEdit* addresses,
                                           const QString& emptyMessage, const QString& emptyAddress,
                                           const QString& ending)
{
    QLineEdit* failing = nullptr;
    QString text;
    if (message->text().trimmed().isEmpty()) {
        failing = message;
        text = emptyMessage;
    } else if (addresses->text().trimmed().isEmpty()) {
        failing = addresses;
        text = emptyAddress;
    } else if (editortext::badAddressSyntax(addresses->text())) {
        failing = addresses;
        text = editortext::addressSyntaxText() + ending;
    }
    if (!failing)
        return true;
    if (prompt().ask(PromptIcon::Exclamation, PromptButtons::RetryCancel, kProgramTitle, text) == PromptAnswer::Retry) {
        failing->setFocus();
        return false;
    }
    option->setChecked(false);
    switchTextBox(message, false);
    switchTextBox(addresses, false);
    return true;
}

bool dlgTaskWizEmailOptions::checkEmailPage(bool onFocusMove)
{
    QWidget* focus = QApplication::focusWidget();
    const auto focusIn = [onFocusMove, focus](QLineEdit* a, QLineEdit* b) {
        return onFocusMove && (focus == a || focus == b);
    };
    if (wizChkEmailWhenLaunched->isChecked() && !focusIn(wizEmailTXT, wizToemailTXT)) {
        const bool task = !reminder();
        const QString emptyMessage =
            task ? tr("The \"Email Message\" field cannot be blank. Please select the RETRY button below to enter in "
                      "a valid email message or select the CANCEL button to NOT send an email message when the task "
                      "is started.")
                 : tr("The \"Email Subject\" field cannot be blank. Please select the RETRY button below to enter in "
                      "a subject for the auto-email or select the CANCEL button to NOT send an email message when the "
                      "reminder message is displayed.");
        const QString ending = task ? tr("task is started.") : tr("reminder message is displayed.");
        const QString emptyAddress = tr("The \"Email Address\" field cannot be blank. Please select the RETRY button "
                                        "below to enter in a valid email ") +
                                     tr("address or select the CANCEL button to NOT send an email message when the ") +
                                     ending;
        if (!checkOneEmail(wizChkEmailWhenLaunched, wizEmailTXT, wizToemailTXT, emptyMessage, emptyAddress, ending))
            return false;
    }
    if (wizChkEmailWhenComplete->isChecked() && !focusIn(wizTxtTaskCompleteEmailMsg, wizTxtTaskCompleteEmailAdd)) {
        if (!checkOneEmail(wizChkEmailWhenComplete, wizTxtTaskCompleteEmailMsg, wizTxtTaskCompleteEmailAdd,
                           tr("The \"Email Message\" field cannot be blank. Please select the RETRY button below to "
                              "enter in a valid email message or select the CANCEL button to NOT send an email "
                              "message when the task is complete."),
                           tr("The \"To Email Address\" field cannot be blank. Please select the RETRY button below to "
                              "enter in a valid email address or select the CANCEL button to NOT send an email "
                              "message when the task is complete."),
                           tr("task is complete.")))
            return false;
    }
    NewTaskRecord& record = newTaskRecord();
    record.emailOnComplete = recordFlag(wizChkEmailWhenComplete);
    record.completeMessage = wizTxtTaskCompleteEmailMsg->text().trimmed();
    record.completeAddresses = wizTxtTaskCompleteEmailAdd->text().trimmed();
    record.emailOnLaunch = recordFlag(wizChkEmailWhenLaunched);
    record.launchMessage = wizEmailTXT->text().trimmed();
    record.launchAddresses = wizToemailTXT->text().trimmed();
    return true;
}

void dlgTaskWizEmailOptions::nextClicked()
{
    if (!checkEmailPage())
        return;
    // The wizard stays open on its last page, with everything typed, until the field is changed.
    if (refuseSeparatorInNewTask())
        return;
    const int before = taskTable().taskCount;
    appendTask();
    if (taskTable().taskCount == before) {
        // Refused (the table filled up meanwhile): the refusal was shown; the wizard ends empty-handed.
        cancelNewTaskWizard();
        moveOn(Outcome::Next);
        return;
    }
    moveOn(Outcome::Next);
    tell(PromptIcon::Information, kProgramTitle, tr("Your new task has successfully been added to Skedo."));
}

void dlgTaskWizEmailOptions::backClicked()
{
    checkEmailPage();
    moveOn(Outcome::Back);
}

} // namespace skedo
