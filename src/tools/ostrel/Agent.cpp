// Serving requests: connection test, path check, run, stop; each outcome logged and answered.
#include "Agent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <unistd.h>

namespace ostrel {
namespace {

const QString kSeparator = QStringLiteral("-!-");
// More runs at once than this are refused with "e": every run holds descriptors of its own.
constexpr int kMaxRuns = 2000;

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
void signalGroup(qint64 pid, int signal, bool leaderAlive)
{
    if (pid <= 0)
        return;
    if (::kill(static_cast<pid_t>(-pid), signal) != 0 && errno == ESRCH && leaderAlive)
        ::kill(static_cast<pid_t>(pid), signal);
}

} // namespace

void logLine(const QString& text)
{
    const QString stamp = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    std::fprintf(stderr, "%s ostrel: %s\n", qPrintable(stamp), qPrintable(text));
    std::fflush(stderr);
}

Agent::Agent(AgentOptions options) : options_(std::move(options))
{
    connect(&socket_, &QUdpSocket::readyRead, this, &Agent::readRequests);
}

Agent::~Agent()
{
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        QProcess* p = it.key();
        p->disconnect(this);
        signalGroup(p->processId(), SIGKILL, true);
        p->waitForFinished(1000);
        delete p;
    }
}

bool Agent::start()
{
    if (!socket_.bind(QHostAddress::Any, options_.port)) {
        logLine(QStringLiteral("cannot listen on UDP port %1: %2").arg(options_.port).arg(socket_.errorString()));
        return false;
    }
    QStringList allowed;
    for (const Subnet& s : options_.allowed)
        allowed.append(s.first.toString() + QLatin1Char('/') + QString::number(s.second));
    logLine(QStringLiteral("listening on UDP port %1; serving %2").arg(socket_.localPort()).arg(allowed.join(", ")));
    return true;
}

void Agent::readRequests()
{
    while (socket_.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = socket_.receiveDatagram();
        if (!datagram.isValid())
            break;
        handle(datagram.data(), datagram.senderAddress(), static_cast<quint16>(datagram.senderPort()));
    }
}

void Agent::handle(const QByteArray& datagram, const QHostAddress& sender, quint16 senderPort)
{
    const QString from = describe(sender, senderPort);
    if (!isAllowed(options_.allowed, sender)) {
        logLine(QStringLiteral("%1: refused, not on the allow-list (%2 bytes)").arg(from).arg(datagram.size()));
        return;
    }
    if (shuttingDown_) {
        logLine(QStringLiteral("%1: ignored while shutting down").arg(from));
        return;
    }
    const AgentRequest request = parseAgentRequest(datagram);
    switch (request.kind) {
    case AgentRequest::Kind::Ignored:
        logLine(QStringLiteral("%1: \"%2\" ignored").arg(from, logForm(request.text)));
        return;
    case AgentRequest::Kind::ConnectTest:
        logLine(QStringLiteral("%1: connectTest -> connectTestPass").arg(from));
        answer(QStringLiteral("connectTestPass"), sender, senderPort);
        return;
    case AgentRequest::Kind::Verify: {
        const bool found = !request.path.isEmpty() && QFileInfo::exists(request.path);
        logLine(QStringLiteral("%1: check \"%2\" -> %3").arg(from, logForm(request.path), found ? "-p" : "-f"));
        answer(found ? QStringLiteral("-p") : QStringLiteral("-f"), sender, senderPort);
        return;
    }
    case AgentRequest::Kind::Stop:
        stopRun(request.stopKey, from);
        return;
    case AgentRequest::Kind::Unrunnable:
        logLine(QStringLiteral("%1: run \"%2\" -> x-!-x-!-e (no program named)").arg(from, logForm(request.text)));
        answer(QStringLiteral("x-!-x-!-e"), sender, senderPort);
        return;
    case AgentRequest::Kind::Run:
        startRun(request, sender, senderPort);
        return;
    }
}

