// The remote task protocol: sending run, stop and check messages and handling the agent's answers.
#include "remote/RemoteProtocol.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/RemoteSeam.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "remote/RemoteAnswer.h"
#include "remote/RemoteCheck.h"
#include "remote/UdpClient.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"

#include <QEventLoop>
#include <QHash>
#include <QLoggingCategory>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

Q_LOGGING_CATEGORY(lcRemote, "skedo.remote")

namespace skedo {
namespace {

const QString kConnectTest = QStringLiteral("connectTest");
const QString kConnectTestPass = QStringLiteral("connectTestPass");

// Where the messages went, so that only those hosts' answers are taken.
struct AnswerAddresses {
    QHostAddress check;                        // the host of the current check
    QHostAddress currentTask;                  // the host of currentRemoteTask's run message
    QHash<QString, QHostAddress> startReplies; // each held start reply: the host that sent its "s"
};

AnswerAddresses& addresses()
{
    static AnswerAddresses a;
    return a;
}

int& droppedCount()
{
    static int n = 0;
    return n;
}

std::unique_ptr<UdpClient>& clientSlot()
{
    static std::unique_ptr<UdpClient> c;
    return c;
}

void onPortUnreachable(const QHostAddress& destination);
void onReceiveFailed(int error, const QHostAddress& destination);

UdpClient& udpClient()
{
    auto& c = clientSlot();
    if (!c) {
        c = std::make_unique<UdpClient>();
        QObject::connect(c.get(), &UdpClient::datagramArrived, c.get(), &handleRemoteDatagram);
        QObject::connect(c.get(), &UdpClient::portUnreachable, c.get(), &onPortUnreachable);
        QObject::connect(c.get(), &UdpClient::receiveFailed, c.get(), &onReceiveFailed);
    }
    return *c;
}

quint16 portSetting(const QString& key, quint16 fallback)
{
    bool ok = false;
    const int port = settings::value(key, fallback).toInt(&ok);
    return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : fallback;
}

quint16 localPort()
{
    return portSetting(settings::kRemoteLocalPort, kDefaultLocalPort);
}

quint16 agentPort()
{
    return portSetting(settings::kRemoteAgentPort, kDefaultAgentPort);
}

bool validRow(int row)
{
    return row >= 1 && row <= taskTable().taskCount;
}

void waitLettingEventsRun(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs step; on failure waits and repeats it up to the retry count. The last error, or 0.
int withRetries(const std::function<int()>& step, int waitMs)
{
    int error = step();
    for (int repeat = 0; error != 0 && repeat < remoteTimings().retries; ++repeat) {
        waitLettingEventsRun(waitMs);
        error = step();
    }
    return error;
}

bool isInvalidAddressError(int error)
{
    return error == EINVAL || error == EAFNOSUPPORT || error == EDESTADDRREQ || error == EFAULT;
}

void drop(const QString& what, const QHostAddress& sender)
{
    ++droppedCount();
    qCDebug(lcRemote).noquote() << "dropped" << what << "from" << sender.toString() << "(" << droppedCount()
                                << "dropped so far)";
}

void reportRemoteFailure(int row)
{
    if (!validRow(row))
        return;
    reportEvent(remoteFailureLine(row));
}

// A receive that fails again on every repeat: wait as the repeats would, then the run has failed.
void failCurrentTaskAfterRetries()
{
    for (int repeat = 0; repeat < remoteTimings().retries; ++repeat)
        waitLettingEventsRun(remoteTimings().receiveRetryWaitMs);
    const int t = remoteState().currentRemoteTask;
    if (!validRow(t))
        return;
    taskTable().at(t, Field::status) = statustext::active;
    refreshTaskList();
    reportRemoteFailure(t);
}

// Opens udpClient for host and sends text; handles the address and retry failures. True when sent.
bool sendMessage(int taskNumber, const QString& host, const QString& text, bool reportInvalidAddress)
{
    UdpClient& client = udpClient();
    const quint16 port = agentPort();
    const quint16 local = localPort();
    auto invalidAddress = [&] {
        if (remoteState().validatingRemote) {
            callHook(hooks().remoteCheckUnreachable, kUnreachableOnSend);
            return;
        }
        if (validRow(taskNumber)) {
            QString& status = taskTable().at(taskNumber, Field::status);
            if (status == statustext::starting)
                status = statustext::active;
            refreshTaskList();
            reportRemoteFailure(taskNumber);
        }
    };

    client.close();
    if (!client.setRemote(host, port)) {
        if (reportInvalidAddress) {
            invalidAddress();
            return false;
        }
        // A stop retries even a name that does not resolve, then gives up silently.
        const int error = withRetries([&] { return client.setRemote(host, port) ? 0 : EDESTADDRREQ; },
                                      remoteTimings().sendRetryWaitMs);
        if (error != 0)
            return false;
    }
    int error = withRetries([&] { return client.bind(local); }, remoteTimings().sendRetryWaitMs);
    if (error != 0) {
        writeLog(QStringLiteral("- Unable to open UDP port %1 for remote tasks: %2.")
                     .arg(local)
                     .arg(QString::fromLocal8Bit(std::strerror(error))));
        return false;
    }
    if (text == kConnectTest || text.startsWith(QLatin1String("-v")))
        addresses().check = client.remoteAddress();
    error = client.send(text.toUtf8());
    if (error != 0 && isInvalidAddressError(error)) {
        if (reportInvalidAddress)
            invalidAddress();
        return false;
    }
    if (error != 0)
        error = withRetries([&] { return client.send(text.toUtf8()); }, remoteTimings().sendRetryWaitMs);
    if (error != 0) {
        qCDebug(lcRemote) << "gave up sending to" << host << ":" << std::strerror(error);
        return false;
    }
    return true;
}

void onPortUnreachable(const QHostAddress& destination)
{
    RemoteState& s = remoteState();
    if (s.validatingRemote && sameHost(destination, addresses().check)) {
        callHook(hooks().remoteCheckUnreachable, kUnreachableOnReceive);
        return;
    }
    if (sameHost(destination, addresses().currentTask) && validRow(s.currentRemoteTask)) {
        const int t = s.currentRemoteTask;
        taskTable().at(t, Field::status) = statustext::active;
        reportRemoteFailure(t);
        refreshTaskList();
        return;
    }
    drop(QStringLiteral("port-unreachable report"), destination);
}

void onReceiveFailed(int error, const QHostAddress& destination)
{
    qCDebug(lcRemote) << "receive failed:" << std::strerror(error) << destination.toString();
    if (remoteState().validatingRemote)
        return; // the check stays open, as when no answer comes
    if (!destination.isNull() && !sameHost(destination, addresses().currentTask)) {
        drop(QStringLiteral("error report"), destination);
        return;
    }
    // Repeating the read gives nothing more: the datagram is gone.
    failCurrentTaskAfterRetries();
}

int taskHoldingKey(const QString& key)
{
    TaskTable& table = taskTable();
    for (int r = 1; r <= table.taskCount; ++r) {
        if (table.state(r).remoteStartReply.contains(key))
            return r;
    }
    return 0;
}

void handleRunAnswer(const RemoteAnswer& answer, const QHostAddress& sender)
{
    RemoteState& s = remoteState();
    TaskTable& table = taskTable();
    const QString event = answer.event();
    const int found = taskHoldingKey(answer.key());

    if (event == QLatin1String("c") && found > 0) {
        const QString reply = table.state(found).remoteStartReply;
        if (!sameHost(sender, addresses().startReplies.value(reply))) {
            drop(QStringLiteral("completion answer"), sender);
            return;
        }
    } else if (!sameHost(sender, addresses().currentTask)) {
        drop(QStringLiteral("run answer"), sender);
        return;
    }

    if (event == QLatin1String("s") && found == 0 && s.currentRemoteTask > 0) {
        const int t = s.currentRemoteTask;
        if (!validRow(t))
            return;
        TaskRuntime& rt = table.state(t);
        rt.remoteStartReply = answer.text;
        addresses().startReplies.insert(answer.text, sender);
        reportEvent(QStringLiteral("- Began task ") + taskLabel(t) + QStringLiteral(" on ") +
                    table.at(t, Field::runTaskOn) + QStringLiteral(" ."));
        table.at(t, Field::status) = statustext::running;
        rt.startedAt = datetext::defaultText(skedo::now());
        sendTaskEmails(table.rows[static_cast<size_t>(t)], EmailOccasion::RemoteStart);
        refreshTaskList();
        return;
    }
    if (event == QLatin1String("c") && found > 0) {
        const int t = found;
        TaskRuntime& rt = table.state(t);
        table.at(t, Field::status) = statustext::active;
        addresses().startReplies.remove(rt.remoteStartReply);
        rt.remoteStartReply.clear();
        rt.startedAt.clear();
        rt.runNowRequested = false;
        rt.waitLogged = false;
        reportEvent(QStringLiteral("- Completed task ") + taskLabel(t) + QStringLiteral(" on ") +
                    table.at(t, Field::runTaskOn) + QStringLiteral("."));
        sendTaskEmails(table.rows[static_cast<size_t>(t)], EmailOccasion::RemoteCompletion);
    } else if (event == QLatin1String("e") && s.currentRemoteTask > 0) {
        const int t = s.currentRemoteTask;
        if (validRow(t)) {
            table.at(t, Field::status) = statustext::active;
            reportRemoteFailure(t);
        }
    }
    refreshTaskList();
}

} // namespace

RemoteState& remoteState()
{
    static RemoteState s;
    return s;
}

RemoteTimings& remoteTimings()
{
    static RemoteTimings t;
    return t;
}

void installRemoteProtocol()
{
    remoteSeam().executeRemoteTask = [](int row, const QString& machine, const QString& commandLine) {
        executeRemoteTask(row, machine, commandLine);
    };
    remoteSeam().stopRemoteTask = [](int row, const QString& machine) { stopRemoteTask(row, machine); };
    installRemoteCheck();
}

void executeRemoteTask(int taskNumber, const QString& host, const QString& message)
{
    const QString text = message.trimmed();
    if (!sendMessage(taskNumber, host, text, true))
        return;
    if (text != kConnectTest && !text.startsWith(QLatin1String("-v"))) {
        remoteState().currentRemoteTask = taskNumber;
        addresses().currentTask = udpClient().remoteAddress();
    }
}

void stopRemoteTask(int taskNumber, const QString& host)
{
    if (!validRow(taskNumber))
        return;
    const QString key = stopKeyOf(taskTable().state(taskNumber).remoteStartReply);
    if (key.isEmpty()) {
        qCDebug(lcRemote) << "task" << taskNumber << "holds no stop key; nothing sent";
        return;
    }
    sendMessage(taskNumber, host, QStringLiteral("-t") + key, false);
}

void startRemoteCheck(int taskNumber, const QString& host)
{
    remoteState().validatingRemote = true;
    remoteState().checkHost = host;
    executeRemoteTask(taskNumber, host, kConnectTest);
}

void handleRemoteDatagram(const QByteArray& datagram, const QHostAddress& sender)
{
    const RemoteAnswer answer = parseRemoteAnswer(datagram);
    RemoteState& s = remoteState();

    if (s.validatingRemote || answer.text == kConnectTestPass) {
        if (!sameHost(sender, addresses().check)) {
            drop(QStringLiteral("check answer"), sender);
            return;
        }
        if (!s.validatingRemote) {
            // A late or repeated pass after its check ended would start a path question nobody waits for.
            drop(QStringLiteral("pass outside a check"), sender);
            return;
        }
        callHook(hooks().remoteCheckAnswer, answer.text);
        return;
    }
    if (answer.kind == RemoteAnswer::Kind::Ignored)
        return;
    if (answer.kind == RemoteAnswer::Kind::Short) {
        if (!sameHost(sender, addresses().currentTask)) {
            drop(QStringLiteral("short answer"), sender);
            return;
        }
        // Reading the event code fails each time it is repeated.
        failCurrentTaskAfterRetries();
        return;
    }
    handleRunAnswer(answer, sender);
}

QString udpClientRemoteHost()
{
    return clientSlot() ? clientSlot()->remoteHost() : QString();
}

bool udpClientOpen()
{
    return clientSlot() && clientSlot()->isOpen();
}

int droppedDatagramCount()
{
    return droppedCount();
}

QString remoteFailureLine(int row)
{
    const QString& machine = taskTable().at(row, Field::runTaskOn);
    return QStringLiteral("- Remote task ") + taskLabel(row) + QStringLiteral(" did not execute on ") + machine +
           QStringLiteral(". Please verify that ") +
           QStringLiteral("the task is a valid executable (e.g. exe, bat, etc.) and that Ostrel is running on ") +
           machine + QStringLiteral(" with the appropriate system rights to run the program.");
}

void resetRemoteProtocol()
{
    clientSlot().reset();
    addresses() = AnswerAddresses{};
    remoteState() = RemoteState{};
    droppedCount() = 0;
}

} // namespace skedo
