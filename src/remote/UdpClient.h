// udpClient: the scheduler's datagram socket, opened afresh for every message it sends.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace skedo {

// A dual-stack UDP socket bound to the local port. It is not connected, so that answers from
// every machine a message went to arrive; the kernel's extended error queue stands in for the
// "port unreachable" report of a connected socket.
class UdpClient final : public QObject {
    Q_OBJECT
public:
    UdpClient();
    ~UdpClient() override;

    bool isOpen() const { return fd_ >= 0; }
    void close();

    // The destination of the next message; false when the name does not resolve to a usable address.
    // Names under the reserved .invalid domain never resolve, without a query leaving the machine.
    bool setRemote(const QString& host, quint16 port);
    QString remoteHost() const { return remoteHost_; }
    QHostAddress remoteAddress() const { return remoteAddress_; }

    // Opens the socket on the local port; 0 or the errno of the failed step.
    int bind(quint16 localPort);
    // One datagram to the remote set last; 0 or the errno.
    int send(const QByteArray& datagram);

    // Reads every pending datagram and error report and hands each on (the receive event).
    void readPending();

signals:
    void datagramArrived(const QByteArray& datagram, const QHostAddress& sender);
    // A message to destination met a closed port there (ICMP port unreachable).
    void portUnreachable(const QHostAddress& destination);
    // Another error: a report about a message to destination, or (null destination) a failed read.
    void receiveFailed(int error, const QHostAddress& destination);

private:
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QString remoteHost_;
    QHostAddress remoteAddress_;
    quint16 remotePort_ = 0;
};

// Compares two addresses, an IPv4 address and its IPv6-mapped form being the same host.
bool sameHost(const QHostAddress& a, const QHostAddress& b);

} // namespace skedo
