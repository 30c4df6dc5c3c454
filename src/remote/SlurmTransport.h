// Remote tasks on Slurm clusters: each run is a batch job submitted, watched and cancelled with the
// cluster's own commands, with the same states, lines, e-mails and run records as a run through the
// agent.
#pragma once

#include "remote/RemoteTransport.h"

#include <QString>

namespace skedo {

// The waits of cluster runs and checks; tests shorten them.
struct SlurmTimings {
    int watchPeriodMs = 15000;   // one squeue per cluster with jobs in flight, this often
    int checkLimitMs = 10000;    // a check's sinfo and srun together, inside the windows' own limit
    int cancelConfirmMs = 30000; // a cancelled job still there after this is cancelled with SIGKILL
};
SlurmTimings& slurmTimings();

// Submits commandLine (split as a local run's) as a batch job of the cluster for task row.
void runTaskOnSlurm(int row, const QString& cluster, const QString& commandLine);
// Watches again the jobs an earlier session left in flight, and writes each one's record once
// the cluster reports its end (the start of the program calls it).
void resumeSlurmJobs();
// Cancels the job of row's run; the run ends once the cluster reports the job gone.
void stopTaskOnSlurm(int row, const QString& cluster);
// The check of a cluster: sinfo answers, and program may be run there (one srun of test -x). The
// answer goes to the check hooks as the agent's would ("-p", "-f", or an unreachable machine).
void startSlurmCheck(const QString& cluster, const QString& program);
// Why the last command for the cluster failed, as it said it (empty when none failed).
QString lastSlurmFailure(const QString& cluster);
QString slurmUnreachableText(const QString& cluster);

// Jobs submitted and not yet seen to end.
int slurmJobsInFlight();
// How many squeue and sacct calls the watch has made since the last reset.
int slurmQueueQueries();
// How many passes the watch has made since the last reset.
int slurmWatchPasses();
// Client commands still running (submissions, queries, cancels, checks).
int openSlurmProcesses();
// Ends every open client command at once and forgets the runs; for tests and shutdown.
void resetSlurmTransport();

// The Slurm clusters' transport.
class SlurmTransport final : public RemoteTransport {
public:
    bool handles(const QString& machine) const override;
    void run(int row, const QString& machine, const QString& commandLine) override;
    void stop(int row, const QString& machine) override;
    void check(int taskNumber, const QString& machine, const QString& program) override;
    void askWhetherAlive(int row, const QString& machine) override;
    QString unreachableText(const QString& machine) const override;
    QString failureAdvice(const QString& machine) const override;
    bool outputComesBack() const override;
    void resume() override;
    void reset() override;
};

} // namespace skedo
