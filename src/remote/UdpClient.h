// udpClient: the scheduler's datagram endpoint on the local port, open from the first message on.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace skedo {

// Which senders can reach the local port: this machine only, or every machine.
enum class UdpReach { Loopback, Everywhere };

// The local port's sockets: one dual-stack socket on every address, or one on each loopback
// address while no message goes beyond this machine. They are not connected, so that answers from
// every machine a message went to arrive; the kernel's extended error queue stands in for the
// "port unreachable" report of a connected socket. Each socket is read by its notifier whenever a
// datagram arrives; none is closed while the program runs, so nothing queued on it is lost.
class UdpClient final : public QObject {
    Q_OBJECT
public:
    UdpClient();
    ~UdpClient() override;

    bool isOpen() const { return !endpoints_.isEmpty(); }
    UdpReach reach() const { return reach_; }
    quint16 localPort() const { return localPort_; }

    // Opens the local port for at least that reach; 0 or the errno of the failed step. Already open
    // so, it changes nothing. Widening to every machine reads what is queued before the loopback
    // sockets make way, so that no answer is lost; it happens once in a program's run.
    int open(quint16 localPort, UdpReach reach);
    void close();

    // One datagram to the address and port; 0 or the errno.
    int send(const QByteArray& datagram, const QHostAddress& to, quint16 port);

    // Reads every pending datagram and error report of every socket and hands each on (the receive event).
    void readPending();

signals:
    void datagramArrived(const QByteArray& datagram, const QHostAddress& sender);
    // A message to destination met a closed port there (ICMP port unreachable).
    void portUnreachable(const QHostAddress& destination);
    // Another error: a report about a message to destination, or (null destination) a failed read.
    void receiveFailed(int error, const QHostAddress& destination);

private:
    struct Endpoint {
        int fd = -1;
        int family = 0; // AF_INET or AF_INET6
        bool dualStack = false;
        std::unique_ptr<QSocketNotifier> notifier;
    };
    int bindEndpoint(int family, bool dualStack, const QHostAddress& local);
    void readEndpoint(int fd);
    const Endpoint* endpointFor(const QHostAddress& to) const;

    QList<std::shared_ptr<Endpoint>> endpoints_;
    UdpReach reach_ = UdpReach::Loopback;
    quint16 localPort_ = 0;
};

// The address a machine name (or address text) stands for; null when it does not resolve to a
// usable destination. Names under the reserved .invalid domain never resolve, without a query
// leaving the machine.
QHostAddress resolveMachine(const QString& host);

// Compares two addresses, an IPv4 address and its IPv6-mapped form being the same host.
bool sameHost(const QHostAddress& a, const QHostAddress& b);

} // namespace skedo
