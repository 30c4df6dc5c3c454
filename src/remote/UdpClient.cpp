// The scheduler's UDP sockets over POSIX calls, with the kernel's error queue for unreachable ports.
#include "remote/UdpClient.h"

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

// Room for a burst of answers from many machines at once, read in one pass of the notifier.
constexpr int kReceiveBufferBytes = 1 << 20;

// An IPv4-mapped IPv6 address as its IPv4 form; any other address as it is.
QHostAddress unmapped(const QHostAddress& address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4) : address;
}

QHostAddress fromSockaddr(const sockaddr_storage& sa)
{
    return unmapped(QHostAddress(reinterpret_cast<const sockaddr*>(&sa)));
}

// The socket address of to for a socket of that family (a dual-stack socket takes IPv4 mapped).
socklen_t toSockaddr(const QHostAddress& to, quint16 port, int family, sockaddr_storage& out)
{
    out = {};
    bool isV4 = false;
    const quint32 v4 = to.toIPv4Address(&isV4);
    if (family == AF_INET) {
        auto* sa = reinterpret_cast<sockaddr_in*>(&out);
        sa->sin_family = AF_INET;
        sa->sin_port = htons(port);
        sa->sin_addr.s_addr = htonl(v4);
        return sizeof(sockaddr_in);
    }
    auto* sa = reinterpret_cast<sockaddr_in6*>(&out);
    sa->sin6_family = AF_INET6;
    sa->sin6_port = htons(port);
    const QHostAddress v6 = isV4 ? QHostAddress(QStringLiteral("::ffff:") + QHostAddress(v4).toString()) : to;
    const Q_IPV6ADDR bytes = v6.toIPv6Address();
    std::memcpy(&sa->sin6_addr, bytes.c, 16);
    if (!isV4)
        sa->sin6_scope_id = to.scopeId().toUInt();
    return sizeof(sockaddr_in6);
}

bool isIPv4(const QHostAddress& a)
{
    bool isV4 = false;
    a.toIPv4Address(&isV4);
    return isV4;
}

} // namespace

bool sameHost(const QHostAddress& a, const QHostAddress& b)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertLocalHost);
}

QHostAddress resolveMachine(const QString& host)
{
    const QString name = host.trimmed();
    if (name.isEmpty())
        return {};
    const QString lower = name.toLower();
    if (lower == QLatin1String("invalid") || lower.endsWith(QLatin1String(".invalid")) ||
        lower.endsWith(QLatin1String(".invalid.")))
        return {};
    QHostAddress found;
    if (!found.setAddress(name)) {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* list = nullptr;
        if (::getaddrinfo(name.toUtf8().constData(), nullptr, &hints, &list) != 0 || !list)
            return {};
        for (addrinfo* ai = list; ai; ai = ai->ai_next) {
            if (ai->ai_family == AF_INET || ai->ai_family == AF_INET6) {
                found = QHostAddress(ai->ai_addr);
                break;
            }
        }
        ::freeaddrinfo(list);
    }
    found = unmapped(found);
    // The unspecified address would reach this machine under another name; not a valid destination.
    if (found.isNull() || found == QHostAddress::AnyIPv4 || found == QHostAddress::AnyIPv6)
        return {};
    return found;
}

UdpClient::UdpClient() = default;

UdpClient::~UdpClient()
{
    close();
}

void UdpClient::close()
{
    for (const std::shared_ptr<Endpoint>& e : std::as_const(endpoints_)) {
        // A handler may close the sockets from inside the notifier's own signal.
        if (e->notifier) {
            e->notifier->setEnabled(false);
            e->notifier.release()->deleteLater();
        }
        ::close(e->fd);
    }
    endpoints_.clear();
    localPort_ = 0;
}

int UdpClient::bindEndpoint(int family, bool dualStack, const QHostAddress& local)
{
    const int fd = ::socket(family, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return errno;
    const int on = 1;
    const int bufferBytes = kReceiveBufferBytes;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &bufferBytes, sizeof bufferBytes);
    if (family == AF_INET6) {
        const int v6only = dualStack ? 0 : 1;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only);
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_RECVERR, &on, sizeof on);
    }
    ::setsockopt(fd, IPPROTO_IP, IP_RECVERR, &on, sizeof on);
    sockaddr_storage sa{};
    const socklen_t length = toSockaddr(local, localPort_, family, sa);
    if (family == AF_INET6 && dualStack)
        reinterpret_cast<sockaddr_in6*>(&sa)->sin6_addr = in6addr_any;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&sa), length) != 0) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    auto e = std::make_shared<Endpoint>();
    e->fd = fd;
    e->family = family;
    e->dualStack = dualStack;
    e->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(e->notifier.get(), &QSocketNotifier::activated, this, &UdpClient::readPending);
    endpoints_.append(e);
    return 0;
}

