// Cluster runs: sbatch submits a job script that execs the program; one squeue per pass for all of a
// cluster's jobs (sacct for those squeue has forgotten) plays the agent's "s" and "c"; scancel stops.
// Every command runs as a QProcess whose signals drive the run: nothing here waits.
#include "remote/SlurmTransport.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "remote/RemoteProtocol.h"
#include "remote/RunLiveness.h"
#include "remote/SlurmClusters.h"
#include "remote/SlurmCommand.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcSlurm, "skedo.slurm")

namespace skedo {
namespace {

struct SlurmRun {
    int row = 0;
    QString cluster;   // as runTaskOn names it
    quint64 runId = 0; // the run history's key of the row's run it was submitted for
    qint64 job = 0;    // 0 until sbatch has answered
    QString reply;     // remoteStartReply while it runs
    bool sharedFolder = true;
    QString outputPath;
    bool started = false;
    bool stopRequested = false;
    bool finished = false;
    bool waitLogged = false;
    bool cancelSent = false;
    bool killSent = false;
    QDeadlineTimer cancelConfirmBy;
    QString lastReason; // why the cluster holds it pending
    // A job an earlier session of the program submitted: no row waits for it, only its record.
    bool earlier = false;
    RunRecord record; // the run's record as it stood when the job was submitted or began
};

struct Transport {
    std::vector<std::shared_ptr<SlurmRun>> runs;
    QList<QPointer<QProcess>> processes; // every client command still running
    QSet<QString> querying;              // clusters (lower case) with a squeue or sacct open
    QSet<QString> silent;                // clusters whose last squeue failed, said once in the log
    QHash<QString, QString> failures;
    int queries = 0;
    int passes = 0;
    QPointer<QProcess> checkProcess;
    int checkGeneration = 0;
};

Transport& transport()
{
    static Transport t;
    return t;
}

void watchPass();

QTimer& watchTimer()
{
    static QTimer* timer = [] {
        auto* t = new QTimer;
        QObject::connect(t, &QTimer::timeout, t, [] { watchPass(); });
        return t;
    }();
    return *timer;
}

bool validRow(int row)
{
    return row >= 1 && row <= taskTable().taskCount && row <= kMaxTasks;
}

QString key(const QString& cluster)
{
    return cluster.trimmed().toLower();
}

// The jobs in flight, kept in the settings: the jobs run on while the program is not running, and
// their records are written once the next session sees them end.
const QString kSavedJobs = QStringLiteral("SlurmJobsInFlight");

struct SavedJob {
    QString cluster;
    qint64 job = 0;
    RunRecord record;
};

QList<SavedJob> savedJobs()
{
    const std::unique_ptr<QSettings> s = settings::open();
    QList<SavedJob> jobs;
    const int count = s->beginReadArray(kSavedJobs);
    for (int i = 0; i < count; ++i) {
        s->setArrayIndex(i);
        SavedJob j;
        j.cluster = s->value(QStringLiteral("cluster")).toString();
        j.job = s->value(QStringLiteral("job")).toLongLong();
        const std::optional<RunRecord> record = decodeRunRecord(s->value(QStringLiteral("record")).toByteArray());
        if (!j.cluster.isEmpty() && j.job > 0 && record) {
            j.record = *record;
            jobs.append(j);
        }
    }
    s->endArray();
    return jobs;
}

void writeSavedJobs(const QList<SavedJob>& jobs)
{
    const std::unique_ptr<QSettings> s = settings::open();
    s->remove(kSavedJobs);
    s->beginWriteArray(kSavedJobs, static_cast<int>(jobs.size()));
    for (int i = 0; i < jobs.size(); ++i) {
        s->setArrayIndex(i);
        s->setValue(QStringLiteral("cluster"), jobs.at(i).cluster);
        s->setValue(QStringLiteral("job"), jobs.at(i).job);
        s->setValue(QStringLiteral("record"), encodeRunRecord(jobs.at(i).record));
    }
    s->endArray();
}

void unsaveJob(const SlurmRun& run)
{
    if (run.job <= 0)
        return;
    QList<SavedJob> jobs = savedJobs();
    if (jobs.removeIf([&](const SavedJob& j) { return j.job == run.job && key(j.cluster) == key(run.cluster); }) > 0)
        writeSavedJobs(jobs);
}

void saveJob(const SlurmRun& run)
{
    QList<SavedJob> jobs = savedJobs();
    jobs.removeIf([&](const SavedJob& j) { return j.job == run.job && key(j.cluster) == key(run.cluster); });
    jobs.append({run.cluster, run.job, run.record});
    writeSavedJobs(jobs);
}

// A client command of the cluster, started at once; finished is called once, with its outputs.
using Finished = std::function<void(int code, bool normal, const QByteArray& out, const QByteArray& err)>;
QProcess* runCommand(const QString& cluster, const QString& program, const QStringList& args, Finished onEnd,
                     const QByteArray& input = {})
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (const std::optional<SlurmCluster> c = slurmCluster(cluster); c && !c->configFile.isEmpty())
        env.insert(QStringLiteral("SLURM_CONF"), c->configFile);
    p->setProcessEnvironment(env);
    if (input.isEmpty())
        p->setStandardInputFile(QProcess::nullDevice());
    Transport& t = transport();
    t.processes.removeIf([](const QPointer<QProcess>& q) { return q.isNull(); });
    t.processes.append(p);
    auto done = std::make_shared<bool>(false);
    QObject::connect(p, &QProcess::finished, p, [p, onEnd, done](int code, QProcess::ExitStatus status) {
        if (*done)
            return;
        *done = true;
        const QByteArray out = p->readAllStandardOutput();
        const QByteArray err = p->readAllStandardError();
        p->deleteLater();
        onEnd(code, status == QProcess::NormalExit, out, err);
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, onEnd, done, program](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart || *done)
            return;
        *done = true;
        p->deleteLater();
        onEnd(-1, false, {}, (program + QStringLiteral(": ") + p->errorString()).toLocal8Bit());
    });
    if (!input.isEmpty())
        QObject::connect(p, &QProcess::started, p, [p, input] {
            p->write(input);
            p->closeWriteChannel();
        });
    if (program != QLatin1String("squeue"))
        qCDebug(lcSlurm) << cluster << program << args;
    p->start(program, args);
    return p;
}

