// monitorTick, KillProcess and the Run Task / Stop commands.
#include "engine/Monitor.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "engine/ChildProcesses.h"
#include "engine/Launcher.h"
#include "engine/PolicyHooks.h"
#include "engine/RemoteSeam.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "store/FrequencyRule.h"
#include "store/StopAfter.h"
#include "store/TableChanges.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskOperations.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QList>
#include <QTimer>

#include <algorithm>

#include <string.h>

namespace skedo {
namespace {

// The user-visible texts of this file, found by lupdate under the "Monitor" context.
struct MonitorText {
    Q_DECLARE_TR_FUNCTIONS(Monitor)
};

QString signalName(int sig)
{
    if (const char* abbrev = ::sigabbrev_np(sig))
        return QStringLiteral("SIG") + QString::fromLatin1(abbrev);
    return QString::number(sig);
}

void enforceLimit(int row)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    const bool local = t.at(row, Field::runTaskOn).isEmpty();
    // The stop is finished on later ticks (ChildProcesses): no wait inside this tick, and the ticks
    // until the completion neither stop it again nor record another reason.
    if (local && rt.processId > 0 && ChildProcesses::instance().stopSent(rt.processId))
        return;
    recordStopRequest(row, RunOutcome::StoppedByLimit);
    if (local && rt.processId > 0) {
        if (KillProcess(rt.processId, 0)) {
            writeLog(QStringLiteral("- Terminated task ") + taskLabel(row) + QLatin1Char('.'));
        } else {
            t.at(row, Field::status) = statustext::active;
            rt.startedAt.clear();
            refreshTaskList();
            reportEvent(QStringLiteral("- Failed to terminate task ") + taskLabel(row) + QLatin1Char('.'));
        }
    } else if (local) {
        if (!rt.waitLogged)
            return;
        reportEvent(QStringLiteral("- Terminated task ") + taskLabel(row) + QLatin1Char('.'));
        rt.startedAt.clear();
        rt.waitLogged = false;
        rt.runNowRequested = false;
        t.at(row, Field::status) = statustext::active;
        refreshTaskList();
    } else {
        const QString machine = t.at(row, Field::runTaskOn);
        emit remoteSeam().stopRemoteTask(row, machine);
        rt.startedAt.clear();
        rt.waitLogged = false;
        t.at(row, Field::status) = statustext::active;
        rt.processId = 0;
        reportEvent(QStringLiteral("- Terminated task ") + taskLabel(row) + QStringLiteral(" on ") + machine +
                    QLatin1Char('.'));
        refreshTaskList();
    }
}

// A local process that has ended completes its task; a "Once" task is then deleted.
void checkCompletion(int row)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    const pid_t pid = rt.processId;
    const ChildState state = ChildProcesses::instance().state(pid);
    if (state.kind == ChildState::Running)
        return;
    recordLocalEnd(pid, state);

    t.at(row, Field::status) = statustext::active;
    rt.processId = 0;
    reportEvent(QStringLiteral("- Completed task ") + taskLabel(row) + QLatin1Char('.'));
    // Users need to know when a task failed; a stop by the scheduler itself is no failure.
    if (state.kind == ChildState::Ended && !state.stoppedByUs) {
        if (state.signal != 0)
            reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" ended by signal ") +
                        signalName(state.signal) + QLatin1Char('.'));
        else if (state.exitCode != 0)
            reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" ended with exit code ") +
                        QString::number(state.exitCode) + QLatin1Char('.'));
    }
    ChildProcesses::instance().forget(pid);
    rt.startedAt.clear();
    refreshTaskList();

    // A run the user asked for outside the schedule leaves a "Once" task for its own occurrence.
    const bool manualRun = rt.manualRun;
    rt.manualRun = false;
    // Of a series of retries only the last attempt sends its e-mail.
    if (!retryFollows(row))
        sendTaskEmails(t.rows[static_cast<size_t>(row)], EmailOccasion::Completion);
    if (FrequencyRule::parse(t.at(row, Field::frequency)).isOnce() && !manualRun)
        deleteTask(row);
}

// A local row is "Running" only with a process to watch: one without (its end was seen before the
// launcher finished) returns to "Active", or its next occurrence would be skipped for ever.
bool settleProcessless(int row)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    if (t.at(row, Field::status) != statustext::running || !t.at(row, Field::runTaskOn).isEmpty() || rt.processId > 0 ||
        isLaunching(row))
        return false;
    t.at(row, Field::status) = statustext::active;
    rt.startedAt.clear();
    rt.manualRun = false;
    refreshTaskList();
    return true;
}

