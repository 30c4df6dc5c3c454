// The agent's messages on their way out: in the order given, each with its retries on a timer.
#pragma once

#include "remote/UdpClient.h"

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>

namespace skedo {

struct OutgoingMessage {
    enum class Kind {
        Run,      // a task's command line
        Stop,     // "-t" and a stop key
        Check,    // "connectTest" or "-v" and a path
        Liveness, // the question which runs are still alive
    };
    Kind kind = Kind::Run;
    int task = 0;
    QString host;
    QString text;
    QHostAddress address; // host resolved; null until then
    int repeats = 0;      // repetitions of the failing step so far
};

// Sends each message through the one socket, opened at the first. A failed step is repeated after
// the send wait, up to the retry count, while the messages behind it wait their turn; a message
// that still fails is given up. No step waits inside an event loop: the repeats are a timer.
class RemoteOutbox final : public QObject {
    Q_OBJECT
public:
    RemoteOutbox();

    void post(OutgoingMessage message);
    UdpClient& client() { return client_; }
    // The host of the message sent (or tried) last.
    QString lastHost() const { return lastHost_; }
    int queued() const { return static_cast<int>(queue_.size()); }

signals:
    // Sent: the datagram is on its way to message.address.
    void sent(const OutgoingMessage& message);
    // A run or check message whose host is no valid destination.
    void invalidAddress(const OutgoingMessage& message);

private:
    enum class Step { Done, Repeat, GiveUp, Invalid, PortFailed };
    Step attempt(OutgoingMessage& m);
    void pump();
    void repeatFront();

    UdpClient client_;
    std::deque<OutgoingMessage> queue_;
    QTimer repeatTimer_;
    QString lastHost_;
    bool pumping_ = false;
    bool openFailureReported_ = false;
    int openError_ = 0;
};

} // namespace skedo