// The row still waits for this run to start: nothing stopped it or launched it again meanwhile.
bool rowWaitsFor(const SlurmRun& run)
{
    if (!validRow(run.row))
        return false;
    const TaskTable& t = taskTable();
    const QString& status = t.at(run.row, Field::status);
    return (status == statustext::starting || status == statustext::waiting) &&
           t.at(run.row, Field::runTaskOn) == run.cluster &&
           t.runtime[static_cast<size_t>(run.row)].runId == run.runId &&
           t.runtime[static_cast<size_t>(run.row)].remoteStartReply.isEmpty();
}

int rowHolding(const SlurmRun& run)
{
    TaskTable& t = taskTable();
    for (int r = 1; r <= t.taskCount && r <= kMaxTasks; ++r)
        if (t.state(r).remoteStartReply == run.reply)
            return r;
    return 0;
}

std::shared_ptr<SlurmRun> runOf(int row)
{
    if (!validRow(row))
        return nullptr;
    const TaskRuntime& rt = taskTable().state(row);
    for (const std::shared_ptr<SlurmRun>& run : transport().runs) {
        if (run->finished)
            continue;
        if (run->started ? (!rt.remoteStartReply.isEmpty() && run->reply == rt.remoteStartReply)
                         : (run->row == row && run->runId == rt.runId))
            return run;
    }
    return nullptr;
}

void forget(const std::shared_ptr<SlurmRun>& run)
{
    std::erase(transport().runs, run);
    unsaveJob(*run);
}

void ensureWatch();

