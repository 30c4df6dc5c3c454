// The scheduler's timers: tmrMain, tmrStatus and tmrDependentFiles, each running only while it has
// something to wait for; otherwise the tick waits for its event (a due instant, a table change, a
// run request, midnight, a required file's folder changing) and the monitor for SIGCHLD or the
// minute boundary of a stop-after limit.
#pragma once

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
    // The longest a tick waits, whatever is due: the timers follow the monotonic clock, which a
    // suspended machine stops and a set wall clock leaves behind.
    static constexpr int kLongestWait = 60000;

    explicit Scheduler(QObject* parent = nullptr);
    ~Scheduler() override;

    // Off until the end of start-up.
    void enableTimers();
    void disableTimers();
    bool timersEnabled() const { return enabled_; }

    // Runs the tick (and then the monitor) in the next pass of the event loop.
    void wake();

    // The periodic timers; each is started only while it has work.
    QTimer tmrMain;
    QTimer tmrStatus;
    QTimer tmrDependentFiles;

private:
    void mainTick();
    void monitorPass();
    void reminderPass();
    void armTick();
    void armMonitor();
    void armReminder(bool waitLogged);
    void watchFolders(const QStringList& folders);

    bool enabled_ = false;
    bool inTick_ = false;
    bool tickAgain_ = false;
    int tableWatch_ = 0;
    int reminderBase_ = 0; // the reminder count at the enable
    QTimer dueTimer_;      // the earliest due instant, midnight, or the longest wait
    QTimer wakeTimer_;     // a table change, a run request, a file appearing
    QTimer limitTimer_;    // the minute boundary of a stop-after limit
    QTimer monitorWake_;   // SIGCHLD
    QTimer reminderStart_; // the first reminder call after a sleep, in step with the enable
    QElapsedTimer enabledFor_;
    QFileSystemWatcher fileFolders_;
};

} // namespace skedo
