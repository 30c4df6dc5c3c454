// Prints how many of N remote tasks due in one second on K agents began, how late the last "s" was
// handled, and whether any start was credited to another task's run.
#include "core/Clock.h"
#include "core/Settings.h"
#include "engine/SchedulerTick.h"
#include "notify/ActivityLog.h"
#include "remote/RemoteProtocol.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <cstdio>
#include <functional>
#include <memory>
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

quint16 freePort(quint16 from)
{
    for (quint16 port = from; port < 60000; port = static_cast<quint16>(port + 11)) {
        QUdpSocket probe;
        if (probe.bind(QHostAddress::AnyIPv6, port))
            return port;
    }
    return 0;
}

struct Agent {
    QProcess process;
    QByteArray log;
};

int argument(const QStringList& args, const QString& name, int fallback)
{
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args.at(i + 1).toInt() : fallback;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int tasks = qBound(1, argument(args, QStringLiteral("--tasks"), 100), kMaxTasks);
    const int machines = qBound(1, argument(args, QStringLiteral("--agents"), 4), 200);

    QTemporaryDir data;
    QTemporaryDir config;
    qputenv("SKEDO_DIR", QFile::encodeName(data.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());

    QString agentPath = qEnvironmentVariable("SKEDO_BIN_DIR");
    agentPath = (agentPath.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : agentPath) +
                QStringLiteral("/ostrel");
    if (!QFileInfo(agentPath).isExecutable()) {
        std::fprintf(stderr, "bench_remote_burst: no agent at %s\n", qPrintable(agentPath));
        return 1;
    }
    const quint16 agentPort = freePort(15000);
    const quint16 localPort = freePort(31000);
    std::vector<std::unique_ptr<Agent>> agents;
    const QRegularExpression listening(QStringLiteral("listening on UDP port"));
    for (int i = 0; i < machines; ++i) {
        auto a = std::make_unique<Agent>();
        QStringList agentArgs{QStringLiteral("--listen"),        QStringLiteral("127.0.0.%1").arg(i + 1),
                              QStringLiteral("--port"),          QString::number(agentPort),
                              QStringLiteral("--allow-program"), QStringLiteral("/bin/sleep")};
        if (::geteuid() == 0)
            agentArgs << QStringLiteral("--allow-root");
        Agent* raw = a.get();
        QObject::connect(&a->process, &QProcess::readyReadStandardError,
                         [raw] { raw->log += raw->process.readAllStandardError(); });
        a->process.start(agentPath, agentArgs);
        if (!waitFor([raw, &listening] { return listening.match(QString::fromUtf8(raw->log)).hasMatch(); }, 10000)) {
            std::fprintf(stderr, "bench_remote_burst: agent %d did not start\n%s", i + 1, raw->log.constData());
            return 1;
        }
        agents.push_back(std::move(a));
    }
    settings::setValue(settings::kRemoteAgentPort, agentPort);
    settings::setValue(settings::kRemoteLocalPort, localPort);
    installRemoteProtocol();

    // Every task due at the same second; each one's own command line tells its runs apart.
    const QDate day(2026, 12, 24);
    FixedClock clock(QDateTime(day, QTime(10, 0, 0, 500)));
    setClock(&clock);
    TaskTable& t = taskTable();
    t.taskCount = tasks;
    QHash<QString, int> rowOfCommand;
    for (int row = 1; row <= tasks; ++row) {
        const QString seconds = QStringLiteral("1.%1").arg(row, 3, 10, QLatin1Char('0'));
        t.at(row, Field::number) = QString::number(row);
        t.at(row, Field::task) = QStringLiteral("/bin/sleep");
        t.at(row, Field::argsCheck) = QStringLiteral("1");
        t.at(row, Field::arguments) = seconds;
        t.at(row, Field::runTaskOn) = QStringLiteral("127.0.0.%1").arg((row - 1) % machines + 1);
        t.at(row, Field::status) = statustext::active;
        t.at(row, Field::frequency) = QStringLiteral("Daily mon tue wed thu fri sat sun");
        t.at(row, Field::startDate) = QStringLiteral("12/24/2026");
        t.at(row, Field::startTime) = QStringLiteral("10:00:00 AM");
        rowOfCommand.insert(QStringLiteral("/bin/sleep ") + seconds, row);
    }

    int began = 0;
    double lastStartMs = 0;
    QElapsedTimer sinceDue;
    std::vector<bool> seen(static_cast<size_t>(tasks) + 1, false);
    sinceDue.start();
    schedulerTick();
    const bool allBegan = waitFor(
        [&] {
            for (int row = 1; row <= tasks; ++row) {
                if (!seen[static_cast<size_t>(row)] && !t.state(row).remoteStartReply.isEmpty()) {
                    seen[static_cast<size_t>(row)] = true;
                    ++began;
                    lastStartMs = static_cast<double>(sinceDue.nsecsElapsed()) / 1e6;
                }
            }
            return began == tasks;
        },
        15000);

    // Which run each agent started for which command line: a row holding another row's keys, or
    // keys from another machine, was credited wrongly.
    int misCredited = 0;
    const QRegularExpression started(QStringLiteral("run \"([^\"]+)\" -> s, pid \\d+, run key ([0-9a-f]+)"));
    QHash<QString, int> rowOfKey;
    for (int i = 0; i < machines; ++i) {
        auto it = started.globalMatch(QString::fromUtf8(agents[static_cast<size_t>(i)]->log));
        while (it.hasNext()) {
            const auto m = it.next();
            rowOfKey.insert(QStringLiteral("127.0.0.%1/").arg(i + 1) + m.captured(2),
                            rowOfCommand.value(m.captured(1)));
        }
    }
    for (int row = 1; row <= tasks; ++row) {
        const QString reply = t.state(row).remoteStartReply;
        if (reply.isEmpty())
            continue;
        const QString key = t.at(row, Field::runTaskOn) + QLatin1Char('/') + reply.section(QStringLiteral("-!-"), 0, 0);
        if (rowOfKey.value(key) != row)
            ++misCredited;
    }
    const bool allCompleted = waitFor(
        [&] {
            for (int row = 1; row <= tasks; ++row)
                if (t.at(row, Field::status) != statustext::active)
                    return false;
            return true;
        },
        20000);
    int completed = 0;
    QFile log(logFilePath());
    if (log.open(QIODevice::ReadOnly))
        completed = static_cast<int>(log.readAll().count("- Completed task"));

    std::printf("%d remote tasks due in one second on %d agents: %d of %d began, last \"s\" handled %.1f ms after "
                "the tick, %d mis-credited, %d completed%s\n",
                tasks, machines, began, tasks, lastStartMs, misCredited, completed,
                allBegan && allCompleted && misCredited == 0 ? "" : "  [INCOMPLETE]");

    resetRemoteProtocol();
    for (auto& a : agents) {
        a->process.terminate();
        a->process.waitForFinished(15000);
    }
    setClock(nullptr);
    return 0;
}
