// What a row's policies change in the tick, the launcher, the run history and start-up.
#include "engine/PolicyHooks.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/ChildProcesses.h"
#include "engine/Holidays.h"
#include "engine/Monitor.h"
#include "engine/NextRun.h"
#include "engine/PowerNetworkWatch.h"
#include "engine/RandomDelay.h"
#include "engine/RemoteSeam.h"
#include "engine/ResumeWatch.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "store/FrequencyRule.h"
#include "store/TableChanges.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskPolicies.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QDateTime>

namespace skedo {
namespace {

constexpr qint64 kMinuteMs = 60'000;
// More steps than any catch-up needs: a minute rule over a long sleep is moved by whole days first.
constexpr int kMaxSettleSteps = 100'000;

TaskPolicies policiesOf(int row)
{
    const TaskRow& r = taskTable().rows[static_cast<size_t>(row)];
    if (r[static_cast<size_t>(kPolicyField)].isEmpty())
        return {};
    return effectivePolicies(r);
}

PolicyRuntime& stateOf(int row)
{
    return taskTable().state(row).policy;
}

qint64 nowMs()
{
    return now().toMSecsSinceEpoch();
}

QString dateTimeText(qint64 instantMs)
{
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(instantMs);
    return datetext::shortDate(moment.date()) + QLatin1Char(' ') + datetext::longTime(moment.time());
}

// The watches the policies need from the first tick on: the resume (a start missed in a sleep)
// and, once a task waits for them, AC power and the network (each change wakes the tick).
struct Watches {
    ResumeWatch resume;
    qint64 lastResumeMs = 0;
    bool powerWatched = false;
    bool noPowerLogged = false;
    bool noNetworkLogged = false;

    Watches()
    {
        QObject::connect(&resume, &ResumeWatch::resumed, &resume, [this] { lastResumeMs = nowMs(); });
    }