void cancelJob(const std::shared_ptr<SlurmRun>& run, bool kill = false)
{
    if (run->job <= 0)
        return; // sbatch's answer cancels it
    if (run->cancelSent && !kill)
        return; // cancelled already; the watch confirms it
    if (!kill) {
        run->cancelSent = true;
        run->cancelConfirmBy.setRemainingTime(slurmTimings().cancelConfirmMs);
    }
    QStringList args;
    if (kill)
        args << QStringLiteral("--signal=KILL") << QStringLiteral("--full");
    args << QString::number(run->job);
    runCommand(
        run->cluster, QStringLiteral("scancel"), args,
        [cluster = run->cluster, job = run->job](int code, bool normal, const QByteArray&, const QByteArray& err) {
            if (!normal || code != 0)
                writeLog(QStringLiteral("- Slurm on ") + cluster + QStringLiteral(": scancel of job ") +
                         QString::number(job) + QStringLiteral(" failed: ") +
                         lastErrorLine(err, QStringLiteral("exit code %1").arg(code)));
        });
    ensureWatch();
}

void reportNotRun(const std::shared_ptr<SlurmRun>& run, const QString& reason)
{
    transport().failures.insert(key(run->cluster), reason);
    if (run->stopRequested || !rowWaitsFor(*run))
        return;
    const int row = run->row;
    taskTable().at(row, Field::status) = statustext::active;
    refreshTaskList();
    recordRemoteEnd(row, RunOutcome::RemoteFailed);
    reportEvent(remoteFailureLine(row));
    writeLog(QStringLiteral("- Slurm on ") + run->cluster + QStringLiteral(": ") + reason);
}

// The job runs: the agent's "s".
void onStarted(const std::shared_ptr<SlurmRun>& run)
{
    if (run->stopRequested || !rowWaitsFor(*run)) {
        // Stopped while it waited: the program must not go on with nobody watching it.
        run->stopRequested = true;
        cancelJob(run);
        return;
    }
    run->started = true;
    const int row = run->row;
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    run->reply = QStringLiteral("slurm-!-") + QString::number(run->job) + QStringLiteral("-!-s");
    rt.remoteStartReply = run->reply;
    reportEvent(QStringLiteral("- Began task ") + taskLabel(row) + QStringLiteral(" on ") + run->cluster +
                QStringLiteral(" ."));
    t.at(row, Field::status) = statustext::running;
    rt.startedAt = datetext::defaultText(skedo::now());
    rt.waitLogged = false;
    recordRemoteStart(row);
    if (const std::optional<RunRecord> record = openRemoteRecord(row)) {
        run->record = *record;
        saveJob(*run);
    }
    sendTaskEmails(t.rows[static_cast<size_t>(row)], EmailOccasion::RemoteStart);
    refreshTaskList();
}

QString stateText(const SlurmJobState& s)
{
    const bool saysMore = !s.reason.isEmpty() && s.reason != QLatin1String("None");
    return saysMore ? s.state + QStringLiteral(" (") + s.reason + QLatin1Char(')') : s.state;
}

void noteOutputLeftOnCluster(const SlurmRun& run, const SlurmJobState& s)
{
    if (run.sharedFolder || run.outputPath.isEmpty())
        return;
    QFile f(run.outputPath);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write((QStringLiteral("The output of job %1 stays on %2: %3\n")
                     .arg(run.job)
                     .arg(run.cluster, s.outputPath.isEmpty() ? QStringLiteral("its default file") : s.outputPath))
                    .toLocal8Bit());
}