int UdpClient::open(quint16 localPort, UdpReach reach)
{
    if (isOpen() && localPort_ == localPort && (reach_ == UdpReach::Everywhere || reach == UdpReach::Loopback))
        return 0;
    if (isOpen())
        readPending(); // what the old sockets hold is handed on before they make way
    close();
    localPort_ = localPort;
    reach_ = reach;
    int error = 0;
    if (reach == UdpReach::Everywhere) {
        error = bindEndpoint(AF_INET6, true, QHostAddress::AnyIPv6);
    } else {
        error = bindEndpoint(AF_INET, false, QHostAddress(QHostAddress::LocalHost));
        if (error == 0) {
            // A machine without IPv6 loopback still serves the IPv4 one.
            const int v6 = bindEndpoint(AF_INET6, false, QHostAddress(QHostAddress::LocalHostIPv6));
            if (v6 != 0 && v6 != EADDRNOTAVAIL && v6 != EAFNOSUPPORT)
                error = v6;
        }
    }
    if (error != 0)
        close();
    return error;
}

const UdpClient::Endpoint* UdpClient::endpointFor(const QHostAddress& to) const
{
    const bool v4 = isIPv4(to);
    for (const std::shared_ptr<Endpoint>& e : endpoints_) {
        if (e->dualStack || (v4 ? e->family == AF_INET : e->family == AF_INET6))
            return e.get();
    }
    return nullptr;
}

int UdpClient::send(const QByteArray& datagram, const QHostAddress& to, quint16 port)
{
    if (!isOpen())
        return EBADF;
    if (to.isNull())
        return EDESTADDRREQ;
    const Endpoint* e = endpointFor(to);
    if (!e)
        return EAFNOSUPPORT;
    sockaddr_storage sa{};
    const socklen_t length = toSockaddr(to, port, e->family, sa);
    const ssize_t sent = ::sendto(e->fd, datagram.constData(), static_cast<size_t>(datagram.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr*>(&sa), length);
    return sent < 0 ? errno : 0;
}

namespace {

struct Event {
    enum { Datagram, Unreachable, Failed } kind;
    QByteArray data;
    QHostAddress address;
    int error = 0;
};

void readErrorQueue(int fd, QList<Event>& events)
{
    // Reports of unreachable ports: the error queue holds the original destination.
    for (;;) {
        char payload[64];
        char control[512];
        sockaddr_storage destination{};
        iovec iov{payload, sizeof payload};
        msghdr msg{};
        msg.msg_name = &destination;
        msg.msg_namelen = sizeof destination;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        msg.msg_control = control;
        msg.msg_controllen = sizeof control;
        if (::recvmsg(fd, &msg, MSG_ERRQUEUE | MSG_DONTWAIT) < 0)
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
}

void readDatagrams(int fd, QList<Event>& events)
{
    // The largest UDP payload; an answer never needs more, a bigger one is cut by the kernel.
    static thread_local QByteArray buffer(65536, Qt::Uninitialized);
    for (;;) {
        sockaddr_storage from{};
        socklen_t fromLength = sizeof from;
        const ssize_t n = ::recvfrom(fd, buffer.data(), static_cast<size_t>(buffer.size()), MSG_DONTWAIT,
                                     reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            const int error = errno;
            if (error == EAGAIN || error == EWOULDBLOCK)
                break;
            if (error == EINTR)
                continue;
            if (error == ECONNREFUSED) // already reported from the error queue
                continue;
            events.append({Event::Failed, {}, {}, error});
            break;
        }
        events.append({Event::Datagram, QByteArray(buffer.constData(), n), fromSockaddr(from), 0});
    }
}

} // namespace

void UdpClient::readPending()
{
    QList<Event> events;
    for (const std::shared_ptr<Endpoint>& e : std::as_const(endpoints_)) {
        readErrorQueue(e->fd, events);
        readDatagrams(e->fd, events);
    }
    // Handlers may send and so widen the sockets meanwhile; they get every event read here all
    // the same, since each was addressed to this endpoint.
    for (const Event& e : std::as_const(events)) {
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
