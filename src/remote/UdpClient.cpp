// The scheduler's UDP socket over POSIX calls, with the kernel's error queue for unreachable ports.
#include "remote/UdpClient.h"

#include <QList>
#include <QSocketNotifier>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/errqueue.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace skedo {
namespace {

sockaddr_in6 toSockaddr(const QHostAddress& address, quint16 port)
{
    sockaddr_in6 sa{};
    sa.sin6_family = AF_INET6;
    sa.sin6_port = htons(port);
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4) {
        const QHostAddress mapped(QStringLiteral("::ffff:") + QHostAddress(v4).toString());
        const Q_IPV6ADDR bytes = mapped.toIPv6Address();
        std::memcpy(&sa.sin6_addr, bytes.c, 16);
    } else {
        const Q_IPV6ADDR bytes = address.toIPv6Address();
        std::memcpy(&sa.sin6_addr, bytes.c, 16);
        sa.sin6_scope_id = address.scopeId().toUInt();
    }
    return sa;
}

// An IPv4-mapped IPv6 address as its IPv4 form; any other address as it is.
QHostAddress unmapped(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

QHostAddress fromSockaddr(const sockaddr_in6& sa)
{
    return unmapped(QHostAddress(reinterpret_cast<const sockaddr*>(&sa)));
}

} // namespace

bool sameHost(const QHostAddress& a, const QHostAddress& b)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertLocalHost);
}

UdpClient::UdpClient() = default;

UdpClient::~UdpClient()
{
    close();
}

void UdpClient::close()
{
    // The answer handlers re-open the socket from inside the notifier's own signal.
    if (notifier_) {
        notifier_->setEnabled(false);
        notifier_.release()->deleteLater();
    }
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool UdpClient::setRemote(const QString& host, quint16 port)
{
    remoteHost_ = host;
    remotePort_ = port;
    remoteAddress_.clear();
    const QString name = host.trimmed();
    if (name.isEmpty())
        return false;
    const QString lower = name.toLower();
    if (lower == QLatin1String("invalid") || lower.endsWith(QLatin1String(".invalid")) ||
        lower.endsWith(QLatin1String(".invalid.")))
        return false;

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        if (ai->ai_family == AF_INET || ai->ai_family == AF_INET6) {
            remoteAddress_ = QHostAddress(ai->ai_addr);
            break;
        }
    }
    ::freeaddrinfo(found);
    if (remoteAddress_.isNull())
        return false;
    remoteAddress_ = unmapped(remoteAddress_);
    // The unspecified address would reach this machine under another name; not a valid destination.
    return !(remoteAddress_ == QHostAddress::AnyIPv4 || remoteAddress_ == QHostAddress::AnyIPv6);
}

int UdpClient::bind(quint16 localPort)
{
    close();
    const int fd = ::socket(AF_INET6, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int off = 0;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &off, sizeof off);
    ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    sockaddr_in6 local{};
    local.sin6_family = AF_INET6;
    local.sin6_port = htons(localPort);
    local.sin6_addr = in6addr_any;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    fd_ = fd;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &UdpClient::readPending);
    return 0;
}

int UdpClient::send(const QByteArray& datagram)
{
    if (fd_ < 0)
        return EBADF;
    if (remoteAddress_.isNull())
        return EDESTADDRREQ;
    const sockaddr_in6 to = toSockaddr(remoteAddress_, remotePort_);
    const ssize_t sent = ::sendto(fd_, datagram.constData(), static_cast<size_t>(datagram.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&to), sizeof to);
    return sent < 0 ? errno : 0;
}

void UdpClient::readPending()
{
    if (fd_ < 0)
        return;
    struct Event {
        enum { Datagram, Unreachable, Failed } kind;
        QByteArray data;
        QHostAddress address;
        int error = 0;
    };
    QList<Event> events;

    // Reports of unreachable ports first: the error queue holds the original destination.
    for (;;) {
        char payload[64];
        char control[512];
        sockaddr_in6 destination{};
        iovec iov{payload, sizeof payload};
        msghdr msg{};
        msg.msg_name = &destination;
        msg.msg_namelen = sizeof destination;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        if (::recvmsg(fd_, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
            break;
        for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
            if (!((c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_RECVERR) ||
                  (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_RECVERR)))
                continue;
            sock_extended_err err{};
            std::memcpy(&err, CMSG_DATA(c), sizeof err);
            if (err.ee_errno == ECONNREFUSED)
                events.append({Event::Unreachable, {}, fromSockaddr(destination), 0});
            else
                events.append({Event::Failed, {}, fromSockaddr(destination), static_cast<int>(err.ee_errno)});
        }
    }

    // The largest UDP payload; an answer never needs more, a bigger one is cut by the kernel.
    static thread_local QByteArray buffer(65536, Qt::Uninitialized);
    for (;;) {
        sockaddr_in6 from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd_, buffer.data(), static_cast<size_t>(buffer.size()), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK)
                break;
            if (error == EINTR)
                continue;
            if (error == ECONNREFUSED) // already reported from the error queue above
                continue;
            events.append({Event::Failed, {}, {}, error});
            break;
        }
        events.append({Event::Datagram, QByteArray(buffer.constData(), n), fromSockaddr(from), 0});
    }

    // Handlers may wait and let events run, and may re-open the socket meanwhile; they get every
    // event read here all the same, since each was addressed to this endpoint.
    for (const Event& e : events) {
        switch (e.kind) {
        case Event::Datagram:
            emit datagramArrived(e.data, e.address);
            break;
        case Event::Unreachable:
            emit portUnreachable(e.address);
            break;
        case Event::Failed:
            emit receiveFailed(e.error, e.address);
            break;
        }
    }
}

} // namespace skedo