bool monitorRunning = false;

// The moment of the last pass: a limit reached since then is still to be enforced, whatever else
// ran in between.
QDateTime& lastPass()
{
    static QDateTime moment;
    return moment;
}

} // namespace

qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to)
{
    const qint64 days = from.date().daysTo(to.date());
    const int fromMinute = from.time().hour() * 60 + from.time().minute();
    const int toMinute = to.time().hour() * 60 + to.time().minute();
    return days * 1440 + toMinute - fromMinute;
}

bool stopAfterReached(const QString& stopAfter, qint64 minutes)
{
    return StopAfter::parse(stopAfter).reached(minutes);
}

std::optional<QDateTime> limitBoundary(const QString& stopAfter, const QDateTime& started, const QDateTime& after)
{
    const StopAfter limit = StopAfter::parse(stopAfter);
    if (!limit.isLimit())
        return std::nullopt;
    // The boundaries counted are those of the local wall clock: the n-th one after the start is
    // the start's minute plus n minutes, read as a local time.
    const qint64 crossed = minuteBoundaries(started, after);
    constexpr qint64 kLongestLimit = 400LL * 1440;
    qint64 low = std::max<qint64>(crossed + 1, 0);
    qint64 high = low + kLongestLimit;
    if (!limit.reached(high))
        return std::nullopt;
    while (low < high) {
        const qint64 mid = low + (high - low) / 2;
        if (limit.reached(mid))
            high = mid;
        else
            low = mid + 1;
    }
    const qint64 startMinute = started.time().hour() * 60 + started.time().minute();
    const qint64 total = startMinute + low;
    const QDateTime boundary(started.date().addDays(total / 1440),
                             QTime(static_cast<int>(total % 1440) / 60, static_cast<int>(total % 1440) % 60));
    if (boundary > after)
        return boundary;
    // A repeated hour of a clock change: the next boundary of the clock instead.
    const QDateTime minute(after.date(), QTime(after.time().hour(), after.time().minute()));
    return minute.addSecs(60);
}

MonitorOutlook monitorOutlook()
{
    MonitorOutlook outlook;
    TaskTable& t = taskTable();
    for (int row = 1; row <= t.taskCount && row <= kMaxTasks; ++row) {
        const QString& status = t.at(row, Field::status);
        if (!isInProgress(status))
            continue;
        const TaskRuntime& rt = t.state(row);
        const bool local = t.at(row, Field::runTaskOn).isEmpty();
        // A local run with a process, or one the launcher has not finished yet.
        if (local && (rt.processId > 0 || status != statustext::waiting))
            outlook.periodic = true;
        if (rt.startedAt.isEmpty())
            continue;
        const std::optional<QDateTime> started = datetext::parseDateTime(rt.startedAt);
        if (!started)
            continue;
        const QDateTime after = lastPass().isValid() ? lastPass() : *started;
        if (const auto boundary = limitBoundary(t.at(row, Field::stopAfter), *started, after)) {
            const qint64 ms = boundary->toMSecsSinceEpoch();
            if (!outlook.nextLimitMs || ms < *outlook.nextLimitMs)
                outlook.nextLimitMs = ms;
        }
    }
    if (ChildProcesses::instance().pendingStops() > 0)
        outlook.periodic = true;
    return outlook;
}

void setKillGraceMs(int ms)
{
    ChildProcesses::instance().setKillGraceMs(ms);
}

bool KillProcess(pid_t processId, int exitCode)
{
    return ChildProcesses::instance().terminateGroup(processId, exitCode);
}

void monitorTick()
{
    // Nothing below ui runs an event pass; but should a window run an event loop of its own while
    // it hears a signal of this pass (a modal box), a second pass nested in it would stop and
    // report the same task twice.
    if (monitorRunning)
        return;
    monitorRunning = true;
    lastPass() = now();
    struct Release {
        ~Release() { monitorRunning = false; }
    } release;
    const ActivityLogBatch lines; // the completions of a burst, written together
    ChildProcesses::instance().finishStops();
    boundRunningOutputs();
    TaskTable& t = taskTable();
    const int count = t.taskCount;
    for (int row = 1; row <= count && row <= kMaxTasks; ++row) {
        if (!isInProgress(t.at(row, Field::status)))
            continue;
        TaskRuntime& rt = t.state(row);
        if (settleProcessless(row))
            continue;
        if (!rt.startedAt.isEmpty()) {
            const std::optional<QDateTime> started = datetext::parseDateTime(rt.startedAt);
            if (started && stopAfterReached(t.at(row, Field::stopAfter), minuteBoundaries(*started, now())))
                enforceLimit(row);
        }
        if (t.at(row, Field::runTaskOn).isEmpty() && t.state(row).processId > 0 &&
            isInProgress(t.at(row, Field::status)))
            checkCompletion(row);
    }
    QList<pid_t> watched;
    for (int row = 1; row <= kMaxTasks; ++row)
        if (t.state(row).processId > 0)
            watched.append(t.state(row).processId);
    ChildProcesses::instance().forgetEndedExcept(watched);
}

