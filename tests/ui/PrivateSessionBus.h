// A session bus of the test's own (dbus-daemon), and python-dbusmock's notification daemon on it.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace skedo::test {

class PrivateSessionBus {
public:
    // Starts dbus-daemon and points DBUS_SESSION_BUS_ADDRESS at it; false when it is missing or
    // does not come up. Call before anything connects to the session bus. The bus starts no
    // services of its own: a notification daemon installed on the machine must not stand in for
    // the one the test starts and stops.
    bool start()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !folder_.isValid())
            return false;
        const QString configPath = folder_.filePath(QStringLiteral("session.conf"));
        QFile config(configPath);
        if (!config.open(QIODevice::WriteOnly))
            return false;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:dir=" +
                     QFile::encodeName(folder_.path()) +
                     "</listen><auth>EXTERNAL</auth>"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        const QByteArray configArgument = "--config-file=" + QFile::encodeName(configPath);
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const QByteArray program = daemon.toLocal8Bit();
        const QByteArray printAddress = "--print-address=" + QByteArray::number(fds[1]);
        const char* argv[] = {program.constData(), configArgument.constData(), "--nofork", printAddress.constData(),
                              nullptr};
        const int spawned =
            ::posix_spawn(&daemon_, program.constData(), nullptr, nullptr, const_cast<char**>(argv), environ);
        ::close(fds[1]);
        if (spawned != 0) {
            ::close(fds[0]);
            daemon_ = 0;
            return false;
        }
        QByteArray address;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            address += c;
        ::close(fds[0]);
        if (address.isEmpty())
            return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        address_ = address;
        return true;
    }
    QByteArray address() const { return address_; }

    // python-dbusmock's notification_daemon template, its calls logged to `logFile`; true once it
    // owns org.freedesktop.Notifications.
    bool startNotificationDaemon(const QString& logFile)
    {
        mock_ = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromLocal8Bit(address_));
        mock_->setProcessEnvironment(environment);
        mock_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mock_->setStandardOutputFile(QProcess::nullDevice());
        mock_->start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                      QStringLiteral("notification_daemon"), QStringLiteral("--logfile"), logFile});
        if (!mock_->waitForStarted(10000))
            return false;
        // Owned once python has started and claimed it, however long a loaded machine takes.
        return QTest::qWaitFor(
                   [this] {
                       return mock_->state() == QProcess::NotRunning ||
                              QDBusConnection::sessionBus().interface()->isServiceRegistered(
                                  QStringLiteral("org.freedesktop.Notifications"));
                   },
                   120000) &&
               mock_->state() == QProcess::Running;
    }
    void stopNotificationDaemon()
    {
        if (!mock_)
            return;
        mock_->terminate();
        if (!mock_->waitForFinished(10000))
            mock_->kill();
        mock_->waitForFinished(10000);
        mock_.reset();
    }

    ~PrivateSessionBus()
    {
        stopNotificationDaemon();
        if (daemon_ > 0) {
            ::kill(daemon_, SIGTERM);
            ::waitpid(daemon_, nullptr, 0);
        }
    }

private:
    QTemporaryDir folder_;
    pid_t daemon_ = 0;
    QByteArray address_;
    std::unique_ptr<QProcess> mock_;
};

} // namespace skedo::test