// How an ended job's run is recorded; clusterEndedIt: nobody here ended it, and it was no end of the
// program's own.
struct JobEnd {
    RunOutcome outcome = RunOutcome::Unknown;
    bool programEnded = false;
    bool clusterEndedIt = false;
};
JobEnd endOf(const SlurmJobState& s, bool stopRequested)
{
    JobEnd e;
    e.programEnded = s.state == QLatin1String("COMPLETED") ||
                     (s.state == QLatin1String("FAILED") && s.reason == QLatin1String("NonZeroExitCode"));
    if (e.programEnded)
        e.outcome = s.signal == 0 ? RunOutcome::Exited : RunOutcome::Signalled;
    else if (s.state == QLatin1String("TIMEOUT"))
        e.outcome = RunOutcome::StoppedByLimit;
    else if (s.state == QLatin1String("CANCELLED") && stopRequested)
        e.outcome = RunOutcome::StoppedByUser;
    else {
        e.outcome = RunOutcome::RemoteFailed;
        e.clusterEndedIt = true;
    }
    return e;
}

// A job of an earlier session has ended, or is known no more: its record is written now.
void onEarlierEnded(const std::shared_ptr<SlurmRun>& run, const std::optional<SlurmJobState>& s)
{
    run->finished = true;
    forget(run);
    RunRecord record = run->record;
    record.end = skedo::now();
    QString how = QStringLiteral("unknown");
    if (s) {
        const JobEnd e = endOf(*s, false);
        record.outcome = e.outcome;
        record.exitCode = e.outcome == RunOutcome::Exited ? s->exitCode : 0;
        record.signal = e.outcome == RunOutcome::Signalled ? s->signal : 0;
        how = stateText(*s);
        noteOutputLeftOnCluster(*run, *s);
    } else {
        record.outcome = RunOutcome::Unknown;
    }
    recordEarlierRemoteRun(record);
    writeLog(QStringLiteral("- Task ") + QString::number(record.task) + QLatin1Char(' ') + record.program +
             QStringLiteral(" on ") + run->cluster + QStringLiteral(" ended while Skedo was not running: job ") +
             QString::number(run->job) + QLatin1Char(' ') + how + QLatin1Char('.'));
}

// The job has ended: the agent's "c" for a job that ran, its failure for one that never did.
void onEnded(const std::shared_ptr<SlurmRun>& run, const SlurmJobState& s)
{
    run->finished = true;
    forget(run);
    if (!run->started) {
        if (run->stopRequested || !rowWaitsFor(*run))
            return; // stopped before it ran: the stop closed its record
        if (!s.ranOnNode) {
            reportNotRun(run, QStringLiteral("job %1 ended %2 before it ran").arg(run->job).arg(stateText(s)));
            return;
        }
        onStarted(run); // it ran between two passes
    }
    const int row = rowHolding(*run);
    if (row == 0)
        return; // the task is gone
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    t.at(row, Field::status) = statustext::active;
    rt.remoteStartReply.clear();
    rt.startedAt.clear();
    rt.runNowRequested = false;
    rt.waitLogged = false;
    noteOutputLeftOnCluster(*run, s);
    const JobEnd e = endOf(s, run->stopRequested);
    const bool programEnded = e.programEnded;
    const bool clusterEndedIt = e.clusterEndedIt;
    // A stop has already closed the run's record; these close it otherwise.
    if (e.outcome == RunOutcome::Exited)
        recordRemoteExit(row, s.exitCode);
    else
        recordRemoteEnd(row, e.outcome);
    reportEvent(QStringLiteral("- Completed task ") + taskLabel(row) + QStringLiteral(" on ") + run->cluster +
                QStringLiteral("."));
    if (clusterEndedIt)
        reportEvent(QStringLiteral("- Slurm ended job ") + QString::number(run->job) + QStringLiteral(" of task ") +
                    taskLabel(row) + QStringLiteral(" on ") + run->cluster + QStringLiteral(": ") + stateText(s) +
                    QLatin1Char('.'));
    else if (programEnded && s.exitCode != 0 && !run->stopRequested)
        reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" ended with exit code ") +
                    QString::number(s.exitCode) + QStringLiteral(" on ") + run->cluster + QLatin1Char('.'));
    sendTaskEmails(t.rows[static_cast<size_t>(row)], EmailOccasion::RemoteCompletion);
    refreshTaskList();
}

