// Serving requests: connection test, path check, run, stop; each outcome logged and answered.
#include "Agent.h"

#include "RunSpawn.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ostrel {
namespace {

const QString kSeparator = QStringLiteral("-!-");
// The service manager's sockets start at this descriptor (sd_listen_fds).
constexpr int kFirstActivatedFd = 3;

// 16 hex digits from the system's random source: a fixed width, so one key never contains another.
QString randomKey()
{
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

QString describe(const QHostAddress& address, quint16 port)
{
    return unmapped(address).toString() + QLatin1Char(':') + QString::number(port);
}

// The run's process group (its leader's pid); while the leader is not reaped, also the leader
// itself should the group be gone.
void signalGroup(pid_t pid, int signal, bool leaderAlive)
{
    if (pid <= 0)
        return;
    if (::kill(-pid, signal) != 0 && errno == ESRCH && leaderAlive)
        ::kill(pid, signal);
}

QString reasonOf(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

void logLine(const QString& text)
{
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    std::fprintf(stderr, "%s ostrel: %s\n", qPrintable(stamp), qPrintable(text));
    std::fflush(stderr);
}

Agent::Agent(AgentOptions options) : options_(std::move(options)) {}

Agent::~Agent()
{
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        signalGroup(it->pid, SIGKILL, true);
        ::waitpid(it->pid, nullptr, 0);
    }
}

quint16 Agent::port() const
{
    return sockets_.isEmpty() ? 0 : sockets_.first()->localPort();
}

bool Agent::start()
{
    // The variables are meant for this process only; a run must not take them as its own.
    const QByteArray listenPid = qgetenv("LISTEN_PID");
    const QByteArray listenFds = qgetenv("LISTEN_FDS");
    qunsetenv("LISTEN_PID");
    qunsetenv("LISTEN_FDS");
    qunsetenv("LISTEN_FDNAMES");
    bool activated = false;
    if (!listenPid.isEmpty() && listenPid.toLongLong() == ::getpid()) {
        activated = true;
        const int count = listenFds.toInt();
        for (int fd = kFirstActivatedFd; fd < kFirstActivatedFd + count; ++fd) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            int type = 0;
            socklen_t length = sizeof type;
            if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_DGRAM) {
                logLine(
                    QStringLiteral("descriptor %1 from the service manager is no datagram socket; not used").arg(fd));
                continue;
            }
            auto* socket = new QUdpSocket(this);
            if (!socket->setSocketDescriptor(fd, QAbstractSocket::BoundState)) {
                logLine(QStringLiteral("cannot use descriptor %1 from the service manager: %2")
                            .arg(fd)
                            .arg(socket->errorString()));
                delete socket;
                continue;
            }
            sockets_.append(socket);
        }
        if (sockets_.isEmpty()) {
            logLine(QStringLiteral("socket activation passed no usable UDP socket"));
            return false;
        }
    } else if (!bindListenAddresses()) {
        return false;
    }

    QStringList addresses;
    for (QUdpSocket* socket : std::as_const(sockets_)) {
        const QHostAddress local = socket->localAddress();
        const bool every =
            local == QHostAddress::Any || local == QHostAddress::AnyIPv6 || local == QHostAddress::AnyIPv4;
        addresses.append(every ? QStringLiteral("every address") : local.toString());
        connect(socket, &QUdpSocket::readyRead, this, [this, socket] { readRequests(socket); });
    }
    QStringList allowed;
    for (const Subnet& s : options_.allowed)
        allowed.append(s.first.toString() + QLatin1Char('/') + QString::number(s.second));
    logLine(QStringLiteral("listening on UDP port %1 at %2%3; serving %4; at most %5 runs at once; %6")
                .arg(port())
                .arg(addresses.join(QStringLiteral(", ")),
                     activated ? QStringLiteral(" (socket from the service manager)") : QString(),
                     allowed.join(QStringLiteral(", ")))
                .arg(options_.maxRuns)
                .arg(options_.programPatterns.isEmpty()
                         ? QStringLiteral("no program (AllowProgram is not set)")
                         : QStringLiteral("programs ") + options_.programPatterns.join(QStringLiteral(", "))));
    if (!options_.configFile.isEmpty())
        logLine(QStringLiteral("settings read from %1").arg(options_.configFile));
    return true;
}

