// The running-task monitor: stop-after limits, ended processes, completion, "Once" deletion,
// and the Run Task and Stop commands of the task grid.
#pragma once

#include <QDateTime>
#include <QString>
#include <sys/types.h>

namespace skedo {

// tmrStatus's handler.
void monitorTick();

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
