// The agent: answers the scheduler's datagrams and runs, watches and stops its tasks.
#pragma once

#include "AgentOptions.h"
#include "AgentRequest.h"

#include "core/LogThrottle.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>
#include <sys/types.h>

class QTimer;

namespace ostrel {

class Agent final : public QObject {
    Q_OBJECT
public:
    explicit Agent(AgentOptions options);
    ~Agent() override;

    // Takes the sockets passed by the service manager, or binds the listen addresses; false
    // (after logging why) when it can do neither.
    bool start();
    // Stops taking requests, stops every run and ends the event loop when the last has ended.
    void shutDown();
    // Collects every ended run (on SIGCHLD) and answers "c" for each.
    void reapRuns();

    quint16 port() const;

private:
    struct Run {
        QString runKey;
        QString stopKey;
        QHostAddress sender;
        quint16 senderPort = 0;
        QUdpSocket* socket = nullptr; // the one the request came in on; the answers go out on it
        QTimer* killTimer = nullptr;
        QString program;
        pid_t pid = 0; // also the process group
    };

    QList<QHostAddress> addressesToBind() const;
    bool bindListenAddresses();
    void readRequests(QUdpSocket* socket);
    void handle(QUdpSocket* socket, const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);
    void startRun(QUdpSocket* socket, const AgentRequest& request, const QHostAddress& sender, quint16 senderPort);
    // Why the agent may not run the program at path; empty when it may.
    QString programRefusal(const QString& path) const;
    void answerLiveRuns(QUdpSocket* socket, const QHostAddress& sender, quint16 senderPort);
    void refuseRun(QUdpSocket* socket, const QString& from, const QString& request, const QString& reason,
                   const QHostAddress& sender, quint16 senderPort);
    void stopRun(const QString& stopKey, const QString& from);
    void terminate(Run& run);
    void runEnded(pid_t pid, int status);
    void answer(QUdpSocket* socket, const QString& text, const QHostAddress& to, quint16 port);
    void finishShutDownIfIdle();
    // A line that a flood could repeat: at most one per sender and kind a minute.
    void throttledLine(const QString& kind, const QHostAddress& sender, const QString& text);

    AgentOptions options_;
    QList<QUdpSocket*> sockets_;
    QHash<pid_t, Run> runs_;
    skedo::LogThrottle throttle_;
    bool shuttingDown_ = false;
    quint64 keyCounter_ = 0;
};

// A line on standard error, with the time in front.
void logLine(const QString& text);

} // namespace ostrel