// The listen addresses; for a loopback-only agent also the loopback addresses this machine's own
// name has (Debian gives it 127.0.1.1), so that a task sent to this machine by name arrives.
QList<QHostAddress> Agent::addressesToBind() const
{
    QList<QHostAddress> addresses = listenAddresses(options_);
    if (!options_.listen.isEmpty() || !addresses.contains(QHostAddress(QHostAddress::LocalHost)))
        return addresses;
    for (const QHostAddress& own : QHostInfo::fromName(QHostInfo::localHostName()).addresses()) {
        const QHostAddress plain = unmapped(own);
        if (plain.isLoopback() && !addresses.contains(plain))
            addresses.append(plain);
    }
    return addresses;
}

bool Agent::bindListenAddresses()
{
    const QList<QHostAddress> addresses = addressesToBind();
    // With port 0 the first socket picks the port and the others take the same; should one of
    // them find it taken, the whole set is tried again on another.
    for (int attempt = 0; attempt < 20; ++attempt) {
        qDeleteAll(sockets_);
        sockets_.clear();
        quint16 port = options_.port;
        QString failure;
        QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError;
        for (const QHostAddress& address : addresses) {
            auto* socket = new QUdpSocket(this);
            if (!socket->bind(address, port)) {
                failure = address.toString() + QStringLiteral(": ") + socket->errorString();
                error = socket->error();
                delete socket;
                break;
            }
            port = socket->localPort();
            sockets_.append(socket);
        }
        if (failure.isEmpty())
            return true;
        if (options_.port != 0 || error != QAbstractSocket::AddressInUseError) {
            logLine(QStringLiteral("cannot listen on UDP port %1 at %2").arg(options_.port).arg(failure));
            qDeleteAll(sockets_);
            sockets_.clear();
            return false;
        }
    }
    logLine(QStringLiteral("cannot find a UDP port free on every listen address"));
    return false;
}

