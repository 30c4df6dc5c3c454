// Captured output of local runs: one file per run, output/<task number>-<start>.log, kept to a size
// and to the newest few per task.
#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <sys/types.h>

namespace skedo {

inline constexpr qint64 kRunOutputLimit = 1024 * 1024; // bytes kept per run
inline constexpr int kRunOutputsPerTask = 10;

// The file a run's standard output and standard error go to. The descriptor is the scheduler's
// copy, closed once the child holds its own; fd -1 when nothing is captured.
struct RunOutputFile {
    int fd = -1;          // the pipe to the output keeper, or the file itself when no keeper took it
    QString path;         // absolute
    QString relativePath; // from the data folder, as runs.log names it
    pid_t keeper = 0;     // the output keeper that writes the file from the pipe; 0: the run writes it
};

// Waits, up to maxMs, until no output keeper writes the file any more (its pipe ended and it
// drained it); false when one still does (a child of the run still holds the pipe). It sleeps
// between looks: the file thread's work, never the scheduler's.
bool waitForOutputKeeper(const QString& path, int maxMs);

// The output folder of the data folder ("output").
QString runOutputFolder();

// The output folder opened as a folder (made when missing), never through a link; -1 when it cannot
// be, which is logged once per cause.
int openOutputFolder(const QString& folder);

// Creates the run's file inside the output folder (never following a link, readable by the user
// only), notes it in the output index and hands it to the output keeper with the reading end of a
// pipe, whose writing end is then the run's descriptor. A folder that cannot be written, or that is a link, gives
// fd -1: the run goes ahead without capture.
RunOutputFile openRunOutput(int taskNumber, const QDateTime& start);
// The output folder opened once for the launches of a burst and the jobs that make their files;
// it closes when the last of them lets go.
struct OpenOutputFolder {
    QString path;
    int fd = -1;
    OpenOutputFolder(QString folderPath, int folderFd) : path(std::move(folderPath)), fd(folderFd) {}
    ~OpenOutputFolder();
    OpenOutputFolder(const OpenOutputFolder&) = delete;
    OpenOutputFolder& operator=(const OpenOutputFolder&) = delete;
};
struct StagedRunOutput {
    RunOutputFile file;
    std::function<void()> setUp;
    std::shared_ptr<const OpenOutputFolder> folder; // the folder it used, for the next launches of a burst
};
// The same capture in two steps, so that a burst of launches never waits on the disk between its
// starts: now, the pipe and the file's name (reserved in the output index); later, in `setUp`,
// which the caller runs on a file thread, the file, its lock and the hand-over to the keeper. The
// run's output waits in the pipe meanwhile, and any other work on the file waits for `setUp`.
// When no keeper runs, everything happens at once as in openRunOutput and `setUp` is empty.
// `folder`: the one an earlier launch of the same burst used; null opens it afresh.
StagedRunOutput stageRunOutput(int taskNumber, const QDateTime& start,
                               std::shared_ptr<const OpenOutputFolder> folder = {});
// Closes the scheduler's copy of the descriptor (the run holds its own, the keeper the file).
void closeRunOutputDescriptor(RunOutputFile& file);

// What trimming left of a file.
struct TrimmedSize {
    qint64 kept = 0;
    qint64 cut = 0;
};

// Keeps the last `limit` bytes of an ended run's file, from the first line that starts in them
// (unless that would drop more than a short stretch), by writing them to a new file put in its place.
TrimmedSize trimEndedOutput(const QString& path, qint64 limit);
// While the run goes on: frees the blocks before the last `limit` bytes in place, so that a
// program that keeps printing cannot fill the disk; its appends carry on at the end. Best effort:
// a file system that cannot punch holes keeps the file whole until the run ends.
void boundGrowingOutput(const QString& path, qint64 limit);
// The name prefix of a task's output files ("12-").
QString outputPrefix(int taskNumber);

// The part of a run's file worth showing: at most the last `limit` bytes, without the zeros of a
// freed front.
QByteArray readOutputTail(const QString& path, qint64 limit);

} // namespace skedo
