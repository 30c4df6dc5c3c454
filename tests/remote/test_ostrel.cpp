// The agent on its own: every request of the message table, the allow-list, stops and its shutdown.
#include "AgentRunner.h"

#include <QFile>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <sys/types.h>

using namespace skedo::test;

namespace {

const QRegularExpression kStarted(QStringLiteral("^([0-9a-f]{16})-!-([0-9a-f]{16})-!-s$"));

class Client {
public:
    explicit Client(const QHostAddress& from = QHostAddress::LocalHost) { bound = socket.bind(from, 0); }

    void send(const QByteArray& text, quint16 port, const QHostAddress& to = QHostAddress::LocalHost)
    {
        socket.writeDatagram(text, to, port);
    }

    // The next answer, or a null array after the timeout.
    QByteArray next(int timeoutMs = 15000)
    {
        if (!socket.hasPendingDatagrams())
            socket.waitForReadyRead(timeoutMs);
        if (!socket.hasPendingDatagrams())
            return QByteArray();
        QByteArray data = socket.receiveDatagram().data();
        return data.isNull() ? QByteArray("") : data;
    }

    bool silentFor(int ms)
    {
        QTest::qWait(ms);
        return !socket.hasPendingDatagrams();
    }

    QUdpSocket socket;
    bool bound = false;
};

bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

class TestOstrel : public QObject {
    Q_OBJECT
private slots:
    void answersTheMessageTable_data();
    void answersTheMessageTable();
    void runsAndReportsCompletion();
    void stopEndsTheWholeGroup();
    void refusesSendersOffTheAllowList();
    void endsCleanlyOnSigterm();
    void refusesRootWithoutTheFlag();
    void rejectsBadOptions();
};

void TestOstrel::answersTheMessageTable_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer"); // empty: no answer at all

    QTest::newRow("connect test") << QByteArray("connectTest") << QByteArray("connectTestPass");
    QTest::newRow("path exists") << QByteArray("-v/bin/sh") << QByteArray("-p");
    QTest::newRow("path missing") << QByteArray("-v/no/such/file") << QByteArray("-f");
    QTest::newRow("empty path") << QByteArray("-v") << QByteArray("-f");
    QTest::newRow("program missing") << QByteArray("/no/such/program --flag") << QByteArray("x-!-x-!-e");
    QTest::newRow("not executable") << QByteArray("/etc/hostname") << QByteArray("x-!-x-!-e");
    QTest::newRow("only quotes") << QByteArray("\"\"") << QByteArray("x-!-x-!-e");
    QTest::newRow("largest datagram") << QByteArray(65000, 'a') << QByteArray("x-!-x-!-e");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe-!-\x01", 7) << QByteArray("x-!-x-!-e");
    QTest::newRow("ignored -1") << QByteArray("-1") << QByteArray();
    QTest::newRow("unknown stop key") << QByteArray("-tffff") << QByteArray();
}

void TestOstrel::answersTheMessageTable()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    Client client;
    QVERIFY(client.bound);
    client.send(request, agent.port);
    if (answer.isEmpty()) {
        QVERIFY(client.silentFor(700));
    } else {
        QCOMPARE(client.next(), answer);
    }
    QCOMPARE(agent.stop(), 0);
    QVERIFY2(agent.log.contains(answer.isEmpty() ? QByteArray("ostrel:") : answer), agent.log.constData());
}

void TestOstrel::runsAndReportsCompletion()
{
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    Client client;
    // Double quotes group words; the text itself never reaches a shell, so "$HOME;x" arrives as typed.
    client.send(QStringLiteral("/bin/sh -c \"printf %s $0 >%1\" \"$HOME;x\"").arg(out).toUtf8(), agent.port);
    const QByteArray started = client.next();
    const auto m = kStarted.match(QString::fromUtf8(started));
    QVERIFY2(m.hasMatch(), started.constData());
    QVERIFY(m.captured(1) != m.captured(2));
    const QByteArray completed = client.next();
    QCOMPARE(completed, started.left(started.size() - 1) + "c");
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("$HOME;x"));

    // A quoted path with a blank is one argument.
    const QString spaced = dir.filePath(QStringLiteral("out file"));
    client.send(QStringLiteral("/usr/bin/touch \"%1\"").arg(spaced).toUtf8(), agent.port);
    const QByteArray touched = client.next();
    QVERIFY(kStarted.match(QString::fromUtf8(touched)).hasMatch());
    QCOMPARE(client.next(), touched.left(touched.size() - 1) + "c");
    QVERIFY(QFile::exists(spaced));

    // Two runs get different keys.
    client.send("/bin/true", agent.port);
    const QByteArray second = client.next();
    QVERIFY(kStarted.match(QString::fromUtf8(second)).hasMatch());
    QVERIFY(second.left(16) != started.left(16));
    QCOMPARE(client.next(), second.left(second.size() - 1) + "c");
    QCOMPARE(agent.stop(), 0);
}

