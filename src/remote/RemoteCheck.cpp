// The remote check: its request, the answers of the machine, its time limit and the signals the windows hear.
#include "remote/RemoteCheck.h"

#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "remote/RemoteProtocol.h"
#include "remote/RemoteTransport.h"
#include "store/TaskTable.h"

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

void writeOtMarker()
{
    QFile f(otMarkerPath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("ostrel.ini\r\n");
}

} // namespace

CheckRequest browserCheck(int shownTask, const QString& host)
{
    CheckRequest request;
    request.asker = CheckAsker::Browser;
    request.host = host;
    request.taskNumber = 0;
    request.path = shownTask >= 0 && shownTask <= kMaxTasks ? taskTable().at(shownTask, Field::task) : QString();
    request.shownPath = request.path;
    request.verifyTaskNumber = shownTask;
    return request;
}

RemoteCheck::RemoteCheck()
{
    limit_.setSingleShot(true);
    connect(&limit_, &QTimer::timeout, this, [this] {
        // No answer in time: reported like an answer that never arrives.
        if (running())
            takeUnreachable(kUnreachableOnReceive);
    });
}

RemoteCheck& remoteCheck()
{
    static RemoteCheck* check = new RemoteCheck;
    return *check;
}

void installRemoteCheck()
{
    // Once, however often the protocol is installed (and again after a test silenced the hooks).
    RemoteCheck* check = &remoteCheck();
    QObject::connect(&hooks(), &WindowHooks::remoteCheckAnswer, check, &RemoteCheck::takeAnswer, Qt::UniqueConnection);
    QObject::connect(&hooks(), &WindowHooks::remoteCheckUnreachable, check, &RemoteCheck::takeUnreachable,
                     Qt::UniqueConnection);
}

bool RemoteCheck::running() const
{
    return remoteState().validatingRemote;
}

void RemoteCheck::start(const CheckRequest& request, int timeLimitMs)
{
    request_ = request;
    remoteState().validatingRemote = true;
    remoteState().checkHost = request.host;
    transportFor(request.host).check(request.taskNumber, request.host, request.path);
    limitTime(timeLimitMs);
}

void RemoteCheck::limitTime(int timeLimitMs)
{
    if (running() && timeLimitMs > 0)
        limit_.start(timeLimitMs);
}

void RemoteCheck::abandon()
{
    limit_.stop();
    remoteState().validatingRemote = false;
}

void RemoteCheck::settle()
{
    // A final answer ends the wait at once: the reactions to it may open modal windows.
    limit_.stop();
    emit waitOver();
}

void RemoteCheck::checkChosenProgram(const ChosenProgram& chosen)
{
    if (!chosen.remote) {
        const QString fileName = chosen.fileName.trimmed();
        // A folder is not a program: only a file passes.
        if (!QFileInfo(fileName).isFile()) {
            prompt().ask(PromptIcon::Exclamation, PromptButtons::Ok, RemoteCheckText::tr("File Not Found"),
                         RemoteCheckText::tr("Unable to locate %1").arg(fileName) + kCrLf + kCrLf +
                             RemoteCheckText::tr("Please verify the correct file name was given."));
            return;
        }
        emit localProgramChosen(chosen.chooserTask, fileName);
        return;
    }
    if (chosen.waitShown)
        emit waitStarted(RemoteCheckText::tr("Validating"),
                         RemoteCheckText::tr("Validing remote task. Please wait..."));
    CheckRequest request;
    request.asker = CheckAsker::Editor;
    request.host = chosen.host.trimmed();
    request.taskNumber = chosen.shownTask;
    request.path = chosen.fileName.trimmed();
    request.shownPath = request.path;
    request.chosenText = chosen.fileName;
    request.chooserTask = chosen.chooserTask;
    start(request);
}

void RemoteCheck::takeAnswer(const QString& text)
{
    if (!running())
        return;
    const CheckRequest request = request_;
    if (text == QLatin1String("connectTestPass")) {
        executeRemoteTask(request.verifyTaskNumber, remoteState().checkHost, QStringLiteral("-v") + request.path);
        return;
    }
    if (text == QLatin1String("-p")) {
        settle();
        if (request.asker != CheckAsker::Wizard)
            writeOtMarker();
        emit programFound(request);
        remoteState().validatingRemote = false;
        emit ended();
        return;
    }
    if (text == QLatin1String("-f")) {
        settle();
        remoteState().validatingRemote = false;
        const QString message =
            RemoteCheckText::tr("%1 cannot find %2").arg(remoteState().checkHost, request.shownPath) + accessText();
        emit programMissing(request, message);
        emit ended();
        return;
    }
    // Any other text, a run answer included, means nothing to a check.
}

void RemoteCheck::takeUnreachable(int compactHeight)
{
    if (!running())
        return;
    const CheckRequest request = request_;
    // A transport that needs no agent says itself why the machine could not be reached.
    const QString host = remoteState().checkHost;
    const QString text = transportFor(host).unreachableText(host);
    const QString agentHost = text.isEmpty() ? udpClientRemoteHost() : QString();
    settle();
    remoteState().validatingRemote = false;
    if (!text.isEmpty())
        tell(PromptIcon::Exclamation, kProgramTitle, text);
    emit machineUnreachable(request, compactHeight, agentHost);
    emit ended();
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
