// Local task processes: start in their own process group, reap every child, stop a whole group.
#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <sys/types.h>
#include <vector>

class QSocketNotifier;
class QTimer;

namespace skedo {

// The outcome of a start: the process id (0 when nothing started), the reason of a failure, and
// whether the requested niceness was refused (the process then runs at normal priority).
struct SpawnResult {
    pid_t pid = 0;
    int error = 0; // errno of the failed start
    bool nicenessRefused = false;
};

// What the scheduler knows about a process id it was asked about.
struct ChildState {
    enum Kind { Running, Ended, NotOurs } kind = NotOurs;
    int exitCode = 0;         // for Ended without a signal
    int signal = 0;           // for Ended by a signal
    bool stoppedByUs = false; // the scheduler terminated it: it counts as ended with code 0
};

class ChildProcesses final : public QObject {
    Q_OBJECT
public:
    static ChildProcesses& instance();

    // Starts argv[0] with the arguments, without a shell, in a new process group, with the given
    // working folder (empty: the scheduler's own) and niceness. PATH is searched for a bare name.
    // outputFd >= 0 becomes the child's standard output and standard error.
    // inputFd >= 0 becomes its standard input.
    SpawnResult spawn(const QStringList& argv, const QString& workingFolder, int niceness, int outputFd = -1,
                      int inputFd = -1);

    // Collects the exit status of every ended child without blocking.
    void reap();

    // The state of pid: Running, Ended with its status, or NotOurs (never started here, or already
    // forgotten): a pid that is not our child counts as ended.
    ChildState state(pid_t pid);

    // Drops the kept exit status of pid once its end has been reported.
    void forget(pid_t pid);
    // Drops every kept exit status except those of the given pids (ends nobody watches any more).
    void forgetEndedExcept(const QList<pid_t>& watched);

    // SIGTERM to the process group of pid and returns at once; the stop is finished later (SIGKILL
    // to the group when a member is still alive after the grace) by finishStops, which a timer and
    // every state query run. Until then pid counts as running. True when the group was signalled
    // (or the child had already ended); false for pid 0 or a group that does not exist.
    bool terminateGroup(pid_t pid, int exitCode);

    // Sends SIGKILL to every stopped group whose grace has passed and closes the stops that are done.
    void finishStops();

    void setKillGraceMs(int ms) { killGraceMs_ = ms; }

    // Children started and not yet reaped.
    int liveCount() const;
    // Stops sent and not yet finished.
    int pendingStops() const;
    // Whether a stop was sent to pid (finished or not).
    bool stopSent(pid_t pid) const;

Q_SIGNALS:
    // SIGCHLD arrived and the ended children were reaped.
    void childrenReaped();

private:
    ChildProcesses();
    ~ChildProcesses() override;
    void installSigchld();
    void onSigchld();
    void armStopTimer();

    struct Entry {
        pid_t pid = 0;
        bool ended = false;
        int waitStatus = 0;
        bool stoppedByUs = false;
        int stopCode = 0;
        bool stopping = false; // SIGTERM sent, the group not yet gone or killed
        bool killed = false;
        QDeadlineTimer killAt;
    };
    std::vector<Entry> entries_;
    Entry* find(pid_t pid);
    QSocketNotifier* notifier_ = nullptr;
    QTimer* stopTimer_ = nullptr;
    int killGraceMs_ = 3000;
};

} // namespace skedo
