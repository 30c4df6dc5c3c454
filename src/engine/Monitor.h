// The running-task monitor: stop-after limits, ended processes, completion, "Once" deletion,
// and the Run Task and Stop commands of the task grid.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace skedo {

// tmrStatus's handler.
void monitorTick();

// What the monitor has to wait for after a pass. A local process is watched on every 3 s pass
// (its output is bounded, its stop finished) and its end arrives on SIGCHLD besides; a run without
// a local process (waiting for files, remote) needs a pass only when a stop-after limit can end it.
struct MonitorOutlook {
    bool periodic = false; // tmrStatus keeps its interval
    // The first minute boundary (ms since the epoch) after the last pass at which a run reaches its
    // limit; in the past when no pass has run since.
    std::optional<qint64> nextLimitMs;
};
MonitorOutlook monitorOutlook();

// The first minute boundary after `after` at which a run started at `started` reaches the
// stop-after text, or nullopt when it never does.
std::optional<QDateTime> limitBoundary(const QString& stopAfter, const QDateTime& started, const QDateTime& after);

// Terminates the process group of pid (SIGTERM, then SIGKILL after the grace); the process then
// counts as ended with exitCode. False for pid 0 or a process that is not ours.
bool KillProcess(pid_t processId, int exitCode);

// The grace between SIGTERM and SIGKILL (3,000 ms); tests shorten it.
void setKillGraceMs(int ms);

// Run Task and Stop for the row selected in the grid.
void requestRunNow(int row);
void stopTaskByUser(int row);

// Minute boundaries crossed from one moment to a later one, on the local clock.
qint64 minuteBoundaries(const QDateTime& from, const QDateTime& to);

// Whether a stop-after text ("Hours 2", "Minutes 5") is reached after the given minute boundaries.
bool stopAfterReached(const QString& stopAfter, qint64 minutes);

} // namespace skedo