// A job the cluster no longer knows, and of which no record says how it ended.
void onLost(const std::shared_ptr<SlurmRun>& run, const QString& why)
{
    if (run->earlier) {
        onEarlierEnded(run, std::nullopt);
        return;
    }
    run->finished = true;
    forget(run);
    const int row = run->started ? rowHolding(*run) : (rowWaitsFor(*run) ? run->row : 0);
    if (row == 0)
        return;
    TaskRuntime& rt = taskTable().state(row);
    rt.remoteStartReply.clear();
    endRemoteRunAsUnknown(row, why);
}

void take(const std::shared_ptr<SlurmRun>& run, const SlurmJobState& s)
{
    if (run->finished)
        return;
    if (run->earlier) {
        if (slurmStateHasEnded(s.state))
            onEarlierEnded(run, s);
        return;
    }
    if (slurmStateHasEnded(s.state)) {
        onEnded(run, s);
        return;
    }
    if (slurmStateIsPending(s.state)) {
        run->lastReason = s.reason;
        return;
    }
    if (!run->started)
        onStarted(run);
}

std::vector<std::shared_ptr<SlurmRun>> jobsOf(const QString& cluster, const QList<qint64>& jobs)
{
    std::vector<std::shared_ptr<SlurmRun>> found;
    for (const std::shared_ptr<SlurmRun>& run : transport().runs)
        if (!run->finished && key(run->cluster) == key(cluster) && jobs.contains(run->job))
            found.push_back(run);
    return found;
}

// The jobs squeue no longer knows: their record in the cluster's accounting.
void askAccounting(const QString& cluster, const QList<qint64>& jobs)
{
    transport().querying.insert(key(cluster));
    ++transport().queries;
    runCommand(cluster, QStringLiteral("sacct"), sacctArguments(jobs),
               [cluster, jobs](int code, bool normal, const QByteArray& out, const QByteArray& err) {
                   transport().querying.remove(key(cluster));
                   const bool answered = normal && code == 0;
                   const QHash<qint64, SlurmJobState> states =
                       answered ? parseSacct(out) : QHash<qint64, SlurmJobState>();
                   const QString why = answered
                                           ? QStringLiteral("the cluster %1 has no record of its job.").arg(cluster)
                                           : QStringLiteral("the cluster %1 no longer knows its job, and sacct "
                                                            "says: %2.")
                                                 .arg(cluster, lastErrorLine(err, QStringLiteral("no answer")));
                   for (const std::shared_ptr<SlurmRun>& run : jobsOf(cluster, jobs)) {
                       if (states.contains(run->job))
                           take(run, states.value(run->job));
                       else
                           onLost(run, why);
                   }
               });
}

void askQueue(const QString& cluster, const QList<qint64>& jobs)
{
    transport().querying.insert(key(cluster));
    ++transport().queries;
    runCommand(cluster, QStringLiteral("squeue"), squeueArguments(jobs),
               [cluster, jobs](int code, bool normal, const QByteArray& out, const QByteArray& err) {
                   Transport& t = transport();
                   t.querying.remove(key(cluster));
                   QHash<qint64, SlurmJobState> states;
                   if (normal && code == 0) {
                       states = parseSqueue(out);
                   } else if (!squeueKnowsNoneOf(err)) {
                       // The cluster does not answer now; its jobs go on, and the next pass asks again.
                       const QString reason = lastErrorLine(err, QStringLiteral("squeue ended with %1").arg(code));
                       t.failures.insert(key(cluster), reason);
                       if (!t.silent.contains(key(cluster))) {
                           t.silent.insert(key(cluster));
                           writeLog(QStringLiteral("- Slurm on ") + cluster + QStringLiteral(" does not answer: ") +
                                    reason);
                       }
                       return;
                   }
                   t.silent.remove(key(cluster));
                   QList<qint64> forgotten;
                   for (const std::shared_ptr<SlurmRun>& run : jobsOf(cluster, jobs)) {
                       if (states.contains(run->job))
                           take(run, states.value(run->job));
                       else
                           forgotten.append(run->job);
                   }
                   if (!forgotten.isEmpty())
                       askAccounting(cluster, forgotten);
               });
}

