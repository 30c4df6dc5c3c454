// A real SMTP server on loopback for the e-mail tests and the benchmark (Debian's aiosmtpd).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include "notify/SmtpOutbox.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace skedo::test {

struct ReceivedMail {
    QString from;
    QStringList to;
    bool tls = false;
    QString login; // empty without AUTH
    QByteArray raw;
    QString subject;         // decoded
    QString body;            // decoded
    QStringList headerNames; // as written (in name order, not in message order)
    // The header as written on the wire, unfolded; empty when absent.
    QString header(const QString& name) const
    {
        const QByteArray head = raw.left(raw.indexOf("\r\n\r\n"));
        QByteArray unfolded = head;
        unfolded.replace("\r\n ", " ");
        for (const QByteArray& line : unfolded.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && QString::fromUtf8(line.left(colon)).compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromUtf8(line.mid(colon + 1).trimmed());
        }
        return {};
    }
};

class SmtpTestServer {
public:
    struct Options {
        QString auth; // "user:password"; empty: no AUTH
        bool starttls = false;
        bool silent = false;      // accepts connections, never answers
        bool stallData = false;   // takes the message, never confirms it
        bool implicitTls = false; // TLS from the first byte (smtps) instead of STARTTLS
    };

    explicit SmtpTestServer(Options options) : options_(std::move(options)) {}
    ~SmtpTestServer() { stop(); }
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    static QString scriptPath()
    {
        const QString root = qEnvironmentVariable("SKEDO_SOURCE_DIR");
        return QDir(root).filePath(QStringLiteral("tests/notify/smtp_server.py"));
    }

    // Starts the server and waits until it listens; false (with the reason in error()) otherwise.
    bool start()
    {
        QStringList args{QStringLiteral("-W"), QStringLiteral("ignore"), scriptPath(), QStringLiteral("--out"),
                         outPath()};
        if (!options_.auth.isEmpty())
            args << QStringLiteral("--auth") << options_.auth;
        if (options_.starttls || options_.implicitTls)
            args << QStringLiteral("--tls-dir") << dir_.path();
        if (options_.implicitTls)
            args << QStringLiteral("--implicit-tls");
        if (options_.silent)
            args << QStringLiteral("--silent");
        if (options_.stallData)
            args << QStringLiteral("--stall-data");
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's interpreter holds python3-aiosmtpd; the first python3 on PATH may not.
        process_.start(QStringLiteral("/usr/bin/python3"), args);
        if (!process_.waitForStarted(10'000)) {
            error_ = QStringLiteral("cannot start /usr/bin/python3");
            return false;
        }
        QByteArray line;
        while (!line.endsWith('\n')) {
            if (!process_.waitForReadyRead(30'000)) {
                error_ = QStringLiteral("the SMTP server did not report its port");
                return false;
            }
            line += process_.readAllStandardOutput();
        }
        const QByteArray prefix = "PORT ";
        if (!line.startsWith(prefix)) {
            error_ = QString::fromUtf8(line);
            return false;
        }
        port_ = line.mid(prefix.size()).trimmed().toInt();
        return port_ > 0;
    }

    void stop()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10'000);
        }
    }

    QString server() const { return QStringLiteral("127.0.0.1:") + QString::number(port_); }
    QString certificatePath() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    QString error() const { return error_; }

    // Every AUTH a client sent: its mechanism, and whether the connection was encrypted by then.
    QList<QPair<QString, bool>> authAttempts() const
    {
        QList<QPair<QString, bool>> attempts;
        QFile file(outPath() + QStringLiteral(".auth"));
        if (!file.open(QIODevice::ReadOnly))
            return attempts;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            attempts.append({o.value(QStringLiteral("mechanism")).toString(), o.value(QStringLiteral("tls")).toBool()});
        }
        return attempts;
    }

    QList<ReceivedMail> received() const
    {
        QList<ReceivedMail> mails;
        QFile file(outPath());
        if (!file.open(QIODevice::ReadOnly))
            return mails;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty())
                continue;
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            ReceivedMail m;
            m.from = o.value(QStringLiteral("from")).toString();
            for (const QJsonValue& v : o.value(QStringLiteral("to")).toArray())
                m.to.append(v.toString());
            m.tls = o.value(QStringLiteral("tls")).toBool();
            m.login = o.value(QStringLiteral("login")).toString();
            m.raw = QByteArray::fromBase64(o.value(QStringLiteral("raw")).toString().toLatin1());
            m.subject = o.value(QStringLiteral("subject")).toString();
            m.body = o.value(QStringLiteral("body")).toString();
            for (const QString& key : o.value(QStringLiteral("headers")).toObject().keys())
                m.headerNames.append(key);
            mails.append(m);
        }
        return mails;
    }

private:
    QString outPath() const { return dir_.filePath(QStringLiteral("received.jsonl")); }

    Options options_;
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

// Waits until every message handed to the SMTP transport has gone out or failed, its failure
// reported; false when that takes longer than ms.
inline bool sendsDone(int ms = 60'000)
{
    return QTest::qWaitFor(
        [] {
            const SmtpOutbox* outbox = SmtpOutbox::instance();
            return !outbox || outbox->idle();
        },
        ms);
}

// A loopback port on which nothing listens: bound, read back, closed.
inline int refusedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

} // namespace skedo::test
