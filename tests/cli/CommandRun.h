// The real skedo program run as a terminal command, and beside it, where a test needs one, a
// private session bus and a headless copy of the program answering on it.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <memory>

namespace commandrun {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A start the commands accept: tomorrow at the given time, in the form they read.
inline QString tomorrowAt(const char* time)
{
    return QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

inline QString skedoProgram()
{
    return qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo");
}

// The environment of every copy: its own data and settings folders, the given bus (an address
// where no bus listens stands for a desktop without one), no display.
inline QProcessEnvironment environment(const QString& data, const QString& config, const QString& bus)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SKEDO_DIR"), data);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus);
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    return env;
}

inline std::unique_ptr<QProcess> startCommand(const QProcessEnvironment& env, const QStringList& arguments)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->start(skedoProgram(), arguments);
    return p;
}

inline Run finish(QProcess& p)
{
    Run r;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

inline Run command(const QProcessEnvironment& env, const QStringList& arguments)
{
    return finish(*startCommand(env, arguments));
}

// dbus-daemon as a child, on its own socket; it ends with the test.
class PrivateBus {
public:
    bool start()
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon_.waitForStarted(30000))
            return false;
        while (!daemon_.canReadLine())
            if (!daemon_.waitForReadyRead(30000))
                return false;
        address_ = QString::fromUtf8(daemon_.readLine().trimmed());
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(address_, QStringLiteral("test-private-bus")));
        return connection_->isConnected();
    }
    ~PrivateBus()
    {
        connection_.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("test-private-bus"));
        daemon_.terminate();
        daemon_.waitForFinished(10000);
    }
    const QString& address() const { return address_; }
    QDBusConnection& connection() { return *connection_; }

private:
    QProcess daemon_;
    QString address_;
    std::unique_ptr<QDBusConnection> connection_;
};

// The program, headless, as the scheduler of a data folder; ready once its name is on the bus.
class RunningSkedo {
public:
    bool start(const QProcessEnvironment& env, QDBusConnection& bus)
    {
        program_.setProcessEnvironment(env);
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(skedoProgram(), {});
        if (!program_.waitForStarted(30000))
            return false;
        return QTest::qWaitFor(
            [&] {
                return program_.state() == QProcess::Running &&
                       bus.interface()->isServiceRegistered(QStringLiteral("org.skedo.Skedo")).value();
            },
            120000);
    }
    ~RunningSkedo()
    {
        program_.terminate();
        if (!program_.waitForFinished(30000)) {
            program_.kill();
            program_.waitForFinished();
        }
    }

private:
    QProcess program_;
};

} // namespace commandrun
