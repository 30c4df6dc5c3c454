// The timer object that drives the tick, the monitor and the waiting reminders, each woken by its
// event rather than by a poll that finds nothing to do.
#include "engine/Scheduler.h"

#include "core/Clock.h"
#include "engine/ChildProcesses.h"
#include "engine/Monitor.h"
#include "engine/SchedulerTick.h"
#include "store/TableChanges.h"
#include "store/TaskFile.h"

#include <QDateTime>

#include <algorithm>

namespace skedo {
namespace {

// A timer handler never stops the program: a failing pass is dropped and the next one runs.
// The saves of one pass are written once at its end (SaveBatch): a tick that launches 500 tasks
// writes the file once, not once per launch.
template <typename Work> void guarded(Work work)
{
    try {
        const SaveBatch batch;
        work();
    } catch (...) {
    }
}

template <typename Work> void quietly(Work work)
{
    try {
        work();
    } catch (...) {
    }
}

int delayUntil(qint64 instantMs, qint64 nowMs)
{
    return static_cast<int>(std::clamp<qint64>(instantMs - nowMs, 0, Scheduler::kLongestWait));
}

constexpr int kReminderCycle = 20;

// The ends of a burst of tasks are completed in one monitor pass, not one pass per end.
constexpr int kChildEndGatherMs = 500;

} // namespace

Scheduler::Scheduler(QObject* parent) : QObject(parent)
{
    tmrMain.setInterval(kMainInterval);
    tmrStatus.setInterval(kStatusInterval);
    tmrDependentFiles.setInterval(kDependentFilesInterval);
    tmrMain.setTimerType(Qt::PreciseTimer);
    for (QTimer* shot : {&wakeTimer_, &limitTimer_, &monitorWake_, &reminderStart_}) {
        shot->setSingleShot(true);
        shot->setTimerType(Qt::PreciseTimer);
    }
    connect(&tmrMain, &QTimer::timeout, this, &Scheduler::mainTick);
    connect(&dueDeadline_, &WallClockDeadline::reached, this, &Scheduler::mainTick);
    connect(&dueDeadline_, &WallClockDeadline::clockChanged, this, [this] {
        wake();
        emit clockChanged();
    });
    connect(&resumeWatch_, &ResumeWatch::resumed, this, [this] {
        wake();
        emit resumed();
    });
    connect(&wakeTimer_, &QTimer::timeout, this, &Scheduler::mainTick);
    connect(&tmrStatus, &QTimer::timeout, this, &Scheduler::monitorPass);
    connect(&limitTimer_, &QTimer::timeout, this, &Scheduler::monitorPass);
    connect(&monitorWake_, &QTimer::timeout, this, &Scheduler::monitorPass);
    connect(&tmrDependentFiles, &QTimer::timeout, this, &Scheduler::reminderPass);
    connect(&reminderStart_, &QTimer::timeout, this, &Scheduler::reminderPass);
    connect(&ChildProcesses::instance(), &ChildProcesses::childrenReaped, this, [this] {
        if (enabled_ && !monitorWake_.isActive())
            monitorWake_.start(kChildEndGatherMs);
    });
    connect(&fileFolders_, &QFileSystemWatcher::directoryChanged, this, &Scheduler::wake);
    connect(&tableChanges(), &TableChanges::changed, this, &Scheduler::wake);
}

Scheduler::~Scheduler() = default;

void Scheduler::enableTimers()
{
    enabled_ = true;
    enabledFor_.start();
    wake();
}

void Scheduler::disableTimers()
{
    if (enabled_ && (tmrDependentFiles.isActive() || reminderStart_.isActive()))
        reminderBase_ = waitingReminderCounter();
    else if (enabled_)
        reminderBase_ =
            static_cast<int>((reminderBase_ + enabledFor_.elapsed() / kDependentFilesInterval) % kReminderCycle);
    enabled_ = false;
    for (QTimer* timer :
         {&tmrMain, &tmrStatus, &tmrDependentFiles, &wakeTimer_, &limitTimer_, &monitorWake_, &reminderStart_})
        timer->stop();
    dueDeadline_.disarm();
    watchFolders({});
}

void Scheduler::wake()
{
    if (enabled_ && !wakeTimer_.isActive())
        wakeTimer_.start(0);
}

void Scheduler::mainTick()
{
    if (!enabled_ && !tmrMain.isActive())
        return; // a single shot that outlived disableTimers
    // Nothing below ui runs an event pass, so no tick begins inside another. Should a window run
    // an event loop of its own while it hears a signal of the tick (a modal box), the tick its
    // timers bring there is refused and tried again an interval later, never run nested.
    if (ticking_) {
        wakeTimer_.start(kMainInterval);
        return;
    }
    ticking_ = true;
    guarded(schedulerTick);
    ticking_ = false;
    armTick();
    armMonitor();
}

void Scheduler::monitorPass()
{
    if (!enabled_)
        return;
    guarded(monitorTick);
    armMonitor();
}

void Scheduler::reminderPass()
{
    if (!enabled_)
        return;
    guarded(waitingReminderTick);
    if (!tmrDependentFiles.isActive())
        tmrDependentFiles.start();
    armReminder(fileWaits().logged);
}

void Scheduler::armTick()
{
    if (!enabled_)
        return;
    FileWaits waits;
    quietly([&waits] { waits = fileWaits(); });
    // A task waiting for its files is looked at on every interval; the folder watch only brings
    // the look forward when a file arrives.
    if (!waits.any)
        tmrMain.stop();
    else if (!tmrMain.isActive())
        tmrMain.start();
    watchFolders(waits.folders);
    armReminder(waits.logged);

    const QDateTime current = now();
    const qint64 nowMs = current.toMSecsSinceEpoch();
    // A start date whose time does not read is due from the first moment of the next day.
    qint64 target = QDateTime(current.date().addDays(1), QTime(0, 0)).toMSecsSinceEpoch();
    if (const std::optional<qint64> due = nextDueInstant())
        target = std::min(target, *due);
    if (lastTickEndedEarly())
        target = std::min(target, nowMs + kMainInterval);
    // A wall-clock deadline: no look at the clock in between, whatever sleeps or clock changes
    // come (they are reported).
    dueDeadline_.arm(target);
}

void Scheduler::armMonitor()
{
    if (!enabled_)
        return;
    MonitorOutlook outlook;
    quietly([&outlook] { outlook = monitorOutlook(); });
    if (!outlook.periodic)
        tmrStatus.stop();
    else if (!tmrStatus.isActive())
        tmrStatus.start();
    if (outlook.nextLimitMs)
        limitTimer_.start(delayUntil(*outlook.nextLimitMs, now().toMSecsSinceEpoch()));
    else
        limitTimer_.stop();
}

void Scheduler::armReminder(bool waitLogged)
{
    const bool running = tmrDependentFiles.isActive() || reminderStart_.isActive();
    if (!waitLogged) {
        if (running) {
            // Asleep from here, the count goes on with the time since the enable.
            const int calls = static_cast<int>(enabledFor_.elapsed() / kDependentFilesInterval % kReminderCycle);
            reminderBase_ = ((waitingReminderCounter() - calls) % kReminderCycle + kReminderCycle) % kReminderCycle;
        }
        tmrDependentFiles.stop();
        reminderStart_.stop();
        return;
    }
    if (running || !enabled_)
        return;
    // The reminder keeps the step of a timer that had run since the enable: the same count, the
    // same minute.
    const qint64 elapsed = enabledFor_.elapsed();
    const qint64 calls = elapsed / kDependentFilesInterval;
    setWaitingReminderCounter(static_cast<int>((reminderBase_ + calls) % kReminderCycle));
    reminderStart_.start(static_cast<int>((calls + 1) * kDependentFilesInterval - elapsed));
}

void Scheduler::watchFolders(const QStringList& folders)
{
    const QStringList watched = fileFolders_.directories();
    for (const QString& folder : watched)
        if (!folders.contains(folder))
            fileFolders_.removePath(folder);
    for (const QString& folder : folders)
        if (!watched.contains(folder))
            fileFolders_.addPath(folder); // a folder that does not exist yet: the interval sees it
}

} // namespace skedo
