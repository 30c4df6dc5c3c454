// The texts Slurm's client commands are given and the answers they print: the job script, the
// options of sbatch, squeue and sacct, and their output read back.
#pragma once

#include "remote/SlurmClusters.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace skedo {

// A POSIX shell script that only execs argv: every word in single quotes, so that nothing in it
// (quotes, $(), ;, blanks, line breaks) is read by the shell.
QByteArray slurmJobScript(const QStringList& argv);

// What a submission is made of besides the script.
struct SlurmSubmission {
    int taskNumber = 0;
    QString outputPath;    // the run's file; empty: the job's output stays on the cluster (its default)
    int limitMinutes = 0;  // 0: no limit of the task's own
    int niceness = 0;      // 0: the cluster's default; only positive values (lower priority) are given
    QString workingFolder; // empty: sbatch's own (the folder the program was started in)
};
// The folder a program given by path runs in, as a local run's: its own; empty for a bare name.
QString slurmWorkingFolder(const QString& program);
// The arguments of sbatch (the script comes on standard input).
QStringList sbatchArguments(const SlurmCluster& cluster, const SlurmSubmission& submission);
// The job id of sbatch --parsable's output ("id" or "id;cluster"); nothing when it holds none.
std::optional<qint64> parseSbatchJobId(const QByteArray& output);

// A job as the cluster reports it.
struct SlurmJobState {
    QString state;  // PENDING, RUNNING, COMPLETED, FAILED, CANCELLED, TIMEOUT, ...
    QString reason; // why it is in that state ("None" when there is nothing to say)
    int exitCode = 0;
    int signal = 0;
    bool ranOnNode = false; // it was given a node (a job cancelled while pending was not)
    QString outputPath;     // where the job's output went on the cluster
};

// The arguments of one squeue for these jobs, and its output read back, by job id.
QStringList squeueArguments(const QList<qint64>& jobs);
QHash<qint64, SlurmJobState> parseSqueue(const QByteArray& output);
// Whether squeue's error says only that it knows none of the jobs asked for (they have left its memory).
bool squeueKnowsNoneOf(const QByteArray& errorOutput);
// The arguments of one sacct for jobs squeue no longer knows, and its output read back.
QStringList sacctArguments(const QList<qint64>& jobs);
QHash<qint64, SlurmJobState> parseSacct(const QByteArray& output);

// Whether a job in this state has not started yet, runs, or has ended.
bool slurmStateIsPending(const QString& state);
bool slurmStateHasEnded(const QString& state);

// The cluster's job-limit form of a stop-after limit, in whole minutes (0 for none).
int slurmLimitMinutes(const QString& stopAfterField);
// The niceness of a task's priority field for sbatch --nice.
int slurmNiceness(const QString& priorityField);

// The last line of a command's error output, or fallback when it wrote none.
QString lastErrorLine(const QByteArray& errorOutput, const QString& fallback);

} // namespace skedo
