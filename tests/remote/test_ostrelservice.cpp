// The agent as a system service: started through socket activation, and its systemd units.
#include "AgentRunner.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

using namespace skedo::test;

namespace {

QString sourceFile(const QString& relative)
{
    return QDir(qEnvironmentVariable("SKEDO_SOURCE_DIR")).filePath(relative);
}

QByteArray nextAnswer(QUdpSocket& socket, int timeoutMs = 15000)
{
    if (!socket.hasPendingDatagrams())
        socket.waitForReadyRead(timeoutMs);
    return socket.hasPendingDatagrams() ? socket.receiveDatagram().data() : QByteArray();
}

} // namespace

class TestOstrelService : public QObject {
    Q_OBJECT
private slots:
    void startedThroughSocketActivation();
    void unitsVerify();
};

// systemd-socket-activate binds the socket and hands it over as systemd does: descriptor 3,
// LISTEN_FDS and LISTEN_PID.
void TestOstrelService::startedThroughSocketActivation()
{
    const QString activate = QStandardPaths::findExecutable(QStringLiteral("systemd-socket-activate"));
    if (activate.isEmpty())
        QSKIP("systemd-socket-activate (Debian's systemd package) is not installed");
    const quint16 port = freeUdpPort(QHostAddress::LocalHost);
    QVERIFY(port != 0);
    QProcess agent;
    QByteArray log;
    agent.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&agent, &QProcess::readyRead, [&] { log += agent.readAll(); });
    QStringList args{QStringLiteral("--datagram"),
                     QStringLiteral("-l"),
                     QStringLiteral("127.0.0.1:") + QString::number(port),
                     ostrelPath(),
                     QStringLiteral("--grace-ms"),
                     QStringLiteral("500"),
                     QStringLiteral("--allow-program"),
                     QStringLiteral("/bin/sleep")};
    if (::geteuid() == 0)
        args << QStringLiteral("--allow-root");
    agent.start(activate, args);
    QVERIFY(agent.waitForStarted(10000));

    // The first datagram starts the agent, which then reads it from the socket it was given.
    QUdpSocket client;
    QVERIFY(client.bind(QHostAddress::LocalHost, 0));
    QByteArray answer;
    for (int attempt = 0; attempt < 30 && answer.isEmpty(); ++attempt) {
        client.writeDatagram("connectTest", QHostAddress::LocalHost, port);
        answer = nextAnswer(client, 500);
    }
    QVERIFY2(answer == "connectTestPass", log.constData());
    QTRY_VERIFY_WITH_TIMEOUT(log.contains("socket from the service manager"), 10000);
    QVERIFY2(log.contains("listening on UDP port " + QByteArray::number(port) + " at 127.0.0.1 "), log.constData());

    // A run gets neither the socket nor the variables that passed it.
    client.writeDatagram("/bin/sleep 30", QHostAddress::LocalHost, port);
    const QByteArray started = nextAnswer(client);
    QVERIFY2(started.endsWith("-!-s"), started.constData());
    static const QRegularExpression pidOf(QStringLiteral("-> s, pid (\\d+)"));
    QTRY_VERIFY_WITH_TIMEOUT(pidOf.match(QString::fromUtf8(log)).hasMatch(), 10000);
    const QString pid = pidOf.match(QString::fromUtf8(log)).captured(1);
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    QVERIFY(environment.open(QIODevice::ReadOnly));
    const QByteArray variables = environment.readAll();
    QVERIFY(!variables.contains("LISTEN_FDS=") && !variables.contains("LISTEN_PID="));
    QMap<int, QString> held;
    QTRY_VERIFY_WITH_TIMEOUT(!(held = settledDescriptors(pid.toLongLong())).isEmpty(), 10000);
    QCOMPARE(held.keys(), (QList<int>{0, 1, 2}));

    QCOMPARE(terminateAndWait(agent), 0);
    log += agent.readAll();
    QVERIFY2(log.contains("shutting down; stopping 1 run(s)"), log.constData());
    QCOMPARE(nextAnswer(client), started.left(started.size() - 1) + "c");
}

// The units as shipped, but for the program's path: systemd's own check finds nothing to say.
void TestOstrelService::unitsVerify()
{
    const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
    if (analyze.isEmpty())
        QSKIP("systemd-analyze (Debian's systemd package) is not installed");
    QTemporaryDir dir;
    for (const QString& name : {QStringLiteral("ostrel.socket"), QStringLiteral("ostrel.service")}) {
        QFile shipped(sourceFile(QStringLiteral("data/ostrel/") + name));
        QVERIFY2(shipped.open(QIODevice::ReadOnly), qPrintable(shipped.fileName()));
        QByteArray text = shipped.readAll();
        QVERIFY(name != QLatin1String("ostrel.service") || text.contains("ExecStart=/usr/bin/ostrel\n"));
        text.replace("ExecStart=/usr/bin/ostrel", "ExecStart=" + QFile::encodeName(ostrelPath()));
        QFile copy(dir.filePath(name));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(text);
    }
    QProcess verify;
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.setWorkingDirectory(dir.path());
    verify.start(analyze, {QStringLiteral("verify"), QStringLiteral("--man=no"), QStringLiteral("./ostrel.socket"),
                           QStringLiteral("./ostrel.service")});
    QVERIFY(verify.waitForFinished(60000));
    const QByteArray output = verify.readAll();
    QVERIFY2(verify.exitCode() == 0 && output.trimmed().isEmpty(), output.constData());
}

QTEST_GUILESS_MAIN(TestOstrelService)
#include "test_ostrelservice.moc"
