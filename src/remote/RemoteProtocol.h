// The UDP dialogue with the Ostrel agent: run, stop and check messages, and their answers.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>

namespace skedo {

inline constexpr quint16 kDefaultLocalPort = 1003;
inline constexpr quint16 kDefaultAgentPort = 1002;

// The compact heights of the unreachable-machine prompt: failure met while sending / receiving.
inline constexpr int kUnreachableOnSend = 2100;
inline constexpr int kUnreachableOnReceive = 2150;

struct RemoteState {
    bool validatingRemote = false; // a check runs; every accepted datagram is a check answer
    QString checkHost;             // where the current (or last) check's "connectTest" went
    int currentRemoteTask = 0;     // the task whose run message was sent last
};
RemoteState& remoteState();

// The waits of the retries; tests shorten them.
struct RemoteTimings {
    int sendRetryWaitMs = 1000;
    int receiveRetryWaitMs = 4000;
    int retries = 3;
    // A run message unanswered this long is given up: a late "s" would more likely belong to a later run.
    int pendingRunLifetimeMs = 60'000;
    // A run waiting for its "c" is asked after at its task's next start, and every so often.
    int livenessPeriodMs = 180'000;
    // How long an answer to that question is waited for, and how often it is asked before the
    // machine counts as no longer knowing the run.
    int livenessAnswerMs = 3000;
    int livenessAttempts = 2;
};
RemoteTimings& remoteTimings();

// The local port and the agent's port, from the settings.
quint16 remoteLocalPort();
quint16 remoteAgentPort();

// Fills the launcher's remote seam and the check hooks; called once when the program starts.
void installRemoteProtocol();

void executeRemoteTask(int taskNumber, const QString& host, const QString& message);
void stopRemoteTask(int taskNumber, const QString& host);

// At the next start of row's task while its remote run is still in progress: a run waiting for its
// "c" has its machine asked whether the run is still alive; a run whose message got no start
// answer in its time ends as unknown. Runs on machines that are not the agent's are left alone.
void askWhetherRemoteRunAlive(int row);
// Whether row's run message went out and still waits for its "s" or "e".
bool remoteRunAwaitsStart(int row);

// The handling of one datagram from sender (the part after the socket read).
void handleRemoteDatagram(const QByteArray& datagram, const QHostAddress& sender);

// The host of the message sent (or tried) last, which the unreachable-machine prompt names.
QString udpClientRemoteHost();
// Whether udpClient is open (it is not before the first message).
bool udpClientOpen();
// The datagrams dropped because they came from a host no message of theirs went to.
int droppedDatagramCount();

// The failure line of a remote task that did not run; the agent's reason, when it gave one, at its
// end (cut short, control characters dropped, so that no answer can forge a line of its own).
QString remoteFailureLine(int row, const QString& agentReason = {});

// Closes udpClient and forgets every answer address and the state; for tests and shutdown.
void resetRemoteProtocol();

} // namespace skedo
