// Ordered sending with timed repeats: resolving the host, opening the local port, the datagram.
#include "remote/RemoteOutbox.h"

#include "notify/ActivityLog.h"
#include "remote/RemoteProtocol.h"

#include <QLoggingCategory>

#include <cerrno>
#include <cstring>

Q_DECLARE_LOGGING_CATEGORY(lcRemote)

namespace skedo {
namespace {

bool isInvalidAddressError(int error)
{
    return error == EINVAL || error == EAFNOSUPPORT || error == EDESTADDRREQ || error == EFAULT;
}

bool reportsInvalidAddress(const OutgoingMessage& m)
{
    return m.kind == OutgoingMessage::Kind::Run || m.kind == OutgoingMessage::Kind::Check;
}

} // namespace

RemoteOutbox::RemoteOutbox()
{
    repeatTimer_.setSingleShot(true);
    connect(&repeatTimer_, &QTimer::timeout, this, &RemoteOutbox::repeatFront);
}

void RemoteOutbox::post(OutgoingMessage message)
{
    message.text = message.text.trimmed();
    queue_.push_back(std::move(message));
    pump();
}

RemoteOutbox::Step RemoteOutbox::attempt(OutgoingMessage& m)
{
    lastHost_ = m.host;
    if (m.address.isNull()) {
        m.address = resolveMachine(m.host);
        if (m.address.isNull())
            return reportsInvalidAddress(m) ? Step::Invalid : Step::Repeat; // a stop retries even a bad name
    }
    const UdpReach reach = m.address.isLoopback() ? UdpReach::Loopback : UdpReach::Everywhere;
    openError_ = client_.open(remoteLocalPort(), reach);
    if (openError_ != 0)
        return Step::PortFailed;
    if (openFailureReported_) {
        openFailureReported_ = false;
        qCDebug(lcRemote) << "UDP port" << client_.localPort() << "open again";
    }
    const int error = client_.send(m.text.toUtf8(), m.address, remoteAgentPort());
    if (error == 0)
        return Step::Done;
    if (isInvalidAddressError(error))
        return reportsInvalidAddress(m) ? Step::Invalid : Step::GiveUp;
    qCDebug(lcRemote) << "sending to" << m.host << "failed:" << std::strerror(error);
    return Step::Repeat;
}

void RemoteOutbox::pump()
{
    if (pumping_)
        return;
    pumping_ = true;
    while (!queue_.empty() && !repeatTimer_.isActive()) {
        OutgoingMessage& front = queue_.front();
        const Step step = attempt(front);
        if (step == Step::Repeat || step == Step::PortFailed) {
            if (front.repeats < remoteTimings().retries) {
                repeatTimer_.start(remoteTimings().sendRetryWaitMs);
                break;
            }
            if (step == Step::PortFailed) {
                // Said once until the port opens again; what waited behind it fails just the same,
                // and the next message tries the port anew.
                if (!openFailureReported_)
                    writeLog(QStringLiteral("- Unable to open UDP port %1 for remote tasks: %2.")
                                 .arg(remoteLocalPort())
                                 .arg(QString::fromLocal8Bit(std::strerror(openError_))));
                openFailureReported_ = true;
                queue_.clear();
                break;
            }
            qCDebug(lcRemote) << "gave up sending to" << front.host;
            queue_.pop_front();
            continue;
        }
        OutgoingMessage done = std::move(front);
        queue_.pop_front();
        if (step == Step::GiveUp)
            continue;
        // The handlers may open windows with event loops of their own, in which further messages are
        // posted: those are sent there, and this pass goes on with whatever is left afterwards.
        pumping_ = false;
        if (step == Step::Done)
            emit sent(done);
        else
            emit invalidAddress(done);
        if (pumping_)
            return;
        pumping_ = true;
    }
    pumping_ = false;
}

void RemoteOutbox::repeatFront()
{
    if (!queue_.empty())
        ++queue_.front().repeats;
    pump();
}

} // namespace skedo
