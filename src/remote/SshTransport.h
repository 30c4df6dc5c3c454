// Remote tasks on SSH machines: started, watched and stopped through the system's ssh client, with the
// same states, lines and e-mails as a run through the agent, and output captured as a local run's.
#pragma once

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

// Puts the SSH transport in front of the agent's on the launcher's remote seam: SSH machines go to
// ssh, every other machine to the agent as before. Called by installRemoteProtocol.
void installSshTransport();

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

} // namespace skedo
