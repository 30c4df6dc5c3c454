// The agent on its own: every request of the message table, the allow-list, stops and its shutdown.
#include "AgentRunner.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QMap>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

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

// The local addresses of the UDP sockets of pid, as `ss -ulpn` shows them ("127.0.0.1:1002").
QStringList udpListenAddresses(qint64 pid)
{
    QProcess ss;
    ss.start(QStringLiteral("ss"), {QStringLiteral("-H"), QStringLiteral("-ulpn")});
    if (!ss.waitForFinished(10000))
        return {QStringLiteral("ss did not finish")};
    QStringList out;
    const QByteArray marker = "pid=" + QByteArray::number(pid) + ",";
    for (const QByteArray& line : ss.readAllStandardOutput().split('\n')) {
        if (!line.contains(marker))
            continue;
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() > 3)
            out.append(QString::fromUtf8(columns.at(3)));
    }
    out.sort();
    return out;
}

// The pid an "-> s" log line gives for the run with this run key.
qint64 runPid(const QByteArray& log, const QString& runKey)
{
    static const QRegularExpression line(QStringLiteral("-> s, pid (\\d+), run key ([0-9a-f]{16})"));
    auto it = line.globalMatch(QString::fromUtf8(log));
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(2) == runKey)
            return m.captured(1).toLongLong();
    }
    return 0;
}

} // namespace

class TestOstrel : public QObject {
    Q_OBJECT
private slots:
    void answersTheMessageTable_data();
    void answersTheMessageTable();
    void runsAndReportsCompletion();
    void stopEndsTheWholeGroup();
    void liveRunsNameTheAskersRunsOnly();
    void refusesSendersOffTheAllowList();
    void endsCleanlyOnSigterm();
    void refusesRootWithoutTheFlag();
    void rejectsBadOptions();
    void failedStartsLeaveNoDescriptor();
    void runsHoldOnlyTheStandardDescriptors();
    void capRefusesRunsBeyondIt();
    void listensWhereTheOptionsSay_data();
    void listensWhereTheOptionsSay();
    void floodWritesOneLinePerSender();
    void programAllowList_data();
    void programAllowList();
    void refusesEveryProgramUntilAllowed_data();
    void refusesEveryProgramUntilAllowed();
    void settingsFromTheConfigurationFile();
    void rejectsBadConfigurationFiles_data();
    void rejectsBadConfigurationFiles();
};

void TestOstrel::answersTheMessageTable_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("answer"); // empty: no answer at all; "-e": any failure with its reason

    QTest::newRow("connect test") << QByteArray("connectTest") << QByteArray("connectTestPass");
    QTest::newRow("path exists") << QByteArray("-v/bin/sh") << QByteArray("-p");
    QTest::newRow("path missing") << QByteArray("-v/no/such/file") << QByteArray("-f");
    QTest::newRow("empty path") << QByteArray("-v") << QByteArray("-f");
    QTest::newRow("program missing") << QByteArray("/no/such/program --flag") << QByteArray("-e");
    QTest::newRow("not executable") << QByteArray("/etc/hostname") << QByteArray("-e");
    QTest::newRow("only quotes") << QByteArray("\"\"") << QByteArray("-e");
    QTest::newRow("largest datagram") << QByteArray(65000, 'a') << QByteArray("-e");
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe-!-\x01", 7) << QByteArray("-e");
    QTest::newRow("ignored -1") << QByteArray("-1") << QByteArray();
    QTest::newRow("unknown stop key") << QByteArray("-tffff") << QByteArray();
}

