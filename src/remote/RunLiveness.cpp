// The live-runs question: asked at a task's next start and every period, answered by the agent.
#include "remote/RunLiveness.h"

#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "remote/RemoteProtocol.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRemote)

namespace skedo {
namespace {

// The rows whose run, started by machine, waits for its "c".
QList<int> rowsHeldBy(const QHostAddress& machine)
{
    QList<int> rows;
    TaskTable& t = taskTable();
    for (int r = 1; r <= t.taskCount && r <= kMaxTasks; ++r) {
        const TaskRuntime& rt = t.state(r);
        if (!rt.remoteStartReply.isEmpty() && !rt.remoteMachine.isEmpty() &&
            t.at(r, Field::status) == statustext::running && sameHost(QHostAddress(rt.remoteMachine), machine))
            rows.append(r);
    }
    return rows;
}

QString keyOf(int row)
{
    return parseRemoteAnswer(taskTable().state(row).remoteStartReply.toUtf8()).key();
}

} // namespace

void endRemoteRunAsUnknown(int row, const QString& why)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    t.at(row, Field::status) = statustext::active;
    rt.remoteStartReply.clear();
    rt.remoteMachine.clear();
    rt.startedAt.clear();
    rt.runNowRequested = false;
    rt.waitLogged = false;
    recordRemoteEnd(row, RunOutcome::Unknown);
    reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" on ") + t.at(row, Field::runTaskOn) +
                QStringLiteral(" ended unseen: ") + why);
    refreshTaskList();
}

RunLiveness::RunLiveness(RemoteOutbox& outbox) : outbox_(outbox)
{
    period_.setSingleShot(false);
    connect(&period_, &QTimer::timeout, this, &RunLiveness::askEveryMachine);
    answerWait_.setSingleShot(true);
    connect(&answerWait_, &QTimer::timeout, this, &RunLiveness::answerTimeUp);
}

qsizetype RunLiveness::indexOf(const QHostAddress& machine) const
{
    for (qsizetype i = 0; i < questions_.size(); ++i)
        if (sameHost(questions_.at(i).machine, machine))
            return i;
    return -1;
}

void RunLiveness::runStarted()
{
    if (!period_.isActive())
        period_.start(remoteTimings().livenessPeriodMs);
}

void RunLiveness::askAbout(int row)
{
    const TaskRuntime& rt = taskTable().state(row);
    if (rt.remoteMachine.isEmpty() || rt.remoteStartReply.isEmpty())
        return;
    ask(QHostAddress(rt.remoteMachine), taskTable().at(row, Field::runTaskOn));
}

void RunLiveness::askEveryMachine()
{
    TaskTable& t = taskTable();
    bool anyHeld = false;
    for (int r = 1; r <= t.taskCount && r <= kMaxTasks; ++r) {
        const TaskRuntime& rt = t.state(r);
        if (rt.remoteMachine.isEmpty() || rt.remoteStartReply.isEmpty())
            continue;
        anyHeld = true;
        ask(QHostAddress(rt.remoteMachine), t.at(r, Field::runTaskOn));
    }
    if (!anyHeld)
        period_.stop();
}

void RunLiveness::ask(const QHostAddress& machine, const QString& host)
{
    if (indexOf(machine) >= 0)
        return;
    // During a check of that machine every answer of it belongs to the check; the period asks later.
    if (remoteState().validatingRemote && sameHost(resolveMachine(remoteState().checkHost), machine))
        return;
    Question q;
    q.machine = machine;
    q.host = host;
    for (const int row : rowsHeldBy(machine))
        q.held.append(keyOf(row));
    if (q.held.isEmpty())
        return;
    questions_.append(q);
    send(questions_.last());
}

void RunLiveness::send(Question& q)
{
    ++q.attempts;
    q.answerBy = QDeadlineTimer(QDeadlineTimer::Forever);
    OutgoingMessage m;
    m.kind = OutgoingMessage::Kind::Liveness;
    m.host = q.host;
    m.text = kLiveRunsQuestion;
    outbox_.post(m);
}

void RunLiveness::questionSent(const OutgoingMessage& message)
{
    const qsizetype i = indexOf(message.address);
    if (i < 0)
        return;
    questions_[i].answerBy = QDeadlineTimer(remoteTimings().livenessAnswerMs);
    if (!answerWait_.isActive())
        answerWait_.start(remoteTimings().livenessAnswerMs);
}

void RunLiveness::answerTimeUp()
{
    qint64 nextMs = -1;
    for (qsizetype i = 0; i < questions_.size();) {
        Question& q = questions_[i];
        if (!q.answerBy.hasExpired()) {
            if (!q.answerBy.isForever())
                nextMs = nextMs < 0 ? q.answerBy.remainingTime() : qMin(nextMs, q.answerBy.remainingTime());
            ++i;
            continue;
        }
        if (q.attempts < remoteTimings().livenessAttempts) {
            qCDebug(lcRemote) << "no live-runs answer from" << q.machine.toString() << "; asking again";
            send(q);
            ++i;
            continue;
        }
        const Question unanswered = questions_.takeAt(i);
        conclude(unanswered, {});
    }
    if (nextMs >= 0)
        answerWait_.start(static_cast<int>(qMax<qint64>(nextMs, 1)));
}

bool RunLiveness::takeAnswer(const RemoteAnswer& answer, const QHostAddress& sender)
{
    const qsizetype i = indexOf(sender);
    if (i < 0 || questions_.at(i).answerBy.isForever())
        return false;
    if (isLiveRunsAnswer(answer.text)) {
        const Question q = questions_.takeAt(i);
        conclude(q, liveRunKeys(answer.text));
        return true;
    }
    if (answer.text == QLatin1String("-p") || answer.text == QLatin1String("-f")) {
        // An agent that knows only the message table took the question for a path check: it cannot
        // say which runs it holds.
        const Question q = questions_.takeAt(i);
        conclude(q, {});
        return true;
    }
    return false;
}

bool RunLiveness::takeUnreachable(const QHostAddress& machine)
{
    const qsizetype i = indexOf(machine);
    if (i < 0 || questions_.at(i).answerBy.isForever())
        return false;
    const Question q = questions_.takeAt(i);
    conclude(q, {});
    return true;
}

void RunLiveness::conclude(const Question& q, const QSet<QString>& alive)
{
    for (const int row : rowsHeldBy(q.machine)) {
        const QString key = keyOf(row);
        // A run that started after the question went out is not in the answer yet.
        if (q.held.contains(key) && !alive.contains(key))
            endRemoteRunAsUnknown(row, q.host + QStringLiteral(" no longer knows its run."));
    }
}

} // namespace skedo