void TestOstrel::stopEndsTheWholeGroup()
{
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    Client client;
    // A child that ignores SIGTERM: the stop has to come back with SIGKILL after the grace.
    client.send(QStringLiteral("/bin/sh -c \"trap '' TERM; sleep 60 & echo $$ $! > %1; wait\"").arg(pids).toUtf8(),
                agent.port);
    const QByteArray started = client.next();
    const auto m = kStarted.match(QString::fromUtf8(started));
    QVERIFY2(m.hasMatch(), started.constData());
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pids).size() > 0, 10000);
    QFile f(pids);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> both = f.readAll().trimmed().split(' ');
    QCOMPARE(both.size(), 2);

    client.send("-t" + m.captured(2).toUtf8(), agent.port);
    QCOMPARE(client.next(), started.left(started.size() - 1) + "c");
    QTRY_VERIFY_WITH_TIMEOUT(processGone(static_cast<pid_t>(both.at(0).toInt())), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(processGone(static_cast<pid_t>(both.at(1).toInt())), 10000);
    QCOMPARE(agent.stop(), 0);
    QVERIFY(agent.log.contains("stop run"));
}

void TestOstrel::refusesSendersOffTheAllowList()
{
    AgentRunner agent;
    QVERIFY2(agent.start({QStringLiteral("--allow"), QStringLiteral("127.0.0.2")}), agent.log.constData());
    Client stranger; // 127.0.0.1
    stranger.send("connectTest", agent.port);
    stranger.send("/bin/touch /tmp/never", agent.port);
    QVERIFY(stranger.silentFor(700));
    Client friendly(QHostAddress(QStringLiteral("127.0.0.2")));
    QVERIFY(friendly.bound);
    friendly.send("connectTest", agent.port);
    QCOMPARE(friendly.next(), QByteArray("connectTestPass"));
    QCOMPARE(agent.stop(), 0);
    QVERIFY(agent.log.contains("refused"));
    QVERIFY(!agent.log.contains("/tmp/never"));
}

void TestOstrel::endsCleanlyOnSigterm()
{
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    Client client;
    client.send(QStringLiteral("/bin/sh -c \"echo $$ > %1; exec sleep 60\"").arg(pidFile).toUtf8(), agent.port);
    QVERIFY(kStarted.match(QString::fromUtf8(client.next())).hasMatch());
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, 10000);
    QFile f(pidFile);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const pid_t child = static_cast<pid_t>(f.readAll().trimmed().toInt());
    QCOMPARE(agent.stop(), 0);
    QVERIFY(processGone(child));
    QVERIFY(agent.log.contains("stopped"));
}

void TestOstrel::refusesRootWithoutTheFlag()
{
    if (::geteuid() != 0)
        QSKIP("needs root to see the refusal");
    QProcess p;
    p.start(ostrelPath(), {QStringLiteral("--port"), QStringLiteral("0")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(p.readAllStandardError().contains("refusing to run as root"));
}

void TestOstrel::rejectsBadOptions()
{
    for (const QStringList& args : {QStringList{"--port", "70000"}, QStringList{"--allow", "not-an-address"},
                                    QStringList{"--grace-ms", "x"}, QStringList{"extra"}}) {
        QProcess p;
        p.start(ostrelPath(), args + QStringList{"--allow-root"});
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!p.readAllStandardError().isEmpty());
    }
}

QTEST_GUILESS_MAIN(TestOstrel)
#include "test_ostrel.moc"
