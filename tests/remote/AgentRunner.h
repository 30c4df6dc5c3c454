// Starts the real ostrel of the build tree on loopback, on a port of its own choosing.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QUdpSocket>
#include <unistd.h>

namespace skedo::test {

inline QString ostrelPath()
{
    return qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/ostrel");
}

// A port nobody listens on right now, taken below the kernel's ephemeral range so that no socket
// bound to port 0 (by this test or another running beside it) can be given it after the probe.
inline quint16 freeUdpPort(const QHostAddress& address = QHostAddress::AnyIPv6)
{
    int low = 32768;
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    if (range.open(QIODevice::ReadOnly))
        low = range.readAll().simplified().split(' ').value(0).toInt();
    const int top = qBound(11000, low, 65535);
    for (int attempt = 0; attempt < 200; ++attempt) {
        const auto port = static_cast<quint16>(10000 + QRandomGenerator::global()->bounded(top - 10000));
        QUdpSocket probe;
        if (probe.bind(address, port))
            return port;
    }
    return 0;
}

// SIGTERM and a wait for the end; the exit code, or -1 when it crashed or had to be killed.
inline int terminateAndWait(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(15000)) {
            process.kill();
            process.waitForFinished(5000);
            return -1;
        }
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// The descriptors a process holds, by number, each with what it refers to.
inline QMap<int, QString> descriptors(qint64 pid)
{
    QMap<int, QString> out;
    const QString dir = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& name : QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
        out.insert(name.toInt(), QFile::symLinkTarget(dir + QLatin1Char('/') + name));
    return out;
}

// The descriptors of a program once it has settled: while it starts, the loader and the locale
// open files of their own for a moment. Two looks 200 ms apart that agree, else nothing.
inline QMap<int, QString> settledDescriptors(qint64 pid)
{
    const QMap<int, QString> first = descriptors(pid);
    QTest::qWait(200);
    const QMap<int, QString> second = descriptors(pid);
    return first == second ? second : QMap<int, QString>{};
}

class AgentRunner {
public:
    ~AgentRunner() { stop(); }

    // Starts the agent with extra options; the port is taken from its first log line. The agent
    // runs only what it is allowed to: programs, unless extra names its own programs or settings.
    bool start(const QStringList& extra = {})
    {
        QStringList args{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--grace-ms"),
                         QStringLiteral("500")};
        if (::geteuid() == 0)
            args << QStringLiteral("--allow-root");
        if (!programs.isEmpty() && !extra.contains(QStringLiteral("--allow-program")) &&
            !extra.contains(QStringLiteral("--config")))
            args << QStringLiteral("--allow-program") << programs.join(QLatin1Char(','));
        args << extra;
        process.setProgram(ostrelPath());
        process.setArguments(args);
        process.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { log += process.readAllStandardError(); });
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        static const QRegularExpression listening(QStringLiteral("listening on UDP port (\\d+)"));
        for (int i = 0; i < 200 && port == 0; ++i) {
            QTest::qWait(50);
            const auto m = listening.match(QString::fromUtf8(log));
            if (m.hasMatch())
                port = static_cast<quint16>(m.captured(1).toUInt());
            if (process.state() != QProcess::Running)
                break;
        }
        return port != 0;
    }

    int stop()
    {
        const int code = terminateAndWait(process);
        log += process.readAllStandardError();
        return code;
    }

    // The programs the tests run through the agent; empty: the agent's own default, none.
    QStringList programs{QStringLiteral("/bin/sleep"), QStringLiteral("/bin/true"), QStringLiteral("/bin/sh"),
                         QStringLiteral("/usr/bin/touch")};
    QProcess process;
    QByteArray log;
    quint16 port = 0;
};

} // namespace skedo::test
