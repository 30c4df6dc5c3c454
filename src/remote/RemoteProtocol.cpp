// The remote task protocol: sending run, stop and check messages and handling the agent's answers.
#include "remote/RemoteProtocol.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LogThrottle.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/PolicyHooks.h"
#include "engine/RemoteSeam.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "remote/RemoteAnswer.h"
#include "remote/RemoteCheck.h"
#include "remote/RemoteOutbox.h"
#include "remote/RemoteTransport.h"
#include "remote/RunLiveness.h"
#include "remote/UdpClient.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// The protocol's state for the program's run: the socket behind the outbox, what was sent where.
struct Protocol {
    Protocol() : liveness(outbox)
    {
        UdpClient& c = outbox.client();
        QObject::connect(&c, &UdpClient::datagramArrived, &context, &handleRemoteDatagram);
        QObject::connect(&c, &UdpClient::portUnreachable, &context, &onPortUnreachable);
        QObject::connect(&c, &UdpClient::receiveFailed, &context, &onReceiveFailed);
        QObject::connect(&outbox, &RemoteOutbox::sent, &context, &onSent);
        QObject::connect(&outbox, &RemoteOutbox::invalidAddress, &context, &onInvalidAddress);
    }
    static void onPortUnreachable(const QHostAddress& destination);
    static void onReceiveFailed(int error, const QHostAddress& destination);
    static void onSent(const OutgoingMessage& m);
    static void onInvalidAddress(const OutgoingMessage& m);

    QObject context; // the receiver of the signals and of the timers of failed receives
    RemoteOutbox outbox;
    RunLiveness liveness;
    QHostAddress check;        // the host of the current check
    QList<PendingRun> pending; // oldest first
};

std::unique_ptr<Protocol>& protocolSlot()
{
    static std::unique_ptr<Protocol> p;
    return p;
}

Protocol& protocol()
{
    auto& p = protocolSlot();
    if (!p)
        p = std::make_unique<Protocol>();
    return *p;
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
    protocol().pending.removeIf([](const PendingRun& p) { return p.expires.hasExpired(); });
}

bool hasPendingRun(const QHostAddress& machine)
{
    forgetExpiredRuns();
    return std::any_of(protocol().pending.cbegin(), protocol().pending.cend(),
                       [&](const PendingRun& p) { return sameHost(p.machine, machine); });
}

// The oldest run sent to machine still waiting for its start: its task, now no longer waiting; 0 for none.
int takePendingRun(const QHostAddress& machine)
{
    forgetExpiredRuns();
    QList<PendingRun>& pending = protocol().pending;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        if (sameHost(pending.at(i).machine, machine)) {
            const int task = pending.at(i).task;
            pending.removeAt(i);
            return task;
        }
    }
    return 0;
}

bool holdsRunFrom(const TaskRuntime& rt, const QHostAddress& machine)
{
    return !rt.remoteStartReply.isEmpty() && sameHost(QHostAddress(rt.remoteMachine), machine);
}

// Whether machine is one whose answers this program expects: a run sent there waits for its
// start, or a run started there waits for its end.
bool expectsAnswersFrom(const QHostAddress& machine)
{
    if (hasPendingRun(machine))
        return true;
    TaskTable& table = taskTable();
    for (int r = 1; r <= table.taskCount && r <= kMaxTasks; ++r)
        if (holdsRunFrom(table.state(r), machine))
            return true;
    return false;
}

quint16 portSetting(const QString& key, quint16 fallback)
{
    bool ok = false;
    const int port = settings::value(key, fallback).toInt(&ok);
    return ok && port > 0 && port < 65536 ? static_cast<quint16>(port) : fallback;
}