void Agent::readRequests(QUdpSocket* socket)
{
    while (socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket->receiveDatagram();
        if (!datagram.isValid())
            break;
        handle(socket, datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
    }
}

void Agent::throttledLine(const QString& kind, const QHostAddress& sender, const QString& text)
{
    if (const std::optional<int> held = throttle_.admit(kind + QLatin1Char(' ') + unmapped(sender).toString()))
        logLine(text + skedo::LogThrottle::heldBackNote(*held));
}

void Agent::handle(QUdpSocket* socket, const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort)
{
    const QString from = describe(sender, senderPort);
    if (!isAllowed(options_.allowed, sender)) {
        throttledLine(QStringLiteral("refused"), sender,
                      QStringLiteral("%1: refused, not on the allow-list (%2 bytes)").arg(from).arg(datagram.size()));
        return;
    }
    if (shuttingDown_) {
        throttledLine(QStringLiteral("late"), sender, QStringLiteral("%1: ignored while shutting down").arg(from));
        return;
    }
    const AgentRequest request = parseAgentRequest(datagram);
    switch (request.kind) {
    case AgentRequest::Kind::Ignored:
        throttledLine(QStringLiteral("ignored"), sender,
                      QStringLiteral("%1: \"%2\" ignored").arg(from, logForm(request.text)));
        return;
    case AgentRequest::Kind::ConnectTest:
        logLine(QStringLiteral("%1: connectTest -> connectTestPass").arg(from));
        answer(socket, QStringLiteral("connectTestPass"), sender, senderPort);
        return;
    case AgentRequest::Kind::LiveRuns:
        answerLiveRuns(socket, sender, senderPort);
        return;
    case AgentRequest::Kind::Verify: {
        const QString path = request.path.isEmpty() ? QString() : resolveProgram(request.path);
        // A program this agent may not run is reported missing, so that nothing else can be probed.
        const QString refusal = programRefusal(path);
        const bool found = !path.isEmpty() && refusal.isEmpty() && QFileInfo::exists(path);
        logLine(QStringLiteral("%1: check \"%2\" -> %3%4")
                    .arg(from, logForm(request.path), found ? QStringLiteral("-p") : QStringLiteral("-f"),
                         refusal.isEmpty() ? QString() : QStringLiteral(" (") + refusal + QLatin1Char(')')));
        answer(socket, found ? QStringLiteral("-p") : QStringLiteral("-f"), sender, senderPort);
        return;
    }
    case AgentRequest::Kind::Stop:
        stopRun(request.stopKey, from);
        return;
    case AgentRequest::Kind::Unrunnable:
        refuseRun(socket, from, request.text, QStringLiteral("no program named"), sender, senderPort);
        return;
    case AgentRequest::Kind::Run:
        startRun(socket, request, sender, senderPort);
        return;
    }
}

QString Agent::programRefusal(const QString& path) const
{
    // Every local account can send to a loopback agent; until its owner names what may run, nothing does.
    if (options_.programPatterns.isEmpty())
        return QStringLiteral("no program may run: AllowProgram is not set");
    if (!programAllowed(options_.programPatterns, path))
        return QStringLiteral("not on the program allow-list");
    return {};
}

void Agent::answerLiveRuns(QUdpSocket* socket, const QHostAddress& sender, quint16 senderPort)
{
    // Only the asker's own runs: another scheduler's keys are none of its business.
    QString text = QStringLiteral("liveRuns");
    int count = 0;
    for (auto it = runs_.cbegin(); it != runs_.cend(); ++it) {
        if (unmapped(it->sender) != unmapped(sender))
            continue;
        text += kSeparator + it->runKey + kSeparator + it->stopKey;
        ++count;
    }
    throttledLine(QStringLiteral("live runs"), sender,
                  QStringLiteral("%1: live runs -> %2").arg(describe(sender, senderPort)).arg(count));
    answer(socket, text, sender, senderPort);
}

void Agent::refuseRun(QUdpSocket* socket, const QString& from, const QString& request, const QString& reason,
                      const QHostAddress& sender, quint16 senderPort)
{
    throttledLine(QStringLiteral("refused run"), sender,
                  QStringLiteral("%1: run \"%2\" -> e (%3)").arg(from, logForm(request), reason));
    // Fields after the third are the reason; the scheduler reads only the event code.
    answer(socket, QStringLiteral("x-!-x-!-e-!-") + reason, sender, senderPort);
}

void Agent::startRun(QUdpSocket* socket, const AgentRequest& request, const QHostAddress& sender, quint16 senderPort)
{
    const QString from = describe(sender, senderPort);
    if (runs_.size() >= options_.maxRuns) {
        refuseRun(socket, from, request.text, QStringLiteral("%1 runs at once already").arg(options_.maxRuns), sender,
                  senderPort);
        return;
    }
    const QString path = resolveProgram(request.program);
    if (path.isEmpty()) {
        refuseRun(socket, from, request.text, reasonOf(ENOENT), sender, senderPort);
        return;
    }
    if (const QString refusal = programRefusal(path); !refusal.isEmpty()) {
        refuseRun(socket, from, request.text, refusal, sender, senderPort);
        return;
    }
    const QString folder = QFileInfo(request.program).isAbsolute() ? QFileInfo(path).absolutePath() : QString();
    const skedo::Spawned spawned = spawnRun(path, QStringList{request.program} + request.arguments, folder);
    if (spawned.pid <= 0) {
        refuseRun(socket, from, request.text, reasonOf(spawned.error), sender, senderPort);
        return;
    }

    Run run;
    if (options_.numberedKeys) {
        run.runKey = QString::number(++keyCounter_);
        run.stopKey = run.runKey;
    } else {
        run.runKey = randomKey();
        run.stopKey = randomKey();
    }
    run.sender = sender;
    run.senderPort = senderPort;
    run.socket = socket;
    run.program = request.program;
    run.pid = spawned.pid;
    runs_.insert(run.pid, run);
    logLine(QStringLiteral("%1: run \"%2\" -> s, pid %3, run key %4")
                .arg(from, logForm(request.text))
                .arg(run.pid)
                .arg(run.runKey));
    answer(socket, run.runKey + kSeparator + run.stopKey + kSeparator + QLatin1Char('s'), sender, senderPort);
}

void Agent::stopRun(const QString& stopKey, const QString& from)
{
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        if (!stopKey.isEmpty() && it->stopKey == stopKey) {
            logLine(QStringLiteral("%1: stop run %2 (pid %3)").arg(from, it->runKey).arg(it->pid));
            terminate(*it);
            return;
        }
    }
    const QString sender = from.left(from.lastIndexOf(QLatin1Char(':')));
    throttledLine(QStringLiteral("stop"), QHostAddress(sender),
                  QStringLiteral("%1: stop \"%2\": no such run").arg(from, logForm(stopKey)));
}

