// The agent: answers the scheduler's datagrams and runs, watches and stops its tasks.
#pragma once

#include "AgentOptions.h"
#include "AgentRequest.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

class QProcess;
class QTimer;

namespace ostrel {

class Agent final : public QObject {
    Q_OBJECT
public:
    explicit Agent(AgentOptions options);
    ~Agent() override;

    // Binds the port; false (after logging why) when it cannot.
    bool start();
    // Stops taking requests, stops every run and ends the event loop when the last has ended.
    void shutDown();

    quint16 port() const { return socket_.localPort(); }

private:
    struct Run {
        QString runKey;
        QString stopKey;
        QHostAddress sender;
        quint16 senderPort = 0;
        QProcess* process = nullptr;
        QTimer* killTimer = nullptr;
        QString program;
        qint64 pid = 0; // also the process group
    };

    void readRequests();
    void handle(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort);
    void startRun(const AgentRequest& request, const QHostAddress& sender, quint16 senderPort);
    void stopRun(const QString& stopKey, const QString& from);
    void terminate(Run& run);
    void runEnded(QProcess* process);
    void answer(const QString& text, const QHostAddress& to, quint16 port);
    void finishShutDownIfIdle();

    AgentOptions options_;
    QUdpSocket socket_;
    QHash<QProcess*, Run> runs_;
    bool shuttingDown_ = false;
};

// A line on standard error, with the time in front.
void logLine(const QString& text);

} // namespace ostrel
