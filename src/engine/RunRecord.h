// One run of a task as runs.log keeps it, and its one-line JSON form.
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace skedo {

// How a run ended.
enum class RunOutcome {
    Exited,    // the program ended by itself; exitCode says how
    Signalled, // ended by a signal it did not get from the scheduler
    StoppedByLimit,
    StoppedByUser,
    FailedToStart, // no process after the launcher's retries
    RemoteCompleted,
    RemoteFailed,      // the agent's "e", or no way to reach it
    Unknown,           // the end was seen but not how (the process was no longer ours to ask)
    StoppedForRestart, // a start came while it ran and the task asks to stop and start again
};

struct RunRecord {
    int task = 0;    // the task's number at the time of the run
    QString program; // its task field
    QString description;
    QString machine; // the machine it ran on: this computer's name, or runTaskOn
    bool remote = false;
    QDateTime due;   // when the run was due
    QDateTime start; // the start (a remote run: the agent's "s"; failed starts: the first attempt)
    QDateTime end;
    RunOutcome outcome = RunOutcome::Unknown;
    int exitCode = 0;
    int signal = 0;
    QString output;         // the captured output, relative to the data folder; empty when none
    qint64 outputBytes = 0; // what the output file holds after trimming
    qint64 outputCut = 0;   // bytes dropped from the front to keep it to the limit
    int attempt = 0;        // its attempt in a series of retries (1 the first); 0: the task has no retry

    qint64 latenessMs() const;
    qint64 durationMs() const;
    // A failure the user is told about: a nonzero exit, a signal, a start that did not happen.
    bool failed() const;
};

// The outcome's word in runs.log: "exit", "signal", "limit", "user", "failed-start",
// "remote-completed", "remote-failed", "unknown", "restart".
QString outcomeWord(RunOutcome outcome);
std::optional<RunOutcome> outcomeFromWord(const QString& word);

// One line of runs.log, without its line break.
QByteArray encodeRunRecord(const RunRecord& record);
// A line of runs.log read back; nothing for a line that is not a record (a torn or foreign line).
std::optional<RunRecord> decodeRunRecord(const QByteArray& line);

} // namespace skedo