bool validRow(int row)
{
    return row >= 1 && row <= taskTable().taskCount && row <= kMaxTasks;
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

// A receive that fails again on every repeat: after the waits the repeats would take, run t has
// failed. The run is no longer pending by then, so that answers arriving meanwhile cannot fail it
// again; a task that left "Starting" meanwhile (the user stopped it) is left as it is.
void failRunAfterRetries(int t)
{
    if (!validRow(t))
        return;
    const QString machine = taskTable().at(t, Field::runTaskOn);
    const int waitMs = remoteTimings().retries * remoteTimings().receiveRetryWaitMs;
    QTimer::singleShot(waitMs, &protocol().context, [t, machine] {
        TaskTable& table = taskTable();
        if (!validRow(t) || table.at(t, Field::runTaskOn) != machine ||
            table.at(t, Field::status) != statustext::starting)
            return;
        table.at(t, Field::status) = statustext::active;
        refreshTaskList();
        reportRemoteFailure(t);
    });
}

void Protocol::onSent(const OutgoingMessage& m)
{
    Protocol& p = protocol();
    switch (m.kind) {
    case OutgoingMessage::Kind::Run:
        remoteState().currentRemoteTask = m.task;
        // A task has one run at a time: an earlier message of it that got no answer is superseded.
        p.pending.removeIf([&](const PendingRun& r) { return r.task == m.task; });
        p.pending.append({m.task, m.address, QDeadlineTimer(remoteTimings().pendingRunLifetimeMs)});
        break;
    case OutgoingMessage::Kind::Check:
        p.check = m.address;
        break;
    case OutgoingMessage::Kind::Liveness:
        p.liveness.questionSent(m);
        break;
    case OutgoingMessage::Kind::Stop:
        break;
    }
}

void Protocol::onInvalidAddress(const OutgoingMessage& m)
{
    if (m.kind == OutgoingMessage::Kind::Check) {
        if (remoteState().validatingRemote)
            emit hooks().remoteCheckUnreachable(kUnreachableOnSend);
        return;
    }
    if (remoteState().validatingRemote) {
        emit hooks().remoteCheckUnreachable(kUnreachableOnSend);
        return;
    }
    if (validRow(m.task)) {
        QString& status = taskTable().at(m.task, Field::status);
        if (status == statustext::starting)
            status = statustext::active;
        refreshTaskList();
        reportRemoteFailure(m.task);
    }
}

void Protocol::onPortUnreachable(const QHostAddress& destination)
{
    Protocol& p = protocol();
    RemoteState& s = remoteState();
    if (s.validatingRemote && sameHost(destination, p.check)) {
        emit hooks().remoteCheckUnreachable(kUnreachableOnReceive);
        return;
    }
    if (const int t = takePendingRun(destination); validRow(t)) {
        taskTable().at(t, Field::status) = statustext::active;
        reportRemoteFailure(t);
        refreshTaskList();
        return;
    }
    if (p.liveness.takeUnreachable(destination))
        return;
    drop(QStringLiteral("port-unreachable report"), destination);
}

void Protocol::onReceiveFailed(int error, const QHostAddress& destination)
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
        if (!protocol().pending.isEmpty())
            t = protocol().pending.takeLast().task;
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

// The task whose run, started by that machine, carries exactly these run and stop keys; 0 for
// none. Keys are the agent's own, so two machines may use the same; a key is never matched as a
// part of another: "-!-" or "K-!-AS" complete nothing but a run with those keys.
int taskHoldingKeys(const RemoteAnswer& answer, const QHostAddress& machine)
{
    if (answer.fields.size() < 2)
        return 0;
    TaskTable& table = taskTable();
    for (int r = 1; r <= table.taskCount && r <= kMaxTasks; ++r) {
        const TaskRuntime& rt = table.state(r);
        if (!holdsRunFrom(rt, machine))
            continue;
        const RemoteAnswer held = parseRemoteAnswer(rt.remoteStartReply.toUtf8());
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
    if (!expectsAnswersFrom(sender)) {
        drop(QStringLiteral("run answer"), sender);
        return;
    }
    const int found = taskHoldingKeys(answer, sender);

    if (event == QLatin1String("s") && found == 0) {
        const int t = takePendingRun(sender);
        if (t == 0) {
            drop(QStringLiteral("start answer"), sender);
            return;
        }
        if (!validRow(t))
            return;
        TaskRuntime& rt = table.state(t);
        rt.remoteStartReply = answer.text;
        rt.remoteMachine = sender.toString();
        reportEvent(QStringLiteral("- Began task ") + taskLabel(t) + QStringLiteral(" on ") +
                    table.at(t, Field::runTaskOn) + QStringLiteral(" ."));
        table.at(t, Field::status) = statustext::running;
        rt.startedAt = datetext::defaultText(skedo::now());
        recordRemoteStart(t);
        protocol().liveness.runStarted();
        sendTaskEmails(table.rows[static_cast<size_t>(t)], EmailOccasion::RemoteStart);
        refreshTaskList();
        return;
    }
    if (event == QLatin1String("c") && found > 0) {
        const int t = found;
        TaskRuntime& rt = table.state(t);
        table.at(t, Field::status) = statustext::active;
        rt.remoteStartReply.clear();
        rt.remoteMachine.clear();
        rt.startedAt.clear();
        rt.runNowRequested = false;
        rt.waitLogged = false;
        recordRemoteEnd(t, RunOutcome::RemoteCompleted);
        reportEvent(QStringLiteral("- Completed task ") + taskLabel(t) + QStringLiteral(" on ") +
                    table.at(t, Field::runTaskOn) + QStringLiteral("."));
        if (!retryFollows(t)) // of a series of retries only the last attempt sends its e-mail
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

void post(OutgoingMessage::Kind kind, int taskNumber, const QString& host, const QString& text)
{
    OutgoingMessage m;
    m.kind = kind;
    m.task = taskNumber;
    m.host = host;
    m.text = text;
    protocol().outbox.post(std::move(m));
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

quint16 remoteLocalPort()
{
    return portSetting(settings::kRemoteLocalPort, kDefaultLocalPort);
}

quint16 remoteAgentPort()
{
    return portSetting(settings::kRemoteAgentPort, kDefaultAgentPort);
}

void installRemoteProtocol()
{
    // Each machine's transport: the agent, or one that claims the machine (SSH). Connected once,
    // however often this runs, so that no hand-off reaches a transport twice.
    static bool connected = false;
    if (!std::exchange(connected, true)) {
        RemoteSeam* seam = &remoteSeam();
        QObject::connect(seam, &RemoteSeam::executeRemoteTask, seam,
                         [](int row, const QString& machine, const QString& commandLine) {
                             transportFor(machine).run(row, machine, commandLine);
                         });
        QObject::connect(seam, &RemoteSeam::stopRemoteTask, seam,
                         [](int row, const QString& machine) { transportFor(machine).stop(row, machine); });
        QObject::connect(seam, &RemoteSeam::askWhetherAlive, seam,
                         [](int row, const QString& machine) { transportFor(machine).askWhetherAlive(row, machine); });
    }
    installRemoteCheck();
}

void executeRemoteTask(int taskNumber, const QString& host, const QString& message)
{
    const QString text = message.trimmed();
    const bool check = text == kConnectTest || text.startsWith(QLatin1String("-v"));
    post(check ? OutgoingMessage::Kind::Check : OutgoingMessage::Kind::Run, taskNumber, host, text);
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
    post(OutgoingMessage::Kind::Stop, taskNumber, host, QStringLiteral("-t") + key);
}

bool remoteRunAwaitsStart(int row)
{
    forgetExpiredRuns();
    const QList<PendingRun>& pending = protocol().pending;
    return std::any_of(pending.cbegin(), pending.cend(), [row](const PendingRun& p) { return p.task == row; });
}

void askWhetherRemoteRunAlive(int row)
{
    if (!validRow(row))
        return;
    TaskTable& t = taskTable();
    const QString& status = t.at(row, Field::status);
    if (status == statustext::running && !t.state(row).remoteStartReply.isEmpty()) {
        protocol().liveness.askAbout(row);
        return;
    }
    // Its message never went out, or its start answer was lost: the agent numbers its runs itself,
    // so a start it may hold cannot be told from another's.
    if (status == statustext::starting && !remoteRunAwaitsStart(row) && !protocol().outbox.queued())
        endRemoteRunAsUnknown(row, QStringLiteral("no answer came from ") + t.at(row, Field::runTaskOn) +
                                       QStringLiteral(" to its run message."));
}

void handleRemoteDatagram(const QByteArray& datagram, const QHostAddress& sender)
{
    const RemoteAnswer answer = parseRemoteAnswer(datagram);
    RemoteState& s = remoteState();
    Protocol& p = protocol();

    if (isLiveRunsAnswer(answer.text)) {
        if (!p.liveness.takeAnswer(answer, sender))
            drop(QStringLiteral("live-runs answer"), sender);
        return;
    }
    // During a check every answer of the checked machine is the check's; another machine's
    // answers are its runs' as at any other time.
    const bool fromCheckedMachine = sameHost(sender, p.check);
    if ((s.validatingRemote && fromCheckedMachine) || answer.text == kConnectTestPass) {
        if (!fromCheckedMachine) {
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
        // An agent that does not know the live-runs question; otherwise the answer of a check that
        // already ended (its time limit, or its window was cancelled): never a run's answer, so it
        // must not fail the run of the same machine.
        if (!p.liveness.takeAnswer(answer, sender))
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
    return protocolSlot() ? protocolSlot()->outbox.lastHost() : QString();
}

bool udpClientOpen()
{
    return protocolSlot() && protocolSlot()->outbox.client().isOpen();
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
    QString line = start + transportFor(machine).failureAdvice(machine);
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
    resetRemoteTransports();
    protocolSlot().reset();
    remoteState() = RemoteState{};
    droppedCount() = 0;
    dropLines() = LogThrottle{};
}

} // namespace skedo