// One pass: a stop the row got while its job waited, a cancel not yet confirmed, and one squeue
// per cluster for all its jobs. The watch ends while no job is in flight.
void watchPass()
{
    Transport& t = transport();
    ++t.passes;
    QHash<QString, QList<qint64>> byCluster;
    QHash<QString, QString> names;
    bool submitting = false;
    const std::vector<std::shared_ptr<SlurmRun>> runs = t.runs;
    for (const std::shared_ptr<SlurmRun>& run : runs) {
        if (run->finished)
            continue;
        if (run->job <= 0) {
            submitting = true;
            continue;
        }
        if (!run->started && !run->stopRequested && !rowWaitsFor(*run)) {
            run->stopRequested = true;
            cancelJob(run);
        }
        if (run->cancelSent && !run->killSent && run->cancelConfirmBy.hasExpired()) {
            run->killSent = true;
            cancelJob(run, true);
        }
        byCluster[key(run->cluster)].append(run->job);
        names.insert(key(run->cluster), run->cluster);
    }
    if (byCluster.isEmpty() && !submitting) {
        watchTimer().stop();
        return;
    }
    for (auto it = byCluster.cbegin(); it != byCluster.cend(); ++it)
        if (!t.querying.contains(it.key()))
            askQueue(names.value(it.key()), it.value());
}

void ensureWatch()
{
    if (!watchTimer().isActive())
        watchTimer().start(slurmTimings().watchPeriodMs);
}

void onSubmitted(const std::shared_ptr<SlurmRun>& run, int code, bool normal, const QByteArray& out,
                 const QByteArray& err)
{
    const std::optional<qint64> job = normal && code == 0 ? parseSbatchJobId(out) : std::nullopt;
    if (!job) {
        run->finished = true;
        forget(run);
        reportNotRun(run, lastErrorLine(err, QStringLiteral("sbatch ended with %1").arg(code)));
        return;
    }
    run->job = *job;
    qCDebug(lcSlurm) << "task row" << run->row << "is job" << run->job << "on" << run->cluster;
    if (const std::optional<RunRecord> record = openRemoteRecord(run->row)) {
        run->record = *record;
        saveJob(*run);
    }
    if (run->stopRequested || !rowWaitsFor(*run)) {
        run->stopRequested = true;
        cancelJob(run);
    }
    ensureWatch();
}

} // namespace

SlurmTimings& slurmTimings()
{
    static SlurmTimings timings;
    return timings;
}

void runTaskOnSlurm(int row, const QString& cluster, const QString& commandLine)
{
    auto run = std::make_shared<SlurmRun>();
    run->row = row;
    run->cluster = cluster;
    run->runId = validRow(row) ? taskTable().state(row).runId : 0;
    const std::optional<SlurmCluster> entry = slurmCluster(cluster);
    const QStringList argv = QProcess::splitCommand(commandLine);
    if (!entry || argv.isEmpty() || !validRow(row)) {
        reportNotRun(run, QStringLiteral("nothing to run"));
        return;
    }
    run->sharedFolder = entry->sharedFolder;
    RunOutputFile output = recordRemoteOutput(row);
    closeRunOutputDescriptor(output);
    run->outputPath = output.path;
    const TaskRow& fields = taskTable().rows[static_cast<size_t>(row)];
    SlurmSubmission submission;
    submission.taskNumber = leadingInteger(fields[Field::number]);
    submission.outputPath = entry->sharedFolder ? output.path : QString();
    submission.limitMinutes = slurmLimitMinutes(fields[Field::stopAfter]);
    submission.niceness = slurmNiceness(fields[Field::priority]);
    submission.workingFolder = slurmWorkingFolder(argv.first());
    transport().runs.push_back(run);
    runCommand(
        cluster, QStringLiteral("sbatch"), sbatchArguments(*entry, submission),
        [run](int code, bool normal, const QByteArray& out, const QByteArray& err) {
            onSubmitted(run, code, normal, out, err);
        },
        slurmJobScript(argv));
    ensureWatch();
}

