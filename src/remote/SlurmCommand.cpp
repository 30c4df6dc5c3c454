// Slurm's client commands: what they are given and how their answers read.
#include "remote/SlurmCommand.h"

#include "store/StopAfter.h"
#include "store/TaskPriority.h"

#include <QProcess>

#include <cmath>

namespace skedo {
namespace {

// squeue's fields, "|" after each; the output path last, as it may hold anything but a line break.
const QString kSqueueFormat = QStringLiteral("JobID:|,State:|,exit_code:|,NodeList:|,Reason:|,StdOut:");

QString jobList(const QList<qint64>& jobs)
{
    QStringList ids;
    for (const qint64 id : jobs)
        ids.append(QString::number(id));
    return ids.join(QLatin1Char(','));
}

std::optional<qint64> jobIdOf(const QString& field)
{
    bool ok = false;
    const qint64 id = field.trimmed().toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

bool nodeGiven(const QString& nodeList)
{
    const QString n = nodeList.trimmed();
    return !n.isEmpty() && n != QLatin1String("(null)") && n != QLatin1String("None assigned");
}

} // namespace

QByteArray slurmJobScript(const QStringList& argv)
{
    QByteArray script = "#!/bin/sh\nexec";
    for (const QString& word : argv) {
        QByteArray quoted = word.toLocal8Bit();
        quoted.replace('\'', "'\\''");
        script += " '" + quoted + '\'';
    }
    return script + '\n';
}

QStringList sbatchArguments(const SlurmCluster& cluster, const SlurmSubmission& submission)
{
    QStringList args{QStringLiteral("--parsable"), QStringLiteral("--job-name=skedo-%1").arg(submission.taskNumber)};
    if (!cluster.partition.isEmpty())
        args.append(QStringLiteral("--partition=") + cluster.partition);
    if (!cluster.account.isEmpty())
        args.append(QStringLiteral("--account=") + cluster.account);
    if (!submission.outputPath.isEmpty()) {
        // The run's file exists already and may hold a line of ours: the job adds to it.
        args.append(QStringLiteral("--output=") + submission.outputPath);
        args.append(QStringLiteral("--open-mode=append"));
    }
    // A node without the folder runs the job in /tmp instead, as Slurm does.
    if (!submission.workingFolder.isEmpty())
        args.append(QStringLiteral("--chdir=") + submission.workingFolder);
    if (submission.limitMinutes > 0)
        args.append(QStringLiteral("--time=%1").arg(submission.limitMinutes));
    if (submission.niceness > 0)
        args.append(QStringLiteral("--nice=%1").arg(submission.niceness));
    // The cluster's own options last, so that they may override ours.
    args.append(QProcess::splitCommand(cluster.extraOptions));
    return args;
}

QString slurmWorkingFolder(const QString& program)
{
    if (!program.startsWith(QLatin1Char('/')) || program.endsWith(QLatin1Char('/')))
        return {};
    const qsizetype slash = program.lastIndexOf(QLatin1Char('/'));
    return slash == 0 ? QStringLiteral("/") : program.left(slash);
}

std::optional<qint64> parseSbatchJobId(const QByteArray& output)
{
    const QString text = QString::fromLocal8Bit(output).trimmed();
    const QString last = text.section(QLatin1Char('\n'), -1).trimmed();
    return jobIdOf(last.section(QLatin1Char(';'), 0, 0));
}

QStringList squeueArguments(const QList<qint64>& jobs)
{
    return {QStringLiteral("--noheader"), QStringLiteral("--states=all"), QStringLiteral("--jobs=") + jobList(jobs),
            QStringLiteral("--Format=") + kSqueueFormat};
}

QHash<qint64, SlurmJobState> parseSqueue(const QByteArray& output)
{
    QHash<qint64, SlurmJobState> jobs;
    for (const QByteArray& raw : output.split('\n')) {
        const QString line = QString::fromLocal8Bit(raw);
        const QStringList f = line.split(QLatin1Char('|'));
        if (f.size() < 6)
            continue;
        const std::optional<qint64> id = jobIdOf(f.at(0));
        if (!id)
            continue;
        SlurmJobState s;
        s.state = f.at(1).trimmed();
        // squeue gives the job's wait status as the system reports it.
        const int status = f.at(2).trimmed().toInt();
        s.signal = status & 0x7f;
        s.exitCode = (status >> 8) & 0xff;
        s.ranOnNode = nodeGiven(f.at(3));
        s.reason = f.at(4).trimmed();
        s.outputPath = f.mid(5).join(QLatin1Char('|')).trimmed();
        jobs.insert(*id, s);
    }
    return jobs;
}

bool squeueKnowsNoneOf(const QByteArray& errorOutput)
{
    return errorOutput.contains("Invalid job id");
}

QStringList sacctArguments(const QList<qint64>& jobs)
{
    return {QStringLiteral("--noheader"), QStringLiteral("--parsable2"), QStringLiteral("--allocations"),
            QStringLiteral("--jobs=") + jobList(jobs),
            QStringLiteral("--format=JobIDRaw,State,ExitCode,NodeList,Reason")};
}

QHash<qint64, SlurmJobState> parseSacct(const QByteArray& output)
{
    QHash<qint64, SlurmJobState> jobs;
    for (const QByteArray& raw : output.split('\n')) {
        const QStringList f = QString::fromLocal8Bit(raw).split(QLatin1Char('|'));
        if (f.size() < 4)
            continue;
        const std::optional<qint64> id = jobIdOf(f.at(0));
        if (!id)
            continue;
        SlurmJobState s;
        // "CANCELLED by 1000": the state is the first word.
        s.state = f.at(1).trimmed().section(QLatin1Char(' '), 0, 0);
        s.exitCode = f.at(2).section(QLatin1Char(':'), 0, 0).toInt();
        s.signal = f.at(2).section(QLatin1Char(':'), 1, 1).toInt();
        s.ranOnNode = nodeGiven(f.at(3));
        s.reason = f.value(4).trimmed();
        jobs.insert(*id, s);
    }
    return jobs;
}

bool slurmStateIsPending(const QString& state)
{
    return state == QLatin1String("PENDING") || state == QLatin1String("REQUEUED") ||
           state == QLatin1String("REQUEUE_HOLD") || state == QLatin1String("REQUEUE_FED") ||
           state == QLatin1String("RESV_DEL_HOLD") || state == QLatin1String("SPECIAL_EXIT");
}

bool slurmStateHasEnded(const QString& state)
{
    static const QStringList ended{QStringLiteral("COMPLETED"),     QStringLiteral("FAILED"),
                                   QStringLiteral("CANCELLED"),     QStringLiteral("TIMEOUT"),
                                   QStringLiteral("NODE_FAIL"),     QStringLiteral("PREEMPTED"),
                                   QStringLiteral("BOOT_FAIL"),     QStringLiteral("DEADLINE"),
                                   QStringLiteral("OUT_OF_MEMORY"), QStringLiteral("REVOKED")};
    return ended.contains(state);
}

int slurmLimitMinutes(const QString& stopAfterField)
{
    const StopAfter limit = StopAfter::parse(stopAfterField);
    if (!limit.isLimit() || limit.amount() <= 0)
        return 0;
    const double minutes = limit.unit() == StopAfter::Unit::Hours ? limit.amount() * 60 : limit.amount();
    // One minute more than the limit: the scheduler's own stop comes first and is the one recorded;
    // the cluster's ends the job should this computer be off then.
    return static_cast<int>(std::ceil(minutes)) + 1;
}

int slurmNiceness(const QString& priorityField)
{
    // Only an operator may raise a job's priority (a negative niceness): a high priority task
    // runs at the cluster's default, a low one gives way as a niced local process does.
    return TaskPriority::parse(priorityField).level() == TaskPriority::Level::Low ? 100 : 0;
}

QString lastErrorLine(const QByteArray& errorOutput, const QString& fallback)
{
    const QList<QByteArray> lines = errorOutput.trimmed().split('\n');
    const QString last = QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.last()).trimmed();
    return last.isEmpty() ? fallback : last;
}

} // namespace skedo