    PowerNetworkWatch& power()
    {
        if (!powerWatched) {
            powerWatched = true;
            QObject::connect(&PowerNetworkWatch::instance(), &PowerNetworkWatch::changed, &resume,
                             [] { notifyTableChanged(); });
        }
        return PowerNetworkWatch::instance();
    }
};

Watches& watches()
{
    static Watches* w = new Watches();
    return *w;
}

void setStatus(int row, const QString& status)
{
    QString& field = taskTable().at(row, Field::status);
    if (field == status)
        return;
    field = status;
    refreshTaskList();
}

enum class Condition { Met, Unmet, Pending };

// One condition's reading; without its service the condition counts as met, said once.
Condition readCondition(PowerNetworkWatch::Reading reading, bool& noServiceLogged, const QString& noServiceLine)
{
    switch (reading) {
    case PowerNetworkWatch::Reading::Met:
        return Condition::Met;
    case PowerNetworkWatch::Reading::Unmet:
        return Condition::Unmet;
    case PowerNetworkWatch::Reading::Pending:
        return Condition::Pending;
    case PowerNetworkWatch::Reading::NoService:
        break;
    }
    if (!noServiceLogged) {
        noServiceLogged = true;
        writeLog(noServiceLine);
    }
    return Condition::Met;
}

// What a wait for AC power and the network waits for, as the log names it.
QString conditionName(const TaskPolicies& p)
{
    if (p.waitForAcPower && p.waitForNetwork)
        return QStringLiteral("AC power and the network");
    return p.waitForAcPower ? QStringLiteral("AC power") : QStringLiteral("the network");
}

// The last start of the row's rule that is not after `nowMs`, from its current start on (which has passed).
qint64 lastPassedStart(int row, qint64 startMs, qint64 now)
{
    const TaskTable& t = taskTable();
    const FrequencyRule rule = FrequencyRule::parse(t.at(row, Field::frequency));
    const bool skipHolidays = readsAsOne(t.at(row, Field::skipHolidays));
    LocatedStart current = rowStart(row);
    qint64 last = startMs;
    for (int steps = 0; steps < kMaxSettleSteps; ++steps) {
        const std::optional<LocatedStart> next =
            nextLocatedStart(rule, current, skipHolidays, isHoliday, WallClockZone::local());
        if (!next || !next->instantMs || *next->instantMs > now || *next->instantMs <= last)
            break;
        last = *next->instantMs;
        current = *next;
    }
    return last;
}

void endConditionWait(PolicyRuntime& s)
{
    s.conditionWait = false;
    s.conditionLogged = false;
    s.waitSinceMs = 0;
    s.policyWait = false;
}

// The wait for AC power and the network; true while it holds the row (or skipped the occurrence).
bool holdForConditions(int row, const TaskPolicies& p)
{
    PolicyRuntime& s = stateOf(row);
    if (!p.waitsForCondition()) {
        if (s.conditionWait)
            endConditionWait(s);
        return false;
    }
    Watches& w = watches();
    PowerNetworkWatch& power = w.power();
    Condition ac = Condition::Met;
    Condition network = Condition::Met;
    if (p.waitForAcPower)
        ac = readCondition(power.acPower(), w.noPowerLogged,
                           QStringLiteral("- AC power cannot be checked: org.freedesktop.UPower is not on the system "
                                          "bus, so tasks that wait for AC power start without waiting."));
    if (p.waitForNetwork)
        network = readCondition(power.network(), w.noNetworkLogged,
                                QStringLiteral("- The network cannot be checked: org.freedesktop.NetworkManager is "
                                               "not on the system bus, so tasks that wait for the network start "
                                               "without waiting."));
    if (ac == Condition::Met && network == Condition::Met) {
        if (s.conditionWait)
            endConditionWait(s);
        return false;
    }
    const qint64 moment = nowMs();
    if (!s.conditionWait) {
        s.conditionWait = true;
        s.policyWait = true;
        s.waitSinceMs = moment;
    }
    setStatus(row, statustext::waiting);
    const bool unmet = ac == Condition::Unmet || network == Condition::Unmet;
    if (unmet && !s.conditionLogged) {
        s.conditionLogged = true;
        reportEvent(QStringLiteral("- Waiting for ") + conditionName(p) + QStringLiteral(" for task number ") +
                    taskLabelInParentheses(row) + QLatin1Char('.'));
    }
    if (p.waitDeadlineMinutes > 0 && moment >= s.waitSinceMs + p.waitDeadlineMinutes * kMinuteMs) {
        reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" was skipped after waiting ") +
                    QString::number(p.waitDeadlineMinutes) + QStringLiteral(" minutes for ") + conditionName(p) +
                    QLatin1Char('.'));
        endConditionWait(s);
        TaskRuntime& rt = taskTable().state(row);
        rt.runNowRequested = false;
        rt.startedAt.clear();
        s.missedStartMs = 0;
        s.queuedReady = false;
        s.queuedDueMs = 0;
        s.retryAtMs = 0;
        s.attempt = 0;
        setStatus(row, statustext::active);
        saveTaskFile();
    }
    return true;
}

} // namespace

QString missedStartLine(int row, qint64 startMs)
{
    return QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" ran once for the start missed at ") +
           dateTimeText(startMs) + QLatin1Char('.');
}

bool policyStartReached(int row, qint64 startMs, qint64 now)
{
    if (taskTable().at(row, kPolicyField).isEmpty())
        return true;
    return now >= policyDueOf(row, startMs);
}

qint64 policyDueOf(int row, qint64 startMs)
{
    const TaskPolicies p = policiesOf(row);
    if (p.randomDelayMinutes <= 0)
        return startMs;
    PolicyRuntime& s = stateOf(row);
    // Chosen once per occurrence: the same start keeps its delay through every tick.
    if (s.delayedStartMs != startMs) {
        s.delayedStartMs = startMs;
        s.randomDelayMs = chooseRandomDelayMs(p.randomDelayMinutes);
    }
    return startMs + s.randomDelayMs;
}

std::optional<qint64> policyWakeInstant(int row)
{
    const PolicyRuntime& s = stateOf(row);
    std::optional<qint64> wake;
    if (s.retryAtMs > 0)
        wake = s.retryAtMs;
    if (s.conditionWait) {
        const int deadline = policiesOf(row).waitDeadlineMinutes;
        if (deadline > 0) {
            const qint64 at = s.waitSinceMs + deadline * kMinuteMs;
            if (!wake || at < *wake)
                wake = at;
        }
    }
    return wake;
}

bool policyRequested(int row, qint64)
{
    watches(); // listening for a resume from the first tick on
    const PolicyRuntime& s = stateOf(row);
    return s.missedStartMs > 0 || s.retryAtMs > 0 || s.queuedReady;
}

