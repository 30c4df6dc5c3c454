// The scheduler's timers: tmrMain, tmrStatus and tmrDependentFiles, each running only while it has
// something to wait for; otherwise the tick waits for its event (a due instant or midnight on the
// wall clock, a table change, a run request, a required file's folder changing, a set clock, a
// resume) and the monitor for SIGCHLD or the minute boundary of a stop-after limit.
#pragma once

#include "engine/ResumeWatch.h"
#include "engine/WallClockDeadline.h"

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

namespace skedo {

class Scheduler final : public QObject {
    Q_OBJECT
public:
    static constexpr int kMainInterval = 400;
    static constexpr int kStatusInterval = 3000;
    static constexpr int kDependentFilesInterval = 60000;
    // The longest a monotonic wait lasts (a stop-after limit's minute, the due instant where the
    // kernel gives no wall-clock timer): the monotonic clock stops in a suspend and ignores a set
    // wall clock.
    static constexpr int kLongestWait = 60000;

    explicit Scheduler(QObject* parent = nullptr);
    ~Scheduler() override;

    // Off until the end of start-up.
    void enableTimers();
    void disableTimers();
    bool timersEnabled() const { return enabled_; }

    // Runs the tick (and then the monitor) in the next pass of the event loop.
    void wake();

    // The wait for the earliest due instant or midnight.
    const WallClockDeadline& dueDeadline() const { return dueDeadline_; }

    // The periodic timers, read by tests; each is started only while it has work.
    const QTimer& fileWaitPoll() const { return tmrMain; }
    const QTimer& runWatch() const { return tmrStatus; }
    const QTimer& waitingLineRepeat() const { return tmrDependentFiles; }

Q_SIGNALS:
    // The kernel reported a set wall clock (the user, time synchronisation); the tick has been
    // asked to run. Whatever keeps a reading of the clock or the zone reads it again.
    void clockChanged();
    // The machine woke from a sleep (logind); the tick has been asked to run.
    void resumed();

private:
    void mainTick();
    void monitorPass();
    void reminderPass();
    void armTick();
    void armMonitor();
    void armReminder(bool waitLogged);
    void watchFolders(const QStringList& folders);

    QTimer tmrMain;           // the due test, every 400 ms while a task waits for its files
    QTimer tmrStatus;         // the monitor, every 3 s while a run is in progress
    QTimer tmrDependentFiles; // every minute while a task waits: each 20th call repeats its waiting line
    bool enabled_ = false;
    bool ticking_ = false;          // schedulerTick is on the stack (see mainTick)
    int reminderBase_ = 0;          // the reminder count at the enable
    WallClockDeadline dueDeadline_; // the earliest due instant or midnight
    ResumeWatch resumeWatch_;
    QTimer wakeTimer_;     // a table change, a run request, a file appearing
    QTimer limitTimer_;    // the minute boundary of a stop-after limit
    QTimer monitorWake_;   // SIGCHLD
    QTimer reminderStart_; // the first reminder call after a sleep, in step with the enable
    QElapsedTimer enabledFor_;
    QFileSystemWatcher fileFolders_;
};

} // namespace skedo