void resumeSlurmJobs()
{
    Transport& t = transport();
    for (const SavedJob& saved : savedJobs()) {
        const bool watched = std::any_of(t.runs.cbegin(), t.runs.cend(), [&](const std::shared_ptr<SlurmRun>& r) {
            return r->job == saved.job && key(r->cluster) == key(saved.cluster);
        });
        if (watched)
            continue;
        auto run = std::make_shared<SlurmRun>();
        run->earlier = true;
        run->started = true;
        run->cluster = saved.cluster;
        run->job = saved.job;
        run->record = saved.record;
        const std::optional<SlurmCluster> entry = slurmCluster(saved.cluster);
        run->sharedFolder = !entry || entry->sharedFolder;
        run->outputPath = outputPathOf(saved.record);
        t.runs.push_back(run);
    }
    if (slurmJobsInFlight() > 0)
        ensureWatch();
}

void stopTaskOnSlurm(int row, const QString& cluster)
{
    const std::shared_ptr<SlurmRun> run = runOf(row);
    if (!run || run->cluster != cluster) {
        qCDebug(lcSlurm) << "task row" << row << "has no job on" << cluster;
        return;
    }
    run->stopRequested = true;
    cancelJob(run);
}

void startSlurmCheck(const QString& cluster, const QString& program)
{
    Transport& t = transport();
    if (t.checkProcess)
        t.checkProcess->kill();
    const int generation = ++t.checkGeneration;
    const std::optional<SlurmCluster> entry = slurmCluster(cluster);
    if (!entry)
        return;
    // The answer of a check that was abandoned or replaced is dropped, as a late datagram is.
    auto current = [generation, cluster] {
        return transport().checkGeneration == generation && remoteState().validatingRemote &&
               remoteState().checkHost == cluster;
    };
    auto unreachable = [cluster](const QString& reason, int height) {
        transport().failures.insert(key(cluster), reason);
        emit hooks().remoteCheckUnreachable(height);
    };
    auto deadline = std::make_shared<QDeadlineTimer>(slurmTimings().checkLimitMs);
    // Each step is ended at the check's limit; an ended srun cancels its job.
    auto limit = [deadline](QProcess* p) {
        QPointer<QProcess> guarded = p;
        QTimer::singleShot(static_cast<int>(qMax<qint64>(1, deadline->remainingTime())), p, [guarded] {
            if (guarded && guarded->state() != QProcess::NotRunning)
                guarded->terminate();
        });
    };
    QProcess* sinfo = runCommand(
        cluster, QStringLiteral("sinfo"), {QStringLiteral("--noheader"), QStringLiteral("--format=%P")},
        [=](int code, bool normal, const QByteArray&, const QByteArray& err) {
            if (!current())
                return;
            if (!normal || code != 0) {
                unreachable(lastErrorLine(err, QStringLiteral("sinfo did not answer in time")), kUnreachableOnSend);
                return;
            }
            QStringList args{QStringLiteral("--quiet"), QStringLiteral("--job-name=skedo-check"),
                             QStringLiteral("--time=1")};
            if (!entry->partition.isEmpty())
                args.append(QStringLiteral("--partition=") + entry->partition);
            if (!entry->account.isEmpty())
                args.append(QStringLiteral("--account=") + entry->account);
            args << QStringLiteral("test") << QStringLiteral("-x") << program;
            QProcess* srun =
                runCommand(cluster, QStringLiteral("srun"), args,
                           [=](int srunCode, bool srunNormal, const QByteArray&, const QByteArray& srunErr) {
                               if (!current())
                                   return;
                               if (srunNormal && srunCode == 0)
                                   emit hooks().remoteCheckAnswer(QStringLiteral("-p"));
                               else if (srunNormal && srunCode == 1)
                                   emit hooks().remoteCheckAnswer(QStringLiteral("-f"));
                               else
                                   unreachable(lastErrorLine(srunErr, QStringLiteral("srun did not end in time")),
                                               kUnreachableOnReceive);
                           });
            transport().checkProcess = srun;
            limit(srun);
        });
    t.checkProcess = sinfo;
    limit(sinfo);
}