bool holdForPolicy(int row, bool dueByStart)
{
    PolicyRuntime& s = stateOf(row);
    TaskRuntime& rt = taskTable().state(row);
    const TaskPolicies p = policiesOf(row);
    if (s.retryAtMs > 0) {
        if (dueByStart || rt.runNowRequested) {
            // A start of its own, or the user's Run Task: a new series, the retry dropped.
            s.retryAtMs = 0;
            s.attempt = 0;
            s.policyWait = false;
        } else if (nowMs() < s.retryAtMs) {
            s.policyWait = true;
            setStatus(row, statustext::waiting);
            return true;
        } else {
            s.policyWait = false;
        }
    }
    return holdForConditions(row, p);
}

void beforePolicyLaunch(int row, bool dueByStart)
{
    PolicyRuntime& s = stateOf(row);
    const TaskPolicies p = policiesOf(row);
    s.launchDueMs = 0;
    s.policyWait = false;
    s.conditionWait = false;
    s.conditionLogged = false;
    s.waitSinceMs = 0;
    const int firstAttempt = p.retryCount > 0 ? 1 : 0;
    if (s.missedStartMs > 0 && !dueByStart) {
        reportEvent(missedStartLine(row, s.missedStartMs));
        s.launchDueMs = s.missedStartMs;
        s.missedStartMs = 0;
        s.attempt = firstAttempt;
        return;
    }
    s.missedStartMs = 0;
    if (s.retryAtMs > 0 && !dueByStart) {
        s.launchDueMs = s.retryAtMs;
        s.retryAtMs = 0;
        s.attempt = s.retryOfAttempt;
        return;
    }
    s.retryAtMs = 0;
    if (s.queuedReady && !dueByStart) {
        s.launchDueMs = s.queuedDueMs;
        s.queuedReady = false;
        s.queuedDueMs = 0;
        s.attempt = firstAttempt;
        return;
    }
    s.attempt = firstAttempt;
    if (dueByStart && p.runMissedOnce) {
        // A start that passed before the last resume passed while the computer slept: awake, the
        // tick would have run it on time.
        const std::optional<qint64> start = startInstantOf(row);
        if (start && *start < watches().lastResumeMs) {
            // Due at the last start the sleep passed over; the start then moves past the present.
            const qint64 missed = lastPassedStart(row, *start, nowMs());
            reportEvent(missedStartLine(row, missed));
            s.launchDueMs = missed;
            s.settleAfterLaunch = true;
        }
    }
}

void afterPolicyLaunch(int row)
{
    PolicyRuntime& s = stateOf(row);
    if (!s.settleAfterLaunch)
        return;
    s.settleAfterLaunch = false;
    const qint64 moment = nowMs();
    TaskTable& t = taskTable();
    for (int steps = 0; steps < kMaxSettleSteps; ++steps) {
        const std::optional<qint64> start = startInstantOf(row);
        if (!start || *start > moment)
            break;
        const QString date = t.at(row, Field::startDate);
        const QString time = t.at(row, Field::startTime);
        advanceTask(row);
        if (t.at(row, Field::startDate) == date && t.at(row, Field::startTime) == time)
            break;
    }
}

void overlapWhileRunning(int row, qint64 startMs)
{
    const TaskPolicies p = policiesOf(row);
    if (p.overlap == OverlapPolicy::Skip)
        return;
    PolicyRuntime& s = stateOf(row);
    const bool alreadyQueued = s.queuedDueMs > 0;
    s.queuedDueMs = startMs;
    if (p.overlap == OverlapPolicy::QueueOne) {
        if (!alreadyQueued)
            reportEvent(QStringLiteral("- Task ") + taskLabel(row) +
                        QStringLiteral(" is still running; it runs again when this run ends."));
        return;
    }
    // Stop and restart, through the stop path; the start follows the run's end.
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    const QString machine = t.at(row, Field::runTaskOn);
    if (!machine.isEmpty()) {
        if (t.at(row, Field::status) != statustext::running)
            return; // not started there yet: the start waits for its end
        recordStopRequest(row, RunOutcome::StoppedForRestart);
        emit remoteSeam().stopRemoteTask(row, machine);
        rt.startedAt.clear();
        rt.processId = 0;
        t.at(row, Field::status) = statustext::active;
        reportEvent(QStringLiteral("- Terminated task ") + taskLabel(row) + QStringLiteral(" on ") + machine +
                    QStringLiteral(" to start it again."));
        refreshTaskList();
        return;
    }
    if (rt.processId <= 0 || ChildProcesses::instance().stopSent(rt.processId))
        return; // a start between its attempts, or a stop already on its way
    recordStopRequest(row, RunOutcome::StoppedForRestart);
    if (KillProcess(rt.processId, 0))
        writeLog(QStringLiteral("- Terminated task ") + taskLabel(row) + QStringLiteral(" to start it again."));
    else
        reportEvent(QStringLiteral("- Failed to terminate task ") + taskLabel(row) + QLatin1Char('.'));
}