void requestRunNow(int row)
{
    TaskTable& t = taskTable();
    const QString& status = t.at(row, Field::status);
    const QString named = taskLabelInParentheses(row);
    if (status == statustext::inactive) {
        prompt().ask(PromptIcon::Information, PromptButtons::Ok, kProgramTitle,
                     MonitorText::tr("In order for you to execute task number %1 you must first activate the task. "
                                     "To activate the task, right mouse click the task you wish to execute and then "
                                     "from the menu, select 'Enable Task'.")
                         .arg(named));
    } else if (status == statustext::active) {
        if (prompt().ask(PromptIcon::Question, PromptButtons::YesNo, MonitorText::tr("Execute Task?"),
                         MonitorText::tr("Execute task number %1 now?").arg(named)) == PromptAnswer::Yes) {
            t.state(row).runNowRequested = true;
            notifyTableChanged();
        }
    } else if (status == statustext::starting || status == statustext::running) {
        if (prompt().ask(PromptIcon::Exclamation, PromptButtons::YesNo, kProgramTitle,
                         MonitorText::tr("Task number %1 is already running! Do you wish to run another instance of "
                                         "the same task?")
                             .arg(named)) == PromptAnswer::Yes) {
            t.state(row).runNowRequested = true;
            notifyTableChanged();
        }
    }
}

void stopTaskByUser(int row)
{
    TaskTable& t = taskTable();
    if (!isInProgress(t.at(row, Field::status)))
        return;
    const QString machine = t.at(row, Field::runTaskOn);
    const bool remote = !machine.isEmpty();
    const QString named = taskLabelInParentheses(row);
    const QString onMachine = remote ? QStringLiteral(" on ") + machine : QString();
    const QString question =
        remote
            ? MonitorText::tr("Task number %1 is currently running on %2! Do you wish to run stop this process?")
                  .arg(named, machine)
            : MonitorText::tr("Task number %1 is currently running! Do you wish to run stop this process?").arg(named);
    if (prompt().ask(PromptIcon::Exclamation, PromptButtons::YesNo, kProgramTitle, question) != PromptAnswer::Yes)
        return;

    TaskRuntime& rt = t.state(row);
    recordStopRequest(row, RunOutcome::StoppedByUser);
    if (rt.waitLogged || isPolicyWait(row)) {
        dropPolicyRequests(row);
        reportEvent(QStringLiteral("- User terminated task ") + taskLabel(row) + onMachine + QLatin1Char('.'));
        rt.waitLogged = false;
        rt.runNowRequested = false;
        t.at(row, Field::status) = statustext::active;
        refreshTaskList();
        return;
    }
    if (remote) {
        if (t.at(row, Field::status) == statustext::starting) {
            t.at(row, Field::status) = statustext::active;
            refreshTaskList();
        } else {
            emit remoteSeam().stopRemoteTask(row, machine);
        }
        // The line follows the events already pending (the grid's redraw, an answer that has
        // arrived), from the next pass rather than from a pass run inside this command.
        const QString line = QStringLiteral("- User terminated task ") + taskLabel(row) + onMachine + QLatin1Char('.');
        if (QCoreApplication* app = QCoreApplication::instance())
            QTimer::singleShot(0, app, [line] { reportEvent(line); });
        else
            reportEvent(line);
        return;
    }
    if (KillProcess(rt.processId, 0)) {
        reportEvent(QStringLiteral("- User terminated task ") + taskLabel(row) + QLatin1Char('.'));
    } else {
        t.at(row, Field::status) = statustext::active;
        refreshTaskList();
        reportEvent(QStringLiteral("- Failed to terminate task ") + taskLabel(row) + QLatin1Char('.'));
    }
}

} // namespace skedo