void Agent::terminate(Run& run)
{
    signalGroup(run.pid, SIGTERM, true);
    if (run.killTimer)
        return;
    const pid_t pid = run.pid;
    run.killTimer = new QTimer(this);
    run.killTimer->setSingleShot(true);
    connect(run.killTimer, &QTimer::timeout, this, [this, pid] {
        const auto it = runs_.constFind(pid);
        if (it == runs_.cend())
            return;
        logLine(QStringLiteral("run %1 still alive after SIGTERM; SIGKILL").arg(it->runKey));
        signalGroup(pid, SIGKILL, true);
    });
    run.killTimer->start(options_.graceMs);
}

void Agent::reapRuns()
{
    int status = 0;
    pid_t pid = 0;
    while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
        if (runs_.contains(pid))
            runEnded(pid, status);
    }
}

void Agent::runEnded(pid_t pid, int status)
{
    const Run run = runs_.take(pid);
    if (run.killTimer)
        run.killTimer->deleteLater();
    // The rest of the group may live on after its leader; a run ends with all of it. The leader is
    // reaped already, so its pid may belong to someone else now: only the group is signalled.
    signalGroup(run.pid, SIGKILL, false);
    const QString how = WIFSIGNALED(status) ? QStringLiteral("killed by signal %1").arg(WTERMSIG(status))
                                            : QStringLiteral("exit code %1").arg(WEXITSTATUS(status));
    logLine(QStringLiteral("run %1 (%2) ended, %3 -> c").arg(run.runKey, logForm(run.program), how));
    answer(run.socket, run.runKey + kSeparator + run.stopKey + kSeparator + QLatin1Char('c'), run.sender,
           run.senderPort);
    finishShutDownIfIdle();
}

void Agent::answer(QUdpSocket* socket, const QString& text, const QHostAddress& to, quint16 port)
{
    if (!socket || socket->writeDatagram(text.toUtf8(), to, port) < 0)
        logLine(QStringLiteral("cannot answer %1: %2")
                    .arg(describe(to, port), socket ? socket->errorString() : QStringLiteral("no socket")));
}

void Agent::shutDown()
{
    if (shuttingDown_)
        return;
    shuttingDown_ = true;
    logLine(QStringLiteral("shutting down; stopping %1 run(s)").arg(runs_.size()));
    for (auto it = runs_.begin(); it != runs_.end(); ++it)
        terminate(*it);
    finishShutDownIfIdle();
}

void Agent::finishShutDownIfIdle()
{
    if (shuttingDown_ && runs_.isEmpty()) {
        for (QUdpSocket* socket : std::as_const(sockets_))
            socket->close();
        QCoreApplication::quit();
    }
}

} // namespace ostrel
