// The answers of a remote check and an unreachable machine during one.
#include "remote/RemoteCheck.h"

#include "core/AppState.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "remote/RemoteProtocol.h"
#include "remote/RemoteTransport.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace skedo {
namespace {

// The user-visible texts of this file, found by lupdate under the "RemoteCheck" context.
struct RemoteCheckText {
    Q_DECLARE_TR_FUNCTIONS(RemoteCheck)
};

const QString kCrLf = QStringLiteral("\r\n");

template <typename R> R query(const std::function<R()>& f)
{
    return f ? f() : R{};
}

void act(const std::function<void()>& f)
{
    if (f)
        f();
}

// The number of the task selected in cboTaskNum: its text up to the first space.
int selectedTaskNumber()
{
    const QString text = query(remoteCheckWindows().selectedTaskText);
    return leadingInteger(text.section(QLatin1Char(' '), 0, 0));
}

// The task field of the task shown in the editor (currentTaskNumber); empty when none is shown.
QString shownTaskProgram()
{
    const int current = editorState().currentTaskNumber;
    return current >= 0 && current <= kMaxTasks ? taskTable().at(current, Field::task) : QString();
}

void closeWaitWindowIfVisible()
{
    RemoteCheckWindows& w = remoteCheckWindows();
    if (query(w.waitWindowVisible))
        act(w.closeWaitWindow);
}

// The editor takes the chosen program: both choosers, a reload, and the changed flag.
void takeChosenProgram(int n, const QString& fileName)
{
    RemoteCheckWindows& w = remoteCheckWindows();
    editorState().settingsChanged = true;
    if (w.setTaskChooserEntry)
        w.setTaskChooserEntry(n - 1, QString::number(n) + QLatin1Char(' ') + fileName);
    if (w.loadSettingsForm)
        w.loadSettingsForm(n);
    if (fileName != shownTaskProgram())
        editorState().settingsChanged = true;
}

void writeOtMarker()
{
    QFile f(otMarkerPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("ostrel.ini\r\n");
}

} // namespace

RemoteCheckWindows& remoteCheckWindows()
{
    static RemoteCheckWindows w;
    return w;
}

void installRemoteCheck()
{
    // One handler takes a check's answers: this one, or the windows' watch that wraps it.
    QObject::disconnect(&hooks(), &WindowHooks::remoteCheckAnswer, nullptr, nullptr);
    QObject::disconnect(&hooks(), &WindowHooks::remoteCheckUnreachable, nullptr, nullptr);
    QObject::connect(&hooks(), &WindowHooks::remoteCheckAnswer, [](const QString& text) { remoteCheckAnswer(text); });
    QObject::connect(&hooks(), &WindowHooks::remoteCheckUnreachable,
                     [](int compactHeight) { remoteCheckUnreachable(compactHeight); });
}

CheckOrigin checkOrigin()
{
    RemoteCheckWindows& w = remoteCheckWindows();
    if (query(w.wizardLocationPageVisible) || w.wizardPageHidden)
        return CheckOrigin::Wizard;
    if (!query(w.dlgTaskFileName).isEmpty())
        return CheckOrigin::Editor;
    return CheckOrigin::Browser;
}

QString checkPath(CheckOrigin origin)
{
    RemoteCheckWindows& w = remoteCheckWindows();
    switch (origin) {
    case CheckOrigin::Wizard:
        return query(w.wizardTaskPath).trimmed();
    case CheckOrigin::Editor:
        return query(w.dlgTaskFileName).trimmed();
    case CheckOrigin::Browser:
        break;
    }
    return shownTaskProgram();
}

void remoteCheckAnswer(const QString& text)
{
    RemoteCheckWindows& w = remoteCheckWindows();
    RemoteState& s = remoteState();
    const int n = selectedTaskNumber();
    const CheckOrigin origin = checkOrigin();

    if (text == QLatin1String("connectTestPass")) {
        const int number = origin == CheckOrigin::Browser ? editorState().currentTaskNumber : -1;
        executeRemoteTask(number, s.checkHost, QStringLiteral("-v") + checkPath(origin));
        return;
    }
    if (text == QLatin1String("-p")) {
        closeWaitWindowIfVisible();
        if (origin != CheckOrigin::Wizard) {
            writeOtMarker();
            const QString fileName = query(w.dlgTaskFileName);
            if (!fileName.isEmpty())
                takeChosenProgram(n, fileName);
        } else if (w.wizardPageHidden) {
            w.wizardPageHidden = false;
            act(w.showWizardLocationPage);
        }
        if (query(w.browserVisible))
            act(w.browserHostValidated);
        s.validatingRemote = false;
        return;
    }
    if (text == QLatin1String("-f")) {
        closeWaitWindowIfVisible();
        s.validatingRemote = false;
        if (origin == CheckOrigin::Wizard) {
            if (w.wizardPageHidden) {
                w.wizardPageHidden = false;
                act(w.makeWizardPageVisible);
            }
            tell(PromptIcon::Information, kProgramTitle,
                 RemoteCheckText::tr("%1 cannot find %2").arg(s.checkHost, query(w.wizardTaskPath)) + accessText());
            act(w.runWizardBrowse);
        } else {
            tell(PromptIcon::Information, kProgramTitle,
                 RemoteCheckText::tr("%1 cannot find %2").arg(s.checkHost, checkPath(origin)) + accessText());
            act(w.runEditorChange);
        }
        return;
    }
    // Any other text, a run answer included, means nothing to a check.
}

void remoteCheckUnreachable(int compactHeight)
{
    RemoteCheckWindows& w = remoteCheckWindows();
    act(w.restoreBrowserPointer);
    // A transport that needs no agent says itself why the machine could not be reached.
    const QString host = remoteState().checkHost;
    const QString text = transportFor(host).unreachableText(host);
    if (text.isEmpty() && w.fillUnreachablePrompt)
        w.fillUnreachablePrompt(udpClientRemoteHost(), compactHeight);
    closeWaitWindowIfVisible();
    remoteState().validatingRemote = false;
    if (text.isEmpty())
        act(w.showUnreachablePrompt);
    else
        tell(PromptIcon::Exclamation, kProgramTitle, text);
    if (compactHeight == kUnreachableOnReceive)
        act(w.clearBrowserChosenHost);
}

void validateDlgTask()
{
    RemoteCheckWindows& w = remoteCheckWindows();
    const int n = selectedTaskNumber();
    if (!query(w.remoteTaskTicked)) {
        const QString fileName = query(w.dlgTaskFileName).trimmed();
        // A folder is not a program: only a file passes.
        if (!QFileInfo(fileName).isFile()) {
            prompt().ask(PromptIcon::Exclamation, PromptButtons::Ok, RemoteCheckText::tr("File Not Found"),
                         RemoteCheckText::tr("Unable to locate %1").arg(fileName) + kCrLf + kCrLf +
                             RemoteCheckText::tr("Please verify the correct file name was given."));
            return;
        }
        takeChosenProgram(n, fileName);
        act(w.clearDlgTaskFileName);
        return;
    }
    if (!query(w.browserVisible) && w.showWaitWindow)
        w.showWaitWindow(RemoteCheckText::tr("Validating"),
                         RemoteCheckText::tr("Validing remote task. Please wait..."));
    startRemoteCheck(editorState().currentTaskNumber, query(w.remoteHostText).trimmed());
}

QString otMarkerPath()
{
    return dataFilePath(QStringLiteral("ot.dat"));
}

bool otMarkerExists()
{
    return QFile::exists(otMarkerPath());
}

QString accessText()
{
    return RemoteCheckText::tr(
               ". Ostrel must have access to the task you are scheduling from the machine Ostrel is installed on. "
               "For example, if the task you wish to schedule is /tmp/test, then test must reside in the /tmp "
               "directory located on the machine Ostrel is installed on. If the task is located on the network, "
               "then Ostrel must have access to the program or task located on the network and if Ostrel is "
               "running as a system service, the user that the Service is running under must have access to the "
               "program on the network. Also, when running as a service, you cannot use shares mounted only in "
               "your desktop session. You must specify the full path to the executable (e.g. "
               "/mnt/my_network/apps/my_program).") +
           kCrLf + kCrLf +
           RemoteCheckText::tr("Please verify remote task and then try again. If you are running Ostrel as a service, "
                               "you might need to change the \"User=\" value of the ostrel.service unit. To open the "
                               "ostrel.service unit, run  \"sudo systemctl edit ostrel.service\" in a terminal.");
}

QString unreachablePromptText(const QString& host, bool compact)
{
    if (compact)
        return RemoteCheckText::tr("Unable to connect to %1. In order to execute tasks on a remote machine, Ostrel "
                                   "must be installed and running on that remote machine. ")
            .arg(host);
    return RemoteCheckText::tr("Unable to connect to %1. In order to execute tasks on a remote machine, you will need "
                               "to install Ostrel on each machine you wish to execute remote tasks on. For example, "
                               "if you have a program called \"My Program\" and it is located in the "
                               "my_remote_machine:/opt/ directory, you would need to install Ostrel on the computer "
                               "named my_remote_machine.")
        .arg(host);
}

} // namespace skedo
