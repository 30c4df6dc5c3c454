// The timer object that drives the tick, the monitor and the waiting reminders.
#include "engine/Scheduler.h"

#include "core/Clock.h"
#include "engine/Monitor.h"
#include "engine/SchedulerTick.h"
#include "store/TaskFile.h"

#include <limits>

namespace skedo {
namespace {

// A timer handler never stops the program: a failing pass is dropped and the next one runs.
// The saves of one pass are written once at its end (SaveBatch): a tick that launches 500 tasks
// writes the file once, not once per launch.
template <typename Work>
void guarded(Work work)
{
    try {
        const SaveBatch batch;
        work();
    } catch (...) {
    }
}

} // namespace

Scheduler::Scheduler(QObject* parent) : QObject(parent)
{
    tmrMain.setInterval(kMainInterval);
    tmrStatus.setInterval(kStatusInterval);
    tmrDependentFiles.setInterval(kDependentFilesInterval);
    tmrMain.setTimerType(Qt::PreciseTimer);
    dueTimer_.setSingleShot(true);
    dueTimer_.setTimerType(Qt::PreciseTimer);
    connect(&tmrMain, &QTimer::timeout, this, &Scheduler::mainTick);
    connect(&dueTimer_, &QTimer::timeout, this, [this] {
        armedFor_ = -1;
        mainTick();
    });
    connect(&tmrStatus, &QTimer::timeout, this, [] { guarded(monitorTick); });
    connect(&tmrDependentFiles, &QTimer::timeout, this, [] { guarded(waitingReminderTick); });
}

void Scheduler::enableTimers()
{
    tmrMain.start();
    tmrStatus.start();
    tmrDependentFiles.start();
}

void Scheduler::disableTimers()
{
    tmrMain.stop();
    tmrStatus.stop();
    tmrDependentFiles.stop();
    dueTimer_.stop();
    armedFor_ = -1;
}

void Scheduler::mainTick()
{
    if (!tmrMain.isActive())
        return; // a single shot that outlived disableTimers
    guarded(schedulerTick);
    armDueTimer();
}

void Scheduler::armDueTimer()
{
    const std::optional<qint64> due = nextDueInstant();
    if (!due) {
        if (armedFor_ >= 0)
            dueTimer_.stop();
        armedFor_ = -1;
        return;
    }
    if (*due == armedFor_ && dueTimer_.isActive())
        return;
    const qint64 delay = *due - now().toMSecsSinceEpoch();
    // Beyond a tick's interval the periodic tick re-arms it anyway; only the last stretch counts.
    if (delay < 0 || delay > std::numeric_limits<int>::max() / 2) {
        dueTimer_.stop();
        armedFor_ = -1;
        return;
    }
    armedFor_ = *due;
    dueTimer_.start(static_cast<int>(delay));
}

} // namespace skedo