void TestOstrel::answersTheMessageTable()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, answer);
    AgentRunner agent;
    agent.programs << QStringLiteral("/no/such/program") << QStringLiteral("/etc/hostname");
    QVERIFY2(agent.start(), agent.log.constData());
    Client client;
    QVERIFY(client.bound);
    client.send(request, agent.port);
    if (answer.isEmpty()) {
        QVERIFY(client.silentFor(700));
    } else if (answer == "-e") {
        // Three fields with "e" third, then why: the scheduler reads only the event code.
        const QByteArray failed = client.next();
        QVERIFY2(failed.startsWith("x-!-x-!-e-!-") && failed.size() > 12, failed.constData());
        answer = "-> e (" + failed.mid(12) + ")";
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

// The live-runs question: each sender is told of its own runs that are still alive, by their keys.
void TestOstrel::liveRunsNameTheAskersRunsOnly()
{
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    Client first;
    Client second(QHostAddress(QStringLiteral("127.0.0.2")));
    QVERIFY(first.bound && second.bound);
    first.send("-v-!-liveRuns", agent.port);
    QCOMPARE(first.next(), QByteArray("liveRuns"));

    first.send("/bin/sleep 30", agent.port);
    const QByteArray mine = first.next();
    QVERIFY2(kStarted.match(QString::fromUtf8(mine)).hasMatch(), mine.constData());
    second.send("/bin/sleep 30", agent.port);
    const QByteArray theirs = second.next();
    QVERIFY2(kStarted.match(QString::fromUtf8(theirs)).hasMatch(), theirs.constData());
    const QByteArray myKeys = mine.left(mine.size() - 4); // without "-!-s"
    first.send("-v-!-liveRuns", agent.port);
    QCOMPARE(first.next(), "liveRuns-!-" + myKeys);
    second.send("-v-!-liveRuns", agent.port);
    QCOMPARE(second.next(), "liveRuns-!-" + theirs.left(theirs.size() - 4));

    // A run that has ended is no longer named.
    first.send("-t" + myKeys.mid(19), agent.port);
    QCOMPARE(first.next(), myKeys + "-!-c");
    first.send("-v-!-liveRuns", agent.port);
    QCOMPARE(first.next(), QByteArray("liveRuns"));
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

// A request naming a program that cannot start used to leave a pipe open each time, until the
// descriptor limit made every later run fail.
void TestOstrel::failedStartsLeaveNoDescriptor()
{
    AgentRunner agent;
    agent.programs << QStringLiteral("/no/such/program") << QStringLiteral("/etc/hostname");
    QVERIFY2(agent.start(), agent.log.constData());
    Client client;
    client.send("connectTest", agent.port);
    QCOMPARE(client.next(), QByteArray("connectTestPass"));
    const QMap<int, QString> before = descriptors(agent.process.processId());
    QVERIFY(!before.isEmpty());
    for (int i = 0; i < 2000; ++i) {
        client.send(i % 2 ? "/no/such/program" : "/etc/hostname --x", agent.port);
        const QByteArray failed = client.next();
        QVERIFY2(failed.startsWith("x-!-x-!-e"), failed.constData());
    }
    QCOMPARE(descriptors(agent.process.processId()).size(), before.size());
    client.send("/bin/true", agent.port);
    QVERIFY(kStarted.match(QString::fromUtf8(client.next())).hasMatch());
    QVERIFY(client.next().endsWith("-!-c"));
    QCOMPARE(descriptors(agent.process.processId()).size(), before.size());
    QCOMPARE(agent.stop(), 0);
    // The failures' lines are held back too: one for the sender, not two thousand.
    QVERIFY2(agent.log.count("-> e (") < 5, agent.log.constData());
}

void TestOstrel::runsHoldOnlyTheStandardDescriptors()
{
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    Client client;
    client.send("/bin/sleep 30", agent.port);
    const auto m = kStarted.match(QString::fromUtf8(client.next()));
    QVERIFY(m.hasMatch());
    QTRY_VERIFY_WITH_TIMEOUT(runPid(agent.log, m.captured(1)) > 0, 10000);
    const qint64 pid = runPid(agent.log, m.captured(1));
    QMap<int, QString> held;
    QTRY_VERIFY_WITH_TIMEOUT(!(held = settledDescriptors(pid)).isEmpty(), 10000);
    QStringList shown;
    for (auto it = held.cbegin(); it != held.cend(); ++it)
        shown << QString::number(it.key()) + QStringLiteral(" -> ") + it.value();
    QVERIFY2(held.keys() == (QList<int>{0, 1, 2}), qPrintable(shown.join(QStringLiteral(", "))));
    for (const QString& target : held)
        QCOMPARE(target, QStringLiteral("/dev/null"));
    QCOMPARE(::getpgid(static_cast<pid_t>(pid)), static_cast<pid_t>(pid)); // a group of its own
    QCOMPARE(agent.stop(), 0);
    QVERIFY(processGone(static_cast<pid_t>(pid)));
}

void TestOstrel::capRefusesRunsBeyondIt()
{
    AgentRunner agent;
    QVERIFY2(agent.start({QStringLiteral("--max-runs"), QStringLiteral("3")}), agent.log.constData());
    Client client;
    QStringList stopKeys;
    for (int i = 0; i < 3; ++i) {
        client.send("/bin/sleep 30", agent.port);
        const auto m = kStarted.match(QString::fromUtf8(client.next()));
        QVERIFY(m.hasMatch());
        stopKeys << m.captured(2);
    }
    client.send("/bin/sleep 30", agent.port);
    QCOMPARE(client.next(), QByteArray("x-!-x-!-e-!-3 runs at once already"));

    // A run that ends makes room for the next.
    client.send("-t" + stopKeys.first().toUtf8(), agent.port);
    QVERIFY(client.next().endsWith("-!-c"));
    client.send("/bin/sleep 30", agent.port);
    QVERIFY(kStarted.match(QString::fromUtf8(client.next())).hasMatch());
    QCOMPARE(agent.stop(), 0);
    QVERIFY(agent.log.contains("shutting down; stopping 3 run(s)"));
}

void TestOstrel::listensWhereTheOptionsSay_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("addresses"); // with %1 for the port
    QTest::newRow("default: loopback only") << QStringList{} << QStringList{"127.0.0.1:%1", "[::1]:%1"};
    QTest::newRow("loopback allow-list") << QStringList{"--allow", "127.0.0.2,::1"}
                                         << QStringList{"127.0.0.1:%1", "[::1]:%1"};
    QTest::newRow("network allow-list") << QStringList{"--allow", "192.0.2.0/24"} << QStringList{"*:%1"};
    QTest::newRow("named address") << QStringList{"--listen", "127.0.0.2", "--allow", "192.0.2.0/24"}
                                   << QStringList{"127.0.0.2:%1"};
}

void TestOstrel::listensWhereTheOptionsSay()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, addresses);
    AgentRunner agent;
    QVERIFY2(agent.start(options), agent.log.constData());
    QStringList expected;
    for (const QString& a : addresses)
        expected << a.arg(agent.port);
    // On loopback only, also where this machine's own name points when that is a loopback address.
    if (addresses.contains(QStringLiteral("127.0.0.1:%1"))) {
        for (const QHostAddress& own : QHostInfo::fromName(QHostInfo::localHostName()).addresses()) {
            const QString text =
                (own.protocol() == QAbstractSocket::IPv6Protocol ? QStringLiteral("[%1]:%2") : QStringLiteral("%1:%2"))
                    .arg(own.toString())
                    .arg(agent.port);
            if (own.isLoopback() && !expected.contains(text))
                expected << text;
        }
    }
    expected.sort();
    QCOMPARE(udpListenAddresses(agent.process.processId()), expected);
    QCOMPARE(agent.stop(), 0);
}

