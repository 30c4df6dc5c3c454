// A real OpenSSH server on a loopback port for the SSH tests, with a throwaway host key, one
// authorized key and one refused key, and a client configuration whose Host entries name it.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace skedo::test {

inline quint16 freeTcpPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

class SshdRunner {
public:
    // Host entries of the client configuration.
    static inline const QString kMachine = QStringLiteral("skedo-ssh-test");      // port in the config
    static inline const QString kPortless = QStringLiteral("skedo-ssh-portless"); // port from the settings
    static inline const QString kBadKey = QStringLiteral("skedo-ssh-badkey");     // a key the server refuses
    static inline const QString kNobody = QStringLiteral("skedo-ssh-nobody");     // nothing listens there

    ~SshdRunner()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(3000))
                server.kill();
            server.waitForFinished(3000);
        }
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Why start failed (empty after a start that worked).
    QString failure;

    bool start()
    {
        const QString sshd = QStringLiteral("/usr/sbin/sshd");
        if (!QFile::exists(sshd))
            return fail(QStringLiteral("no sshd (scripts/install-deps.sh installs openssh-server)"));
        QDir().mkpath(QStringLiteral("/run/sshd")); // its privilege separation folder
        if (!keygen(QStringLiteral("host_key")) || !keygen(QStringLiteral("id")) || !keygen(QStringLiteral("other")))
            return false;
        if (!QFile::copy(path(QStringLiteral("id.pub")), path(QStringLiteral("authorized_keys"))))
            return fail(QStringLiteral("cannot copy the key"));
        port = freeTcpPort();
        closedPort = freeTcpPort();
        user = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        write(QStringLiteral("sshd_config"),
              QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\n"
                             "AuthorizedKeysFile %3\nPermitRootLogin prohibit-password\n"
                             "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                             "UsePAM no\nStrictModes no\nPidFile none\n"
                             "MaxStartups 50\nLogLevel VERBOSE\n")
                  .arg(port)
                  .arg(path(QStringLiteral("host_key")), path(QStringLiteral("authorized_keys"))));
        QFile hostPub(path(QStringLiteral("host_key.pub")));
        if (!hostPub.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("no host key"));
        const QByteArray hostKey = hostPub.readAll().trimmed();
        write(QStringLiteral("known_hosts"),
              QStringLiteral("[127.0.0.1]:%1 %2\n").arg(port).arg(QString::fromLatin1(hostKey)));
        const QString common = QStringLiteral("  HostName 127.0.0.1\n  User %1\n  UserKnownHostsFile %2\n"
                                              "  StrictHostKeyChecking yes\n  IdentitiesOnly yes\n"
                                              "  IdentityAgent none\n  LogLevel ERROR\n")
                                   .arg(user, path(QStringLiteral("known_hosts")));
        write(QStringLiteral("ssh_config"),
              QStringLiteral("Host %1\n  Port %2\n  IdentityFile %3\n%4"
                             "Host %5\n  IdentityFile %3\n%4"
                             "Host %6\n  Port %2\n  IdentityFile %7\n%4"
                             "Host %8\n  Port %9\n  IdentityFile %3\n%4")
                  .arg(kMachine)
                  .arg(port)
                  .arg(path(QStringLiteral("id")), common, kPortless, kBadKey, path(QStringLiteral("other")), kNobody)
                  .arg(closedPort));
        server.setProgram(sshd);
        server.setArguments(
            {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), path(QStringLiteral("sshd_config"))});
        // Its log goes to a file: a pipe nobody reads would stop sshd once full.
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.setStandardOutputFile(path(QStringLiteral("sshd.log")));
        server.start();
        if (!server.waitForStarted(5000))
            return fail(QStringLiteral("sshd did not start"));
        for (int i = 0; i < 100; ++i) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, port);
            if (probe.waitForConnected(100))
                return true;
            if (server.state() == QProcess::NotRunning)
                break;
            QTest::qWait(50);
        }
        QFile log(path(QStringLiteral("sshd.log")));
        return fail(QStringLiteral("sshd does not listen: ") +
                    QString::fromLocal8Bit(log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray()));
    }

    QString configFile() const { return path(QStringLiteral("ssh_config")); }

    // The processes of this machine whose command line holds text (the "remote" side is this machine).
    static QStringList processesWith(const QString& text)
    {
        QStringList found;
        const QByteArray needle = text.toLocal8Bit();
        for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool ok = false;
            if (pid.toInt(&ok) == ::getpid() || !ok)
                continue;
            QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
            if (!cmdline.open(QIODevice::ReadOnly))
                continue;
            QByteArray line = cmdline.readAll();
            line.replace('\0', ' ');
            if (line.contains(needle))
                found.append(pid + QLatin1Char(' ') + QString::fromLocal8Bit(line));
        }
        return found;
    }

    QTemporaryDir dir;
    QProcess server;
    quint16 port = 0;
    quint16 closedPort = 0;
    QString user;

private:
    bool fail(const QString& why)
    {
        failure = why;
        return false;
    }
    bool keygen(const QString& name)
    {
        const int rc = QProcess::execute(QStringLiteral("ssh-keygen"),
                                         {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                          QStringLiteral("-N"), QString(), QStringLiteral("-f"), path(name)});
        return rc == 0 || fail(QStringLiteral("ssh-keygen failed for ") + name);
    }
    void write(const QString& name, const QString& text)
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toLocal8Bit());
    }
};

} // namespace skedo::test
