// Remote tasks on SSH machines: started, watched and stopped through the system's ssh client, with the
// same states, lines and e-mails as a run through the agent, and output captured as a local run's.
#pragma once

#include "remote/RemoteTransport.h"

#include <QByteArray>
#include <QString>

namespace skedo {

// The waits of SSH runs and checks; tests shorten them.
struct SshTimings {
    int connectTimeoutSeconds = 10;     // a run's connection
    int checkConnectTimeoutSeconds = 5; // a check's, inside the windows' time limit
    int stopGraceMs = 3000;             // SIGTERM to SIGKILL, on the remote machine
};
SshTimings& sshTimings();

// Runs commandLine (split as a local run's) on the SSH machine for task row.
void runTaskOverSsh(int row, const QString& machine, const QString& commandLine);
// Ends the run of row on the machine: its remote process group, then the local ssh.
void stopTaskOverSsh(int row, const QString& machine);

// The check of a machine marked for SSH: it answers, and program exists there and may be run. The
// answer goes to the check hooks as the agent's would ("-p", "-f", or an unreachable machine).
void startSshCheck(const QString& machine, const QString& program);
// Why the last connection to machine failed, as ssh said it (empty when none failed).
QString lastSshFailure(const QString& machine);
// The text of the prompt for an SSH machine that cannot be reached during a check.
QString sshUnreachableText(const QString& machine);

// Runs and checks still open (local ssh clients not yet ended).
int openSshProcesses();
// Ends every open ssh client at once and forgets the runs; for tests and shutdown.
void resetSshTransport();

// The SSH machines' transport: a local ssh client per run and per check.
class SshTransport final : public RemoteTransport {
public:
    bool handles(const QString& machine) const override;
    void run(int row, const QString& machine, const QString& commandLine) override;
    void stop(int row, const QString& machine) override;
    void check(int taskNumber, const QString& machine, const QString& program) override;
    void askWhetherAlive(int row, const QString& machine) override;
    QString unreachableText(const QString& machine) const override;
    QString failureAdvice(const QString& machine) const override;
    bool outputComesBack() const override;
    void reset() override;
};

} // namespace skedo
