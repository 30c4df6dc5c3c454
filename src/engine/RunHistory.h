// The run history: a record per run in runs.log, the captured output of local runs, the recent
// runs the details view lists and the desktop notice of a failed run. The launcher, the monitor
// and the remote protocol call the record* functions; all file work happens on a background thread.
#pragma once

#include "engine/ChildProcesses.h"
#include "engine/OutputCapture.h"
#include "engine/RunRecord.h"

#include <QList>
#include <QString>

#include <optional>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace skedo {

inline constexpr qint64 kRunsLogArchiveLimit = 3'000'000;

// Loads the recent runs of runs.log and bounds the output files runs left behind, both in the
// background; reads whether failure notices are on. Start-up calls it once; the record* functions
// work without it.
void startRunHistory();
// Waits for the background file work queued so far (shutdown, tests).
void flushRunHistory();
// Forgets every run in progress and every recent run (tests, between folders).
void resetRunHistory();

// The due instant of a launch of row, read before the launcher moves the next start: the stored
// start; for a task that waited for its files, the start of the wait; never later than `launch`
// (a Run Now is due when it starts).
QDateTime dueInstantOf(int row, const QDateTime& launch);

// A local launch in its attempts: the task as it was at the first one (the retries let rows move),
// and the file its output goes to (fd -1: none for a reminder, or an output folder that cannot be
// written).
struct LocalLaunch {
    RunRecord record;
    RunOutputFile output;
};
LocalLaunch beginLocalLaunch(int row, const QDateTime& due, const QDateTime& firstAttempt);

// While one lives (the scheduler's tick holds one), the output files of its launches are made a
// few at a time instead of waking the file thread for each, which slowed a burst of starts by
// one wake-up per launch. Their output waits in the pipes meanwhile.
class LaunchBurst {
public:
    LaunchBurst();
    ~LaunchBurst();
    LaunchBurst(const LaunchBurst&) = delete;
    LaunchBurst& operator=(const LaunchBurst&) = delete;
};

// The launch's process started (the scheduler's copy of the output descriptor is closed here).
void recordLocalStart(LocalLaunch& launch, pid_t pid, const QDateTime& start);
// The launcher gave up after its retries.
void recordFailedStart(LocalLaunch& launch);
// The scheduler is about to stop the row's run, for its limit or on the user's command. A remote
// run's record ends here: the agent may never answer a stop.
void recordStopRequest(int row, RunOutcome why);
// A local process of a recorded run has ended.
void recordLocalEnd(pid_t pid, const ChildState& state);

// A remote run message went out; the agent's "s", "c", or a failure follow.
void recordRemoteSent(int row, const QDateTime& due);
void recordRemoteStart(int row);
void recordRemoteEnd(int row, RunOutcome outcome);
// A remote run whose output comes back here (an SSH run): a file for the row's open run, which the
// run's record names (fd -1 and no path when there is no open run or no output folder).
RunOutputFile recordRemoteOutput(int row);
// The client that writes that file's pipe has started (the output keeper, which bounds the output
// as it is written, holds the other end): the scheduler's descriptor is closed.
void recordRemoteOutputStart(RunOutputFile& file);
// What the client itself said about the run (ssh's messages): it follows the program's output in
// the file once the keeper has drained the pipe, before the file is trimmed.
void recordRemoteMessages(int row, const QString& outputPath, const QByteArray& messages);
// A remote run whose program's exit status is known (an SSH run) has ended with it.
void recordRemoteExit(int row, int exitCode);

// The open record of row's remote run (one whose end is still to come), as it stands.
std::optional<RunRecord> openRemoteRecord(int row);
// Closes a remote run that outlived an earlier session of the program (a cluster's job), from
// its record as that session left it, with its end filled in.
void recordEarlierRemoteRun(const RunRecord& record);

// The monitor's tick: frees the front of output files of runs still going that grew past the limit.
void boundRunningOutputs();

// The last `count` runs of the task with this number and program, newest first.
QList<RunRecord> recentRuns(int task, const QString& program, int count);
// The newest run of each task (number, program) asked for, read as recentRuns reads them, in one
// pass for a whole grid; nothing for a task without runs.
std::vector<std::optional<RunRecord>> lastRuns(const std::vector<std::pair<int, QString>>& tasks);
// The absolute path of a record's output file (empty when it has none).
QString outputPathOf(const RunRecord& record);

// Failure notices on the desktop (on unless switched off; kept in the settings store).
bool failureNoticesEnabled();
void setFailureNoticesEnabled(bool enabled);

QString runsLogPath();
QString oldRunsLogPath();

} // namespace skedo