void Agent::startRun(const AgentRequest& request, const QHostAddress& sender, quint16 senderPort)
{
    const QString from = describe(sender, senderPort);
    if (runs_.size() >= kMaxRuns) {
        logLine(QStringLiteral("%1: run \"%2\" -> x-!-x-!-e (%3 runs already)")
                    .arg(from, logForm(request.text))
                    .arg(kMaxRuns));
        answer(QStringLiteral("x-!-x-!-e"), sender, senderPort);
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(request.program);
    process->setArguments(request.arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QFileInfo program(request.program);
    if (program.isAbsolute())
        process->setWorkingDirectory(program.absolutePath());
    // Its own process group, so that a stop reaches everything the task started.
    process->setChildProcessModifier([] { ::setpgid(0, 0); });

    Run run;
    run.runKey = randomKey();
    run.stopKey = randomKey();
    run.sender = sender;
    run.senderPort = senderPort;
    run.process = process;
    run.program = request.program;

    connect(process, &QProcess::finished, this, [this, process] { runEnded(process); });
    process->start();
    if (!process->waitForStarted(-1)) {
        logLine(QStringLiteral("%1: run \"%2\" -> x-!-x-!-e (%3)")
                    .arg(from, logForm(request.text), process->errorString()));
        process->disconnect(this);
        process->deleteLater();
        answer(QStringLiteral("x-!-x-!-e"), sender, senderPort);
        return;
    }
    run.pid = process->processId();
    runs_.insert(process, run);
    logLine(QStringLiteral("%1: run \"%2\" -> s, pid %3, run key %4")
                .arg(from, logForm(request.text))
                .arg(process->processId())
                .arg(run.runKey));
    answer(run.runKey + kSeparator + run.stopKey + kSeparator + QLatin1Char('s'), sender, senderPort);
}

void Agent::stopRun(const QString& stopKey, const QString& from)
{
    for (auto it = runs_.begin(); it != runs_.end(); ++it) {
        if (!stopKey.isEmpty() && it->stopKey == stopKey) {
            logLine(QStringLiteral("%1: stop run %2 (pid %3)").arg(from, it->runKey).arg(it->process->processId()));
            terminate(*it);
            return;
        }
    }
    logLine(QStringLiteral("%1: stop \"%2\": no such run").arg(from, logForm(stopKey)));
}

void Agent::terminate(Run& run)
{
    signalGroup(run.process->processId(), SIGTERM, true);
    if (run.killTimer)
        return;
    QProcess* process = run.process;
    run.killTimer = new QTimer(process);
    run.killTimer->setSingleShot(true);
    connect(run.killTimer, &QTimer::timeout, this, [this, process] {
        if (!runs_.contains(process))
            return;
        logLine(QStringLiteral("run %1 still alive after SIGTERM; SIGKILL").arg(runs_.value(process).runKey));
        signalGroup(process->processId(), SIGKILL, true);
    });
    run.killTimer->start(options_.graceMs);
}

void Agent::runEnded(QProcess* process)
{
    const auto it = runs_.find(process);
    if (it == runs_.end())
        return;
    const Run run = *it;
    runs_.erase(it);
    // The rest of the group may live on after its leader; a run ends with all of it. The leader is
    // reaped already, so its pid may belong to someone else now: only the group is signalled.
    signalGroup(run.pid, SIGKILL, false);
    const QString how = process->exitStatus() == QProcess::CrashExit
                            ? QStringLiteral("killed by a signal")
                            : QStringLiteral("exit code %1").arg(process->exitCode());
    logLine(QStringLiteral("run %1 (%2) ended, %3 -> c").arg(run.runKey, logForm(run.program), how));
    if (!shuttingDown_ || socket_.state() == QAbstractSocket::BoundState)
        answer(run.runKey + kSeparator + run.stopKey + kSeparator + QLatin1Char('c'), run.sender, run.senderPort);
    process->deleteLater();
    finishShutDownIfIdle();
}

void Agent::answer(const QString& text, const QHostAddress& to, quint16 port)
{
    if (socket_.writeDatagram(text.toUtf8(), to, port) < 0)
        logLine(QStringLiteral("cannot answer %1: %2").arg(describe(to, port), socket_.errorString()));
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
        socket_.close();
        QCoreApplication::quit();
    }
}

} // namespace ostrel
