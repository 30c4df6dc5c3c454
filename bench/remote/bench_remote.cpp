// Prints the loopback round trip from a run message to its handled "s", and how many runs one agent holds.
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "notify/ActivityLog.h"
#include "remote/RemoteProtocol.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace skedo;

namespace {

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

quint16 freeLocalPort()
{
    for (quint16 port = 15000; port < 30000; port = static_cast<quint16>(port + 7)) {
        QUdpSocket probe;
        if (probe.bind(QHostAddress::AnyIPv6, port))
            return port;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    QTemporaryDir config;
    qputenv("SKEDO_DIR", QFile::encodeName(data.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());

    QString agentPath = qEnvironmentVariable("SKEDO_BIN_DIR");
    agentPath = (agentPath.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : agentPath) +
                QStringLiteral("/ostrel");
    if (!QFileInfo(agentPath).isExecutable()) {
        std::fprintf(stderr, "bench_remote: no agent at %s\n", qPrintable(agentPath));
        return 1;
    }
    QProcess agent;
    // Room for the burst of part 2 beside the agent's own default cap.
    QStringList args{QStringLiteral("--port"),          QStringLiteral("0"),
                     QStringLiteral("--max-runs"),      QStringLiteral("256"),
                     QStringLiteral("--allow-program"), QStringLiteral("/bin/true,/bin/sleep,/no/such/program")};
    if (::geteuid() == 0)
        args << QStringLiteral("--allow-root");
    QByteArray agentLog;
    QObject::connect(&agent, &QProcess::readyReadStandardError, [&] { agentLog += agent.readAllStandardError(); });
    agent.start(agentPath, args);
    quint16 agentPort = 0;
    const QRegularExpression listening(QStringLiteral("listening on UDP port (\\d+)"));
    waitFor(
        [&] {
            const auto m = listening.match(QString::fromUtf8(agentLog));
            if (m.hasMatch())
                agentPort = static_cast<quint16>(m.captured(1).toUInt());
            return agentPort != 0;
        },
        10000);
    if (agentPort == 0) {
        std::fprintf(stderr, "bench_remote: the agent did not start\n%s", agentLog.constData());
        return 1;
    }
    settings::setValue(settings::kRemoteAgentPort, agentPort);
    settings::setValue(settings::kRemoteLocalPort, freeLocalPort());
    installRemoteProtocol();

    // 1. Round trip through the scheduler's own path: executeRemoteTask to the handled "s".
    TaskTable& t = taskTable();
    t.taskCount = 1;
    t.at(1, Field::number) = QStringLiteral("1");
    t.at(1, Field::task) = QStringLiteral("/bin/true");
    t.at(1, Field::runTaskOn) = QStringLiteral("127.0.0.1");
    constexpr int rounds = 200;
    std::vector<double> startMs;
    std::vector<double> completeMs;
    // The "s" and the "c" of a short run may be read in one pass; the redraw that ends the "s"
    // handling is the moment the start is known.
    QElapsedTimer clock;
    double startedAt = -1;
    QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] {
        if (startedAt < 0 && t.at(1, Field::status) == statustext::running)
            startedAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    for (int i = 0; i < rounds; ++i) {
        t.at(1, Field::status) = statustext::starting;
        startedAt = -1;
        clock.start();
        executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/true"));
        if (!waitFor([&] { return startedAt >= 0; }, 10000)) {
            std::fprintf(stderr, "bench_remote: run %d never started (%s)\n%s\n", i, qPrintable(t.at(1, Field::status)),
                         agentLog.right(600).constData());
            return 1;
        }
        startMs.push_back(startedAt);
        if (!waitFor([&] { return t.at(1, Field::status) == statustext::active; }, 10000)) {
            std::fprintf(stderr, "bench_remote: run %d never completed\n", i);
            return 1;
        }
        completeMs.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        resetPane();
    }
    std::printf("run message -> handled \"s\" (loopback, %d runs): median %.3f ms, p90 %.3f ms\n", rounds,
                percentile(startMs, 0.5), percentile(startMs, 0.9));
    std::printf("run message -> handled \"c\" of /bin/true:          median %.3f ms, p90 %.3f ms\n",
                percentile(completeMs, 0.5), percentile(completeMs, 0.9));
    resetRemoteProtocol();

    // 2. 200 runs at once on one agent: every "s" and every "c" must arrive.
    constexpr int concurrent = 200;
    QUdpSocket client;
    client.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 1 << 20);
    client.bind(QHostAddress::LocalHost, 0);
    QSet<QString> started;
    QSet<QString> completed;
    int errors = 0;
    int peakRunning = 0;
    QObject::connect(&client, &QUdpSocket::readyRead, [&] {
        while (client.hasPendingDatagrams()) {
            const QString text = QString::fromUtf8(client.receiveDatagram().data());
            const QStringList f = text.split(QStringLiteral("-!-"));
            if (f.size() < 3)
                continue;
            if (f[2] == QLatin1String("s"))
                started.insert(f[0]);
            else if (f[2] == QLatin1String("c"))
                completed.insert(f[0]);
            else
                ++errors;
            peakRunning = std::max(peakRunning, static_cast<int>(started.size() - completed.size()));
        }
    });
    QElapsedTimer burst;
    burst.start();
    for (int i = 0; i < concurrent; ++i)
        client.writeDatagram(QByteArrayLiteral("/bin/sleep 2"), QHostAddress::LocalHost, agentPort);
    const bool allStarted = waitFor([&] { return started.size() + errors >= concurrent; }, 60000);
    const double allStartedMs = static_cast<double>(burst.nsecsElapsed()) / 1e6;
    const bool allCompleted = waitFor([&] { return completed.size() + errors >= concurrent; }, 60000);
    const double allCompletedMs = static_cast<double>(burst.nsecsElapsed()) / 1e6;
    std::printf("%d runs of /bin/sleep 2 sent at once: %lld \"s\" (all in %.0f ms), %lld \"c\" (all in %.0f ms), "
                "%d \"e\", at most %d running at once%s\n",
                concurrent, static_cast<long long>(started.size()), allStartedMs,
                static_cast<long long>(completed.size()), allCompletedMs, errors, peakRunning,
                allStarted && allCompleted && errors == 0 ? "" : "  [INCOMPLETE]");

    // 3. Failed starts: how fast the agent answers them, and that its descriptors stay as they were.
    auto descriptorCount = [&] {
        return QDir(QStringLiteral("/proc/%1/fd").arg(agent.processId()))
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
            .size();
    };
    const qsizetype before = descriptorCount();
    constexpr int failures = 2000;
    int failed = 0;
    QObject::disconnect(&client, nullptr, nullptr, nullptr);
    QElapsedTimer failing;
    failing.start();
    for (int i = 0; i < failures; ++i) {
        client.writeDatagram(QByteArrayLiteral("/no/such/program"), QHostAddress::LocalHost, agentPort);
        if (client.waitForReadyRead(5000) && client.receiveDatagram().data().startsWith("x-!-x-!-e"))
            ++failed;
    }
    const double failingMs = static_cast<double>(failing.nsecsElapsed()) / 1e6;
    std::printf("%d failed starts: %d \"e\" answers, %.3f ms each, agent descriptors %lld before, %lld after\n",
                failures, failed, failingMs / failures, static_cast<long long>(before),
                static_cast<long long>(descriptorCount()));

    agent.terminate();
    agent.waitForFinished(15000);
    agentLog += agent.readAllStandardError();
    std::printf("agent log lines for %d failed starts (held back once a minute per sender): %lld\n", failures,
                static_cast<long long>(agentLog.count("-> e (")));
    return 0;
}
