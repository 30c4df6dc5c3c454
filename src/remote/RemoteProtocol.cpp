// The remote task protocol: sending run, stop and check messages and handling the agent's answers.
#include "remote/RemoteProtocol.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LogThrottle.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/RemoteSeam.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "remote/RemoteAnswer.h"
#include "remote/RemoteCheck.h"
#include "remote/SshMachines.h"
#include "remote/SshTransport.h"
#include "remote/UdpClient.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QHash>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

Q_LOGGING_CATEGORY(lcRemote, "skedo.remote")

namespace skedo {
namespace {

const QString kConnectTest = QStringLiteral("connectTest");
const QString kConnectTestPass = QStringLiteral("connectTestPass");

// A run message that has had neither its "s" nor its "e" yet.
struct PendingRun {
    int task = 0;
    QHostAddress machine;
    QDeadlineTimer expires;
};

// Where the messages went, so that only those hosts' answers are taken.
struct AnswerAddresses {
    QHostAddress check;                        // the host of the current check
    QList<PendingRun> pending;                 // oldest first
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

LogThrottle& dropLines()
{
    static LogThrottle throttle;
    return throttle;
}

void forgetExpiredRuns()
{
    addresses().pending.removeIf([](const PendingRun& p) { return p.expires.hasExpired(); });
}

bool hasPendingRun(const QHostAddress& machine)
{
    forgetExpiredRuns();
    return std::any_of(addresses().pending.cbegin(), addresses().pending.cend(),
                       [&](const PendingRun& p) { return sameHost(p.machine, machine); });
}

// The oldest run sent to machine still waiting for its start: its task, now no longer waiting; 0 for none.
int takePendingRun(const QHostAddress& machine)
{
    forgetExpiredRuns();
    QList<PendingRun>& pending = addresses().pending;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (sameHost(pending.at(i).machine, machine)) {
            const int task = pending.at(i).task;
            pending.removeAt(i);
            return task;
        }
    }
    return 0;
}

// Whether machine is one whose answers this program expects: a run sent there waits for its
// start, or a run started there waits for its end.
bool expectsAnswersFrom(const QHostAddress& machine)
{
    if (hasPendingRun(machine))
        return true;
    const QHash<QString, QHostAddress>& held = addresses().startReplies;
    return std::any_of(held.cbegin(), held.cend(), [&](const QHostAddress& a) { return sameHost(a, machine); });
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
    const QString from = sender.toString();
    if (const std::optional<int> held = dropLines().admit(from))
        qCDebug(lcRemote).noquote() << "dropped" << what << "from" << from + LogThrottle::heldBackNote(*held);
}

void reportRemoteFailure(int row, const QString& agentReason = {})
{
    if (!validRow(row))
        return;
    recordRemoteEnd(row, RunOutcome::RemoteFailed);
    reportEvent(remoteFailureLine(row, agentReason));
}

// A receive that fails again on every repeat: wait as the repeats would, then run t has failed.
// The run is no longer pending by then, so that answers arriving during the waits cannot fail it again.
void failRunAfterRetries(int t)
{
    for (int repeat = 0; repeat < remoteTimings().retries; ++repeat)
        waitLettingEventsRun(remoteTimings().receiveRetryWaitMs);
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
            emit hooks().remoteCheckUnreachable(kUnreachableOnSend);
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
        emit hooks().remoteCheckUnreachable(kUnreachableOnReceive);
        return;
    }
    if (const int t = takePendingRun(destination); validRow(t)) {
        taskTable().at(t, Field::status) = statustext::active;
        reportRemoteFailure(t);
        refreshTaskList();
        return;
    }
    drop(QStringLiteral("port-unreachable report"), destination);
}

void onReceiveFailed(int error, const QHostAddress& destination)
{
    const QString where = destination.toString();
    if (const std::optional<int> held = dropLines().admit(QStringLiteral("receive ") + where))
        qCDebug(lcRemote).noquote() << "receive failed:" << std::strerror(error)
                                    << where + LogThrottle::heldBackNote(*held);
    if (remoteState().validatingRemote)
        return; // the check stays open, as when no answer comes
    int t = 0;
    if (destination.isNull()) {
        // A failed read names no machine: it is charged to the run sent last, as before any answer.
        forgetExpiredRuns();
        if (!addresses().pending.isEmpty())
            t = addresses().pending.takeLast().task;
    } else {
        t = takePendingRun(destination);
    }
    if (t == 0) {
        ++droppedCount();
        return;
    }
    // Repeating the read gives nothing more: the datagram is gone.
    failRunAfterRetries(t);
}

// The task whose start reply carries exactly these run and stop keys; 0 for none. A key is never
// matched as a part of another: "-!-" or "K-!-AS" complete nothing but a run with those keys.
int taskHoldingKeys(const RemoteAnswer& answer)
{
    if (answer.fields.size() < 2)
        return 0;
    TaskTable& table = taskTable();
    for (int r = 1; r <= table.taskCount; ++r) {
        const QString& reply = table.state(r).remoteStartReply;
        if (reply.isEmpty())
            continue;
        const RemoteAnswer held = parseRemoteAnswer(reply.toUtf8());
        if (held.fields.size() >= 2 && held.fields.at(0) == answer.fields.at(0) &&
            held.fields.at(1) == answer.fields.at(1))
            return r;
    }
    return 0;
}

void handleRunAnswer(const RemoteAnswer& answer, const QHostAddress& sender)
{
    TaskTable& table = taskTable();
    const QString event = answer.event();
    const int found = taskHoldingKeys(answer);

    if (event == QLatin1String("c") && found > 0) {
        const QString reply = table.state(found).remoteStartReply;
        if (!sameHost(sender, addresses().startReplies.value(reply))) {
            drop(QStringLiteral("completion answer"), sender);
            return;
        }
    } else if (!expectsAnswersFrom(sender)) {
        drop(QStringLiteral("run answer"), sender);
        return;
    }

    if (event == QLatin1String("s") && found == 0) {
        const int t = takePendingRun(sender);
        if (t == 0) {
            drop(QStringLiteral("start answer"), sender);
            return;
        }
        if (!validRow(t))
            return;
        TaskRuntime& rt = table.state(t);
        addresses().startReplies.remove(rt.remoteStartReply);
        rt.remoteStartReply = answer.text;
        addresses().startReplies.insert(answer.text, sender);
        reportEvent(QStringLiteral("- Began task ") + taskLabel(t) + QStringLiteral(" on ") +
                    table.at(t, Field::runTaskOn) + QStringLiteral(" ."));
        table.at(t, Field::status) = statustext::running;
        rt.startedAt = datetext::defaultText(skedo::now());
        recordRemoteStart(t);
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
        recordRemoteEnd(t, RunOutcome::RemoteCompleted);
        reportEvent(QStringLiteral("- Completed task ") + taskLabel(t) + QStringLiteral(" on ") +
                    table.at(t, Field::runTaskOn) + QStringLiteral("."));
        sendTaskEmails(table.rows[static_cast<size_t>(t)], EmailOccasion::RemoteCompletion);
    } else if (event == QLatin1String("e")) {
        const int t = takePendingRun(sender);
        if (t == 0) {
            drop(QStringLiteral("failure answer"), sender);
            return;
        }
        if (validRow(t)) {
            table.at(t, Field::status) = statustext::active;
            // The fields after the event code are the agent's reason.
            reportRemoteFailure(t, answer.fields.mid(3).join(QStringLiteral("-!-")));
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
    installSshTransport();
    installRemoteCheck();
}

void executeRemoteTask(int taskNumber, const QString& host, const QString& message)
{
    const QString text = message.trimmed();
    if (!sendMessage(taskNumber, host, text, true))
        return;
    if (text != kConnectTest && !text.startsWith(QLatin1String("-v"))) {
        remoteState().currentRemoteTask = taskNumber;
        // A task has one run at a time: an earlier message of it that got no answer is superseded.
        QList<PendingRun>& pending = addresses().pending;
        pending.removeIf([&](const PendingRun& p) { return p.task == taskNumber; });
        pending.append({taskNumber, udpClient().remoteAddress(), QDeadlineTimer(remoteTimings().pendingRunLifetimeMs)});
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
    if (isSshMachine(host)) {
        startSshCheck(host, checkPath(checkOrigin()));
        return;
    }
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
        emit hooks().remoteCheckAnswer(answer.text);
        return;
    }
    if (answer.kind == RemoteAnswer::Kind::Ignored)
        return;
    if (answer.text == QLatin1String("-p") || answer.text == QLatin1String("-f")) {
        // The answer of a check that already ended (its time limit, or its window was cancelled):
        // never a run's answer, so it must not fail the run of the same machine.
        drop(QStringLiteral("check answer after its check"), sender);
        return;
    }
    if (answer.kind == RemoteAnswer::Kind::Short) {
        const int t = takePendingRun(sender);
        if (t == 0) {
            drop(QStringLiteral("short answer"), sender);
            return;
        }
        // Reading the event code fails each time it is repeated.
        failRunAfterRetries(t);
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

QString remoteFailureLine(int row, const QString& agentReason)
{
    const QString& machine = taskTable().at(row, Field::runTaskOn);
    const QString start = QStringLiteral("- Remote task ") + taskLabel(row) + QStringLiteral(" did not execute on ") +
                          machine + QStringLiteral(". Please verify that ") +
                          QStringLiteral("the task is a valid executable (e.g. a program or a shell script) and that ");
    // An SSH machine has no agent to be running: ssh's own reason is the log's next line.
    if (isSshMachine(machine))
        return start + machine +
               QStringLiteral(" accepts your ssh login and lets your account run the program there (ssh's reason "
                              "is on the next line of the log).");
    QString line = start + QStringLiteral("Ostrel is running on ") + machine +
                   QStringLiteral(" with the appropriate system rights to run the program.");
    QString reason;
    for (const QChar c : agentReason.left(200))
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f)
            reason += c;
    reason = reason.trimmed();
    if (!reason.isEmpty())
        line += QStringLiteral(" Ostrel's reason: ") + reason + QLatin1Char('.');
    return line;
}

void resetRemoteProtocol()
{
    resetSshTransport();
    clientSlot().reset();
    addresses() = AnswerAddresses{};
    remoteState() = RemoteState{};
    droppedCount() = 0;
    dropLines() = LogThrottle{};
}

} // namespace skedo