bool isPolicyWait(int row)
{
    return stateOf(row).policyWait;
}

void dropPolicyRequests(int row)
{
    PolicyRuntime& s = stateOf(row);
    const qint64 delayedStart = s.delayedStartMs;
    const qint64 delay = s.randomDelayMs;
    s = PolicyRuntime{};
    // The chosen delay of the coming start stays: a stop does not choose it again.
    s.delayedStartMs = delayedStart;
    s.randomDelayMs = delay;
}

std::optional<qint64> takePolicyDue(int row)
{
    PolicyRuntime& s = stateOf(row);
    if (s.launchDueMs <= 0)
        return std::nullopt;
    const qint64 due = s.launchDueMs;
    s.launchDueMs = 0;
    return due;
}

int policyAttempt(int row)
{
    return stateOf(row).attempt;
}

bool policyRunEnded(const RunRecord& record)
{
    const int row = record.task;
    TaskTable& t = taskTable();
    if (row < 1 || row > t.taskCount || row > kMaxTasks || t.at(row, Field::task) != record.program)
        return false;
    PolicyRuntime& s = stateOf(row);
    // A record of an earlier run, closed only now (a remote run superseded by the next launch),
    // is not the run the row's series is at.
    if (record.attempt != s.attempt)
        return false;
    if (s.queuedDueMs > 0) {
        // The start that waited for this run goes next; it begins a series of its own.
        s.queuedReady = true;
        s.retryAtMs = 0;
        s.attempt = 0;
        notifyTableChanged();
        return false;
    }
    const TaskPolicies p = policiesOf(row);
    if (record.failed() && s.attempt >= 1 && s.attempt <= p.retryCount) {
        s.retryOfAttempt = s.attempt + 1;
        s.retryAtMs = now().toMSecsSinceEpoch() + p.retryDelayBefore(s.attempt) * kMinuteMs;
        reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" failed; it is tried again at ") +
                    dateTimeText(s.retryAtMs) + QStringLiteral(" (attempt ") + QString::number(s.retryOfAttempt) +
                    QStringLiteral(" of ") + QString::number(p.retryCount + 1) + QStringLiteral(")."));
        notifyTableChanged();
        return true;
    }
    // A success, or the last attempt: the count starts again at the next run.
    s.attempt = 0;
    return false;
}

bool retryFollows(int row)
{
    return row >= 1 && row <= kMaxTasks && stateOf(row).retryAtMs > 0;
}

std::optional<ShownAttempt> shownAttempt(int row)
{
    if (row < 1 || row > kMaxTasks)
        return std::nullopt;
    const PolicyRuntime& s = stateOf(row);
    const QString& status = taskTable().at(row, Field::status);
    int attempt = 0;
    if (s.retryAtMs > 0)
        attempt = s.retryOfAttempt;
    else if (s.attempt >= 2 && (status == statustext::running || status == statustext::starting))
        attempt = s.attempt;
    if (attempt < 2)
        return std::nullopt;
    return ShownAttempt{attempt, policiesOf(row).retryCount + 1};
}

std::optional<qint64> missedStartOf(int row)
{
    const TaskTable& t = taskTable();
    if (t.at(row, Field::status).compare(QLatin1String("inactive"), Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (!policiesOf(row).runMissedOnce)
        return std::nullopt;
    const std::optional<qint64> start = startInstantOf(row);
    if (!start || *start >= nowMs())
        return std::nullopt;
    return start;
}

void noteMissedStart(int row, qint64 startMs)
{
    const std::optional<qint64> start = startInstantOf(row);
    if (start && *start > startMs)
        stateOf(row).missedStartMs = startMs;
}

} // namespace skedo