void TestOstrel::floodWritesOneLinePerSender()
{
    AgentRunner agent;
    QVERIFY2(agent.start({QStringLiteral("--allow"), QStringLiteral("127.0.0.2")}), agent.log.constData());
    Client stranger;
    Client friendly(QHostAddress(QStringLiteral("127.0.0.2")));
    for (int i = 0; i < 10'000; ++i) {
        stranger.send("/bin/true", agent.port);
        friendly.send("-1", agent.port);
        friendly.send("-tnosuchkey", agent.port);
        if (i % 100 == 0)
            QTest::qWait(1); // as fast as the agent reads, so that the kernel drops none of them
    }
    // The agent still serves; on a loaded machine the first test may drown in the flood's queue.
    QByteArray pass;
    for (int attempt = 0; attempt < 20 && pass.isEmpty(); ++attempt) {
        friendly.send("connectTest", agent.port);
        pass = friendly.next(1000);
    }
    QCOMPARE(pass, QByteArray("connectTestPass"));
    QCOMPARE(agent.stop(), 0);
    QCOMPARE(agent.log.count("refused, not on the allow-list"), 1);
    QCOMPARE(agent.log.count("\"-1\" ignored"), 1);
    QCOMPARE(agent.log.count("no such run"), 1);
    QVERIFY2(agent.log.count("\n") < 40, agent.log.constData());
}

