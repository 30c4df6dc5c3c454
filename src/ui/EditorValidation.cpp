// Checking the editor's entries before a save or a tab change, with the program's own messages
// and their Retry and Cancel paths.
#include "ui/TaskEditor.h"

#include "core/Clock.h"
#include "core/Prompt.h"
#include "ui/DropDownList.h"
#include "ui/EditorState.h"
#include "ui/EditorText.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>

namespace skedo {
namespace {

const char* const kRetryEmailMessage = QT_TRANSLATE_NOOP(
    "skedo::TaskEditor",
    "The \"Email Message\" field cannot be blank. Please select the RETRY button below to enter in a valid email "
    "message or select the CANCEL button to NOT send an email message when the ");
const char* const kRetryAddress = QT_TRANSLATE_NOOP(
    "skedo::TaskEditor",
    "field cannot be blank. Please select the RETRY button below to enter in a valid email address or select the "
    "CANCEL button to NOT send an email message when the ");
const char* const kWhenStarted = QT_TRANSLATE_NOOP("skedo::TaskEditor", "task is started.");
const char* const kWhenDisplayed = QT_TRANSLATE_NOOP("skedo::TaskEditor", "reminder message is displayed.");
const char* const kWhenComplete = QT_TRANSLATE_NOOP("skedo::TaskEditor", "task is complete.");

} // namespace

bool TaskEditor::validateSettingsForm()
{
    for (const char* name :
         {"startDTP", "startTimeDTP", "fileexistTXT", "taskcmdlineTXT", "emailTXT", "txtTaskCompleteEmailMsg"})
        if (!validateSettingsField(QString::fromLatin1(name)))
            return false;
    return true;
}

bool TaskEditor::failRetryCancel(QCheckBox* option, QWidget* focus, const QString& text, bool setsChanged)
{
    SSTab1->setCurrentIndex(2);
    focus->setFocus();
    const PromptAnswer answer = prompt().ask(PromptIcon::Exclamation, PromptButtons::RetryCancel, kProgramTitle, text);
    if (answer == PromptAnswer::Retry) {
        const int position = editorState().currentTaskNumber - 1;
        if (position >= 0 && position < cboTaskNumTab2->count())
            cboTaskNumTab2->setCurrentIndex(position);
        focus->setFocus();
        return false;
    }
    // Cancel drops the option together with every other unsaved change: the stored row is reloaded.
    option->setChecked(false);
    if (option == fileCK)
        onConditionClicked(fileCK, fileexistTXT);
    else if (option == taskcmdlineCK)
        onConditionClicked(taskcmdlineCK, taskcmdlineTXT);
    else if (option == chkEmailWhenLaunched)
        onLaunchEmailClicked();
    else
        onCompleteEmailClicked();
    loadSettingsForm(chooserTab2TaskNumber());
    if (setsChanged)
        editorState().settingsChanged = true;
    return true;
}

bool TaskEditor::validateSettingsField(const QString& name)
{
    EditorState& state = editorState();
    if (state.loadingSettings)
        return false;
    state.suppressEditorEvents = true;
    const QDateTime current = now();
    const QDate today = current.date();

    if (name == QLatin1String("startDTP")) {
        if (ready() && QApplication::focusWidget() == startDTP)
            browBTN->setFocus();
        if (startDTP->date() < today) {
            startDTP->setFocus();
            SSTab1->setCurrentIndex(1);
            tell(PromptIcon::Exclamation, kProgramTitle,
                 tr("Invalid start date. Start date cannot be prior to current day."));
            return false;
        }
        return true;
    }
    if (name == QLatin1String("startTimeDTP")) {
        if (ready() && QApplication::focusWidget() == startTimeDTP)
            browBTN->setFocus();
        if (startDTP->date() <= today && startTimeDTP->time() <= current.time()) {
            SSTab1->setCurrentIndex(1);
            startTimeDTP->setFocus();
            tell(PromptIcon::Exclamation, kProgramTitle, tr("Invalid start time. Start time cannot be in the past."));
            return false;
        }
        return true;
    }
    if (name == QLatin1String("fileexistTXT")) {
        if (!fileCK->isChecked())
            return true;
        const QString files = fileexistTXT->text().trimmed();
        if (files.isEmpty() || !editortext::holdsFullPath(fileexistTXT->text()))
            return failRetryCancel(
                fileCK, fileexistTXT,
                tr("Since you have selected \"Execute If File Exists\", you must enter in the FULL PATH "
                   "the to the file(s) that must exist in order for the task to execute (e.g. "
                   "/tmp/todaysfile.txt). If there is more than one file that must exist, separate each "
                   "file by a space. If you do not wish to utilize this option, select the CANCEL button "
                   "below."),
                true);
        return true;
    }
    if (name == QLatin1String("taskcmdlineTXT")) {
        if (!taskcmdlineCK->isChecked())
            return true;
        if (taskcmdlineTXT->text().trimmed().isEmpty())
            return failRetryCancel(
                taskcmdlineCK, taskcmdlineTXT,
                tr("Command line arguments cannot be blank. Since you have selected \"Task Command Line "
                   "Arguments\", please enter in the arguments you wish to use. If you do not wish to "
                   "utilize this option, select the CANCEL button below"),
                false);
        return true;
    }
    if (name == QLatin1String("emailTXT")) {
        if (!chkEmailWhenLaunched->isChecked())
            return true;
        const bool reminder = rowIsReminder();
        const QString when = tr(reminder ? kWhenDisplayed : kWhenStarted);
        if (emailTXT->text().trimmed().isEmpty())
            return failRetryCancel(
                chkEmailWhenLaunched, emailTXT,
                reminder ? tr("The \"Email Subject\" field cannot be blank. Please select the RETRY button "
                              "below to enter in a subject for the auto-email or select the CANCEL button "
                              "to NOT send an email message when the reminder message is displayed.")
                         : tr(kRetryEmailMessage) + when,
                true);
        if (toemailTXT->text().trimmed().isEmpty())
            return failRetryCancel(chkEmailWhenLaunched, toemailTXT,
                                   (reminder ? tr("The \"Email Address\" ") : tr("The \"To Email Address\" ")) +
                                       tr(kRetryAddress) + when,
                                   true);
        if (editortext::badAddressSyntax(toemailTXT->text()))
            return failRetryCancel(chkEmailWhenLaunched, toemailTXT, editortext::addressSyntaxText() + when, true);
        return true;
    }
    if (name == QLatin1String("txtTaskCompleteEmailMsg")) {
        if (!chkEmailWhenComplete->isChecked() || rowIsReminder())
            return true;
        if (txtTaskCompleteEmailMsg->text().trimmed().isEmpty())
            return failRetryCancel(chkEmailWhenComplete, txtTaskCompleteEmailMsg,
                                   tr(kRetryEmailMessage) + tr(kWhenComplete), true);
        if (txtTaskCompleteEmailAdd->text().trimmed().isEmpty())
            return failRetryCancel(chkEmailWhenComplete, txtTaskCompleteEmailAdd,
                                   tr("The \"To Email Address\" ") + tr(kRetryAddress) + tr(kWhenComplete), true);
        if (editortext::badAddressSyntax(txtTaskCompleteEmailAdd->text()))
            return failRetryCancel(chkEmailWhenComplete, txtTaskCompleteEmailAdd,
                                   editortext::addressSyntaxText() + tr(kWhenComplete), true);
        return true;
    }
    return true;
}

} // namespace skedo