QString lastSlurmFailure(const QString& cluster)
{
    return transport().failures.value(key(cluster));
}

QString slurmUnreachableText(const QString& cluster)
{
    const QString reason = lastSlurmFailure(cluster);
    const QString text =
        reason.isEmpty()
            ? QCoreApplication::translate("SlurmTransport", "Unable to reach the Slurm cluster %1.").arg(cluster)
            : QCoreApplication::translate("SlurmTransport", "Unable to reach the Slurm cluster %1: %2.")
                  .arg(cluster, reason);
    return text + QStringLiteral("\r\n\r\n") +
           QCoreApplication::translate("SlurmTransport",
                                       "Skedo hands tasks to the cluster with its own commands (sbatch, squeue, "
                                       "scancel, srun, sinfo): this computer must be a login node of the cluster, "
                                       "with munge running and the cluster's slurm.conf, and your account must be "
                                       "allowed to submit jobs.");
}

int slurmJobsInFlight()
{
    int n = 0;
    for (const std::shared_ptr<SlurmRun>& run : transport().runs)
        if (!run->finished)
            ++n;
    return n;
}

int slurmQueueQueries()
{
    return transport().queries;
}

int slurmWatchPasses()
{
    return transport().passes;
}

int openSlurmProcesses()
{
    int n = 0;
    for (const QPointer<QProcess>& p : transport().processes)
        if (p && p->state() != QProcess::NotRunning)
            ++n;
    return n;
}

void resetSlurmTransport()
{
    watchTimer().stop();
    Transport& t = transport();
    for (const QPointer<QProcess>& p : t.processes) {
        if (!p)
            continue;
        p->disconnect();
        p->kill();
        p->waitForFinished(2000);
        delete p;
    }
    t = Transport{};
}

bool SlurmTransport::handles(const QString& machine) const
{
    return isSlurmCluster(machine);
}

void SlurmTransport::run(int row, const QString& machine, const QString& commandLine)
{
    runTaskOnSlurm(row, machine, commandLine);
}

void SlurmTransport::stop(int row, const QString& machine)
{
    stopTaskOnSlurm(row, machine);
}

void SlurmTransport::check(int, const QString& machine, const QString& program)
{
    startSlurmCheck(machine, program);
}

void SlurmTransport::askWhetherAlive(int row, const QString& machine)
{
    const std::shared_ptr<SlurmRun> run = runOf(row);
    if (!run) {
        // Nothing of this run is watched here (its submission was lost): it must not stay in progress.
        endRemoteRunAsUnknown(row, QStringLiteral("Skedo holds no job of it on ") + machine + QLatin1Char('.'));
        return;
    }
    if (run->started || run->waitLogged)
        return; // its end comes from the watch
    run->waitLogged = true;
    const QString why = run->lastReason.isEmpty() ? QString() : QStringLiteral(": ") + run->lastReason;
    reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" still waits in the queue of ") + machine +
                QStringLiteral(" (job ") +
                (run->job > 0 ? QString::number(run->job) : QStringLiteral("not yet given")) + why +
                QStringLiteral(")."));
}

QString SlurmTransport::unreachableText(const QString& machine) const
{
    return slurmUnreachableText(machine);
}

QString SlurmTransport::failureAdvice(const QString& machine) const
{
    return QStringLiteral("the Slurm cluster ") + machine +
           QStringLiteral(" accepts jobs from your account on this computer (Slurm's reason is on the next line of the "
                          "log).");
}

bool SlurmTransport::outputComesBack() const
{
    return true;
}

void SlurmTransport::resume()
{
    resumeSlurmJobs();
}

void SlurmTransport::reset()
{
    resetSlurmTransport();
}

} // namespace skedo