void TestOstrel::programAllowList_data()
{
    QTest::addColumn<QString>("request"); // %1: the allowed folder
    QTest::addColumn<QString>("answer");  // "s", "e", "-p" or "-f"
    QTest::newRow("listed program") << "/bin/true"
                                    << "s";
    QTest::newRow("matched by a wildcard") << "/bin/sleep 0"
                                           << "s";
    QTest::newRow("program in a listed folder") << "%1/sub/job"
                                                << "s";
    QTest::newRow("other program") << "/bin/sh -c true"
                                   << "e";
    QTest::newRow("wildcard does not cross a folder") << "/bin/sub/sleep"
                                                      << "e";
    QTest::newRow("out of the folder by ..") << "%1/../../bin/sh -c true"
                                             << "e";
    QTest::newRow("folder's own name as a prefix") << "%1x/job"
                                                   << "e";
    QTest::newRow("bare name found on PATH elsewhere") << "sh -c true"
                                                       << "e";
    QTest::newRow("check of a listed program") << "-v/bin/true"
                                               << "-p";
    QTest::newRow("check of another program") << "-v/bin/sh"
                                              << "-f";
    QTest::newRow("check out of the folder") << "-v%1/../../bin/sh"
                                             << "-f";
}

void TestOstrel::programAllowList()
{
    QFETCH(QString, request);
    QFETCH(QString, answer);
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("jobs"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/sub")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("x")));
    for (const QString& job : {folder + QStringLiteral("/sub/job"), folder + QStringLiteral("x/job")}) {
        QFile script(job);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    AgentRunner agent;
    QVERIFY2(agent.start({QStringLiteral("--allow-program"), QStringLiteral("/bin/true"),
                          QStringLiteral("--allow-program"), QStringLiteral("/bin/sl*p,") + folder + QLatin1Char('/')}),
             agent.log.constData());
    Client client;
    client.send(request.arg(folder).toUtf8(), agent.port);
    const QByteArray got = client.next();
    if (answer == QLatin1String("s")) {
        QVERIFY2(kStarted.match(QString::fromUtf8(got)).hasMatch(), got.constData());
        QVERIFY(client.next().endsWith("-!-c"));
    } else if (answer == QLatin1String("e")) {
        QCOMPARE(got, QByteArray("x-!-x-!-e-!-not on the program allow-list"));
    } else {
        QCOMPARE(got, answer.toUtf8());
    }
    QCOMPARE(agent.stop(), 0);
    if (answer == QLatin1String("e") || answer == QLatin1String("-f"))
        QVERIFY2(agent.log.contains("allow-list"), agent.log.constData());
}

void TestOstrel::refusesEveryProgramUntilAllowed_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("runs");
    QTest::newRow("no settings at all") << QStringList{} << false;
    QTest::newRow("other senders allowed, still no program") << QStringList{"--allow", "127.0.0.0/8"} << false;
    QTest::newRow("every program, by the root folder") << QStringList{"--allow-program", "/"} << true;
}

// Any account of the machine can send to a loopback agent: by default nothing it asks for runs,
// and the answer says why.
void TestOstrel::refusesEveryProgramUntilAllowed()
{
    QFETCH(QStringList, options);
    QFETCH(bool, runs);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("touched"));
    AgentRunner agent;
    agent.programs.clear();
    QVERIFY2(agent.start(options), agent.log.constData());
    const QByteArray refusal = "x-!-x-!-e-!-no program may run: AllowProgram is not set";
    Client client;
    client.send(QStringLiteral("/usr/bin/touch %1").arg(marker).toUtf8(), agent.port);
    const QByteArray answer = client.next();
    if (runs) {
        QVERIFY2(kStarted.match(QString::fromUtf8(answer)).hasMatch(), answer.constData());
        QVERIFY(client.next().endsWith("-!-c"));
        QVERIFY(QFile::exists(marker));
        QVERIFY(QFile::remove(marker));
    } else {
        QCOMPARE(answer, refusal);
    }
    client.send("-v/bin/true", agent.port);
    QCOMPARE(client.next(), runs ? QByteArray("-p") : QByteArray("-f"));

    // The same from another account, as an unprivileged user of the machine would send it.
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::geteuid() == 0 && !setpriv.isEmpty()) {
        QProcess other;
        other.start(setpriv,
                    {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                     QStringLiteral("--clear-groups"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"),
                     QStringLiteral("import socket,sys; s=socket.socket(2,2); s.settimeout(10); "
                                    "s.sendto(sys.argv[1].encode(), ('127.0.0.1', %1)); "
                                    "sys.stdout.write(s.recv(1000).decode())")
                         .arg(agent.port),
                     QStringLiteral("/usr/bin/touch ") + marker});
        QVERIFY(other.waitForFinished(20000));
        const QByteArray got = other.readAllStandardOutput();
        if (runs) {
            QVERIFY2(kStarted.match(QString::fromUtf8(got)).hasMatch(), got + other.readAllStandardError());
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        } else {
            QCOMPARE(got, refusal);
        }
    }
    QCOMPARE(agent.stop(), 0);
    QCOMPARE(QFile::exists(marker), runs);
    if (!runs) {
        QVERIFY2(agent.log.contains("no program (AllowProgram is not set)"), agent.log.constData());
        QVERIFY2(agent.log.contains("-f (no program may run: AllowProgram is not set)"), agent.log.constData());
    }
}

void TestOstrel::settingsFromTheConfigurationFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ostrel.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("; the agent of the build machine\n"
               "Allow=127.0.0.2, 127.0.0.3\n"
               "MaxRuns=1\n"
               "AllowProgram=/bin/sleep\n");
    file.close();

    AgentRunner agent;
    QVERIFY2(agent.start({QStringLiteral("--config"), path}), agent.log.constData());
    QVERIFY(agent.log.contains("settings read from " + path.toUtf8()));
    Client stranger;
    stranger.send("connectTest", agent.port);
    QVERIFY(stranger.silentFor(500));
    Client friendly(QHostAddress(QStringLiteral("127.0.0.3")));
    friendly.send("/bin/true", agent.port);
    QCOMPARE(friendly.next(), QByteArray("x-!-x-!-e-!-not on the program allow-list"));
    friendly.send("/bin/sleep 30", agent.port);
    QVERIFY(kStarted.match(QString::fromUtf8(friendly.next())).hasMatch());
    friendly.send("/bin/sleep 30", agent.port);
    QCOMPARE(friendly.next(), QByteArray("x-!-x-!-e-!-1 runs at once already"));
    QCOMPARE(agent.stop(), 0);

    // The command line wins over the file.
    AgentRunner local;
    QVERIFY2(local.start({QStringLiteral("--config"), path, QStringLiteral("--allow"), QStringLiteral("127.0.0.1")}),
             local.log.constData());
    stranger.send("connectTest", local.port);
    QCOMPARE(stranger.next(), QByteArray("connectTestPass"));
    QCOMPARE(local.stop(), 0);
}

void TestOstrel::rejectsBadConfigurationFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<QByteArray>("reason");
    QTest::newRow("missing file") << QByteArray() << QByteArray("cannot read the configuration file");
    QTest::newRow("unknown setting") << QByteArray("Alow=10.0.0.1\n") << QByteArray("unknown setting Alow");
    QTest::newRow("bad port") << QByteArray("Port=99999\n") << QByteArray("Port needs a number");
    QTest::newRow("bad address") << QByteArray("Allow=10.0.0.0/8, somewhere\n") << QByteArray("Allow needs");
    QTest::newRow("relative program") << QByteArray("AllowProgram=bin/job\n") << QByteArray("AllowProgram needs");
    QTest::newRow("no runs at all") << QByteArray("MaxRuns=0\n") << QByteArray("MaxRuns needs");
}

void TestOstrel::rejectsBadConfigurationFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ostrel.conf"));
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QProcess p;
    p.start(ostrelPath(), {QStringLiteral("--config"), path, QStringLiteral("--allow-root")});
    QVERIFY(p.waitForFinished(10000));
    QCOMPARE(p.exitCode(), 2);
    const QByteArray error = p.readAllStandardError();
    QVERIFY2(error.contains(reason), error.constData());
}

QTEST_GUILESS_MAIN(TestOstrel)
#include "test_ostrel.moc"
