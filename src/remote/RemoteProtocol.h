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
};
RemoteTimings& remoteTimings();

// Fills the launcher's remote seam and the check hooks; called once when the program starts.
void installRemoteProtocol();

void executeRemoteTask(int taskNumber, const QString& host, const QString& message);
void stopRemoteTask(int taskNumber, const QString& host);
void startRemoteCheck(int taskNumber, const QString& host);

// The handling of one datagram from sender (the part after the socket read).
void handleRemoteDatagram(const QByteArray& datagram, const QHostAddress& sender);

// The host of the message sent last, which the unreachable-machine prompt names.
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
