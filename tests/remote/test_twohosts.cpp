// Two real hosts: the scheduler's remote path in one network namespace, the ostrel agent in another.
//
// The test program creates the namespaces and the veth pairs between them, starts ostrel in the
// agents' namespaces and runs itself again in the scheduler's namespace (SKEDO_TWOHOSTS_SIDE names
// the part a re-run plays). The links carry only TEST-NET-1 and TEST-NET-2 addresses (192.0.2.0/24,
// 198.51.100.0/24) and the namespaces have no other way out: no default route, no bridge, nothing
// reaches the real network.
#include "RemoteFixture.h"

#include "engine/Monitor.h"
#include "remote/RemoteAnswer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

const char kSideVariable[] = "SKEDO_TWOHOSTS_SIDE";
const char kPeerVariable[] = "SKEDO_TWOHOSTS_PEER";     // the agent's namespace, where the forger runs
const char kNameVariable[] = "SKEDO_TWOHOSTS_NAME";     // the agent's host name, when a hosts file has it
const char kSecondVariable[] = "SKEDO_TWOHOSTS_SECOND"; // set when the second agent's host is up

const QString kSchedulerAddress = QStringLiteral("192.0.2.1");
const QString kAgentAddress = QStringLiteral("192.0.2.2");
const QString kThirdAddress = QStringLiteral("192.0.2.3"); // also on the agent's host; not the agent
const QString kAgentName = QStringLiteral("agent-b.test");
const QString kLink = QStringLiteral("skedo0");
// The second agent's host, on a link of its own.
const QString kSchedulerSecondAddress = QStringLiteral("198.51.100.1");
const QString kSecondAgentAddress = QStringLiteral("198.51.100.2");
const QString kSecondLink = QStringLiteral("skedo1");
const char kNetnsDir[] = "/etc/netns";            // `ip netns exec NAME` lays /etc/netns/NAME/* over /etc
constexpr quint16 kAgentPort = kDefaultAgentPort; // a private namespace has every port free

// Nothing this program sends may leave the documentation block.
bool inTestNet(const QHostAddress& address)
{
    return address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("192.0.2.0/24"))) ||
           address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("198.51.100.0/24")));
}

QString ipCommand()
{
    QString found = QStandardPaths::findExecutable(QStringLiteral("ip"));
    if (found.isEmpty())
        found =
            QStandardPaths::findExecutable(QStringLiteral("ip"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                  QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    return found;
}

struct Outcome {
    bool ok = false;
    QByteArray output;
};

Outcome runCommand(const QString& program, const QStringList& args, int timeoutMs = 30000,
                   const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setProcessEnvironment(env);
    p.start(program, args);
    Outcome out;
    if (!p.waitForStarted(10000)) {
        out.output = p.errorString().toUtf8();
        return out;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        out.output = p.readAll() + "\n(timed out)";
        return out;
    }
    out.output = p.readAll();
    out.ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return out;
}

QProcessEnvironment sideEnvironment(const QString& side)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kSideVariable), side);
    return env;
}

// A run killed outright (a ctest timeout) cannot clean up; the next run removes what it left,
// the namespaces and hosts files named after a process that is gone.
void removeLeftovers(const QString& ip)
{
    static const QRegularExpression ours(QStringLiteral("^skedo-(sched|agent|second)-(\\d+)$"));
    QStringList names = QDir(QString::fromLatin1(kNetnsDir)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const Outcome list = runCommand(ip, {QStringLiteral("netns"), QStringLiteral("list")});
    for (const QByteArray& line : list.output.split('\n'))
        names.append(QString::fromUtf8(line.split(' ').value(0)));
    for (const QString& name : std::as_const(names)) {
        const auto m = ours.match(name);
        if (!m.hasMatch() || QFileInfo::exists(QStringLiteral("/proc/") + m.captured(2)))
            continue;
        runCommand(ip, {QStringLiteral("netns"), QStringLiteral("delete"), name});
        QDir(QString::fromLatin1(kNetnsDir) + QLatin1Char('/') + name).removeRecursively();
    }
}

// The two namespaces and the veth pair between them; removed again however the test ends (the
// pair goes with its namespaces).
class NamespacePair {
public:
    explicit NamespacePair(QString ip) : ip_(std::move(ip))
    {
        const QString pid = QString::number(::getpid());
        scheduler = QStringLiteral("skedo-sched-") + pid;
        agent = QStringLiteral("skedo-agent-") + pid;
        second = QStringLiteral("skedo-second-") + pid;
    }
    ~NamespacePair()
    {
        for (const QString& name : std::as_const(created_))
            runCommand(ip_, {QStringLiteral("netns"), QStringLiteral("delete"), name});
        if (!hostsDir_.isEmpty())
            QDir(hostsDir_).removeRecursively();
        if (madeNetnsDir_)
            QDir().rmdir(QString::fromLatin1(kNetnsDir)); // only when empty: another's files stay
    }
    NamespacePair(const NamespacePair&) = delete;
    NamespacePair& operator=(const NamespacePair&) = delete;

    bool create()
    {
        for (const QString& name : {scheduler, agent, second}) {
            const Outcome out = runCommand(ip_, {QStringLiteral("netns"), QStringLiteral("add"), name});
            if (!out.ok)
                return fail(QStringLiteral("ip netns add ") + name, out);
            created_.append(name);
        }
        return true;
    }

    bool connect()
    {
        const QList<QStringList> steps{
            {QStringLiteral("-n"), scheduler, QStringLiteral("link"), QStringLiteral("add"), kLink,
             QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"), kLink,
             QStringLiteral("netns"), agent},
            address(scheduler, kSchedulerAddress),
            address(agent, kAgentAddress),
            address(agent, kThirdAddress), // added second, so never the source of the agent's answers
            {QStringLiteral("-n"), scheduler, QStringLiteral("link"), QStringLiteral("add"), kSecondLink,
             QStringLiteral("type"), QStringLiteral("veth"), QStringLiteral("peer"), QStringLiteral("name"),
             kSecondLink, QStringLiteral("netns"), second},
            address(scheduler, kSchedulerSecondAddress, kSecondLink),
            address(second, kSecondAgentAddress, kSecondLink),
            up(scheduler, QStringLiteral("lo")),
            up(agent, QStringLiteral("lo")),
            up(second, QStringLiteral("lo")),
            up(scheduler, kLink),
            up(agent, kLink),
            up(scheduler, kSecondLink),
            up(second, kSecondLink),
        };
        for (const QStringList& step : steps) {
            const Outcome out = runCommand(ip_, step);
            if (!out.ok)
                return fail(QStringLiteral("ip ") + step.join(QLatin1Char(' ')), out);
        }
        // The carrier of a veth end comes up shortly after both ends are up.
        const QList<QPair<QString, QString>> ends{
            {scheduler, kLink}, {agent, kLink}, {scheduler, kSecondLink}, {second, kSecondLink}};
        for (const auto& [name, link] : ends) {
            QDeadlineTimer deadline(15000);
            for (;;) {
                const Outcome out =
                    runCommand(ip_, {QStringLiteral("-n"), name, QStringLiteral("link"), QStringLiteral("show"), link});
                if (out.ok && out.output.contains("state UP"))
                    break;
                if (deadline.hasExpired())
                    return fail(QStringLiteral("the veth end in ") + name + QStringLiteral(" came not up"), out);
                QTest::qWait(50);
            }
        }
        return true;
    }

    // A hosts file that `ip netns exec` lays over /etc/hosts inside the scheduler's namespace.
    bool addHostName(const QString& name, const QString& address)
    {
        madeNetnsDir_ = !QFileInfo::exists(QString::fromLatin1(kNetnsDir));
        const QString dir = QString::fromLatin1(kNetnsDir) + QLatin1Char('/') + scheduler;
        if (!QDir().mkpath(dir))
            return false;
        hostsDir_ = dir;
        QFile hosts(dir + QStringLiteral("/hosts"));
        if (!hosts.open(QIODevice::WriteOnly))
            return false;
        const QByteArray text = "127.0.0.1 localhost\n" + address.toUtf8() + ' ' + name.toUtf8() + '\n';
        return hosts.write(text) == text.size();
    }

    QStringList exec(const QString& name, const QStringList& command) const
    {
        return QStringList{QStringLiteral("netns"), QStringLiteral("exec"), name} + command;
    }

    QString scheduler, agent, second, error;

private:
    static QStringList address(const QString& name, const QString& address, const QString& link = kLink)
    {
        return {
            QStringLiteral("-n"),  name, QStringLiteral("addr"), QStringLiteral("add"), address + QStringLiteral("/24"),
            QStringLiteral("dev"), link};
    }
    static QStringList up(const QString& name, const QString& device)
    {
        return {QStringLiteral("-n"),  name,   QStringLiteral("link"),
                QStringLiteral("set"), device, QStringLiteral("up")};
    }
    bool fail(const QString& what, const Outcome& out)
    {
        error = what + QStringLiteral(": ") + QString::fromUtf8(out.output).trimmed();
        return false;
    }

    QString ip_;
    QStringList created_;
    QString hostsDir_;
    bool madeNetnsDir_ = false;
};

// ostrel on an agent's host, on the fixed agent port, serving only the scheduler's address there.
class RemoteAgent {
public:
    RemoteAgent(const QString& ip, const NamespacePair& net, const QString& host, const QString& scheduler)
    {
        process.setProgram(ip);
        process.setArguments(net.exec(host, {ostrelPath(), QStringLiteral("--port"), QString::number(kAgentPort),
                                             QStringLiteral("--allow"), scheduler, QStringLiteral("--allow-root"),
                                             QStringLiteral("--allow-program"), QStringLiteral("/bin/sleep,/bin/true"),
                                             QStringLiteral("--grace-ms"), QStringLiteral("500")}));
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, [this] { log += process.readAll(); });
    }
    ~RemoteAgent() { stop(); }

    bool start()
    {
        process.start();
        if (!process.waitForStarted(10000))
            return false;
        const QByteArray ready = "listening on UDP port " + QByteArray::number(kAgentPort);
        QDeadlineTimer deadline(15000);
        while (!log.contains(ready) && process.state() == QProcess::Running && !deadline.hasExpired())
            QTest::qWait(50);
        return log.contains(ready);
    }

    // `ip netns exec` replaces itself with ostrel, so the signal reaches the agent.
    int stop()
    {
        const int code = terminateAndWait(process);
        log += process.readAll();
        return code;
    }

    QProcess process;
    QByteArray log;
};

// The forger's part, run in the agent's namespace: one datagram from the third address.
int forgeAnswer()
{
    const QHostAddress from(qEnvironmentVariable("SKEDO_TWOHOSTS_FROM"));
    const QHostAddress to(qEnvironmentVariable("SKEDO_TWOHOSTS_TO"));
    const quint16 port = static_cast<quint16>(qEnvironmentVariableIntValue("SKEDO_TWOHOSTS_PORT"));
    const QByteArray text = qgetenv("SKEDO_TWOHOSTS_TEXT");
    if (!inTestNet(from) || !inTestNet(to) || port == 0) {
        std::fprintf(stderr, "forger: refusing to send outside 192.0.2.0/24\n");
        return 2;
    }
    QUdpSocket socket;
    if (!socket.bind(from, 0)) {
        std::fprintf(stderr, "forger: cannot bind %s: %s\n", qPrintable(from.toString()),
                     qPrintable(socket.errorString()));
        return 3;
    }
    if (socket.writeDatagram(text, to, port) != text.size()) {
        std::fprintf(stderr, "forger: cannot send: %s\n", qPrintable(socket.errorString()));
        return 4;
    }
    return 0;
}

} // namespace

// The scheduler's host: the remote path as the program runs it, against the agent across the link.
class SchedulerSide : public QObject {
    Q_OBJECT

    void putTask(RemoteFixture& fx, const QString& machine)
    {
        fx.useAgentPort(kAgentPort);
        fx.addTask(1, QStringLiteral("/bin/sleep"), machine);
    }

    // One datagram to the scheduler's port from the third address, sent from the agent's host.
    bool forge(const QByteArray& text, quint16 port, QByteArray& output)
    {
        QProcessEnvironment env = sideEnvironment(QStringLiteral("forger"));
        env.insert(QStringLiteral("SKEDO_TWOHOSTS_FROM"), kThirdAddress);
        env.insert(QStringLiteral("SKEDO_TWOHOSTS_TO"), kSchedulerAddress);
        env.insert(QStringLiteral("SKEDO_TWOHOSTS_PORT"), QString::number(port));
        env.insert(QStringLiteral("SKEDO_TWOHOSTS_TEXT"), QString::fromUtf8(text));
        const Outcome out = runCommand(ipCommand(),
                                       {QStringLiteral("netns"), QStringLiteral("exec"),
                                        qEnvironmentVariable(kPeerVariable), QCoreApplication::applicationFilePath()},
                                       30000, env);
        output = out.output;
        return out.ok;
    }

private slots:
    void initTestCase()
    {
        // Only inside the namespace the outer run made: its link address is here, nothing else is.
        QVERIFY2(QNetworkInterface::allAddresses().contains(QHostAddress(kSchedulerAddress)),
                 "not inside the scheduler's namespace");
        isolateSettings();
    }
    void runStartsAndCompletes_data();
    void runStartsAndCompletes();
    void twoTasksDueTogether_data();
    void twoTasksDueTogether();
    void forgedAnswerDroppedAndUserStops();
};

void SchedulerSide::runStartsAndCompletes_data()
{
    QTest::addColumn<QString>("machine");
    QTest::newRow("address") << kAgentAddress;
    QTest::newRow("name from the hosts file") << kAgentName;
}

void SchedulerSide::runStartsAndCompletes()
{
    QFETCH(QString, machine);
    if (machine == kAgentName) {
        if (qEnvironmentVariable(kNameVariable) != kAgentName)
            QSKIP("no hosts file for the scheduler's namespace");
        const QHostInfo info = QHostInfo::fromName(machine);
        QVERIFY2(!info.addresses().isEmpty(), qPrintable(info.errorString()));
        for (const QHostAddress& a : info.addresses())
            QVERIFY2(a == QHostAddress(kAgentAddress), qPrintable(a.toString()));
    }
    RemoteFixture fx;
    putTask(fx, machine);
    TaskTable& t = taskTable();
    t.at(1, Field::emailOnLaunch) = QStringLiteral("1");
    t.at(1, Field::launchAddresses) = QStringLiteral("a@x.test");
    t.at(1, Field::launchMessage) = QStringLiteral("started");
    t.at(1, Field::emailOnComplete) = QStringLiteral("1");
    t.at(1, Field::completeAddresses) = QStringLiteral("c@x.test");
    t.at(1, Field::completeMessage) = QStringLiteral("done");

    executeRemoteTask(1, machine, QStringLiteral("/bin/sleep 0.5"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 30000);
    QVERIFY(reported(QStringLiteral("- Began task 1 /bin/sleep on %1 .").arg(machine)));
    QCOMPARE(fx.mails.size(), 1);
    QCOMPARE(fx.mails.at(0).recipient, QStringLiteral("a@x.test"));
    QCOMPARE(fx.mails.at(0).body, QStringLiteral("started"));

    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 30000);
    QVERIFY(reported(QStringLiteral("- Completed task 1 /bin/sleep on %1.").arg(machine)));
    QVERIFY(fx.reply(1).isEmpty());
    QCOMPARE(fx.mails.size(), 2);
    QCOMPARE(fx.mails.at(1).recipient, QStringLiteral("c@x.test"));
    QCOMPARE(droppedDatagramCount(), 0);
}

void SchedulerSide::twoTasksDueTogether_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("on two hosts") << kAgentAddress << kSecondAgentAddress;
    QTest::newRow("on one host") << kAgentAddress << kAgentAddress;
}

// Sent in one tick, as the launcher sends two tasks due at the same time: each gets its own run.
void SchedulerSide::twoTasksDueTogether()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QVERIFY2(qEnvironmentVariableIsSet(kSecondVariable), "the second agent's host is not up");
    RemoteFixture fx;
    fx.useAgentPort(kAgentPort);
    fx.addTask(1, QStringLiteral("/bin/sleep"), first);
    fx.addTask(2, QStringLiteral("/bin/true"), second);
    executeRemoteTask(1, first, QStringLiteral("/bin/sleep 0.5"));
    executeRemoteTask(2, second, QStringLiteral("/bin/true"));

    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task 1 /bin/sleep on %1.").arg(first)), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task 2 /bin/true on %1.").arg(second)), 30000);
    QVERIFY(reported(QStringLiteral("- Began task 1 /bin/sleep on %1 .").arg(first)));
    QVERIFY(reported(QStringLiteral("- Began task 2 /bin/true on %1 .").arg(second)));
    QCOMPARE(fx.status(1), statustext::active);
    QCOMPARE(fx.status(2), statustext::active);
    QVERIFY(fx.reply(1).isEmpty() && fx.reply(2).isEmpty());
    QCOMPARE(droppedDatagramCount(), 0);
}

void SchedulerSide::forgedAnswerDroppedAndUserStops()
{
    RemoteFixture fx;
    putTask(fx, kAgentAddress);
    executeRemoteTask(1, kAgentAddress, QStringLiteral("/bin/sleep 120"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 30000);
    const QString held = fx.reply(1);

    // The run's own key with "c", but from the agent's host under another address: not the agent.
    const RemoteAnswer answer = parseRemoteAnswer(held.toUtf8());
    QByteArray forgerOutput;
    QVERIFY2(forge((answer.key() + QStringLiteral("-!-c")).toUtf8(), fx.localPort, forgerOutput),
             forgerOutput.constData());
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 1, 30000);
    QCOMPARE(fx.status(1), statustext::running);
    QCOMPARE(fx.reply(1), held);
    QVERIFY(!paneText().contains(QStringLiteral("Completed task 1")));

    fx.prompt.answers.push_back(PromptAnswer::Yes);
    stopTaskByUser(1);
    QCOMPARE(fx.prompt.last().text,
             QStringLiteral("Task number 1 (/bin/sleep) is currently running on 192.0.2.2! Do you wish to run stop "
                            "this process?"));
    QTRY_VERIFY(reported(QStringLiteral("- User terminated task 1 /bin/sleep on 192.0.2.2.")));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task 1 /bin/sleep on 192.0.2.2.")), 30000);
    QVERIFY(fx.reply(1).isEmpty());
    QCOMPARE(droppedDatagramCount(), 1);
}

// The machine this test starts on: builds the two hosts, runs each side on its own.
class TestTwoHosts : public QObject {
    Q_OBJECT
private slots:
    void schedulerAndAgentOnTwoHosts();
};

void TestTwoHosts::schedulerAndAgentOnTwoHosts()
{
    if (::geteuid() != 0)
        QSKIP("network namespaces need root");
    const QString ip = ipCommand();
    if (ip.isEmpty())
        QSKIP("no ip command (iproute2)");
    removeLeftovers(ip);
    NamespacePair net(ip);
    if (!net.create())
        QSKIP(qPrintable(QStringLiteral("cannot create network namespaces: ") + net.error));
    QVERIFY2(net.connect(), qPrintable(net.error));
    const bool named = net.addHostName(kAgentName, kAgentAddress);

    RemoteAgent agent(ip, net, net.agent, kSchedulerAddress);
    QVERIFY2(agent.start(), agent.log.constData());
    RemoteAgent secondAgent(ip, net, net.second, kSchedulerSecondAddress);
    QVERIFY2(secondAgent.start(), secondAgent.log.constData());

    QProcessEnvironment env = sideEnvironment(QStringLiteral("scheduler"));
    env.insert(QString::fromLatin1(kPeerVariable), net.agent);
    env.insert(QString::fromLatin1(kSecondVariable), kSecondAgentAddress);
    if (named)
        env.insert(QString::fromLatin1(kNameVariable), kAgentName);
    const Outcome scheduler =
        runCommand(ip, net.exec(net.scheduler, {QCoreApplication::applicationFilePath()}), 300000, env);
    qInfo().noquote() << "scheduler's host:\n" << scheduler.output;
    QVERIFY2(scheduler.ok, "the scheduler's side failed (its output is above)");

    QCOMPARE(agent.stop(), 0);
    const QByteArray from = kSchedulerAddress.toUtf8() + ':';
    QVERIFY2(agent.log.contains(from), agent.log.constData());
    QVERIFY2(agent.log.contains(": run \"/bin/sleep 0.5\" -> s"), agent.log.constData());
    QVERIFY2(agent.log.contains(": stop run "), agent.log.constData());
    QVERIFY2(!agent.log.contains("refused"), agent.log.constData()); // every request came from the scheduler
    QVERIFY2(agent.log.contains("shutting down; stopping 0 run(s)"), agent.log.constData());
    QCOMPARE(secondAgent.stop(), 0);
    QVERIFY2(secondAgent.log.contains(kSchedulerSecondAddress.toUtf8() + ":"), secondAgent.log.constData());
    QVERIFY2(secondAgent.log.contains(": run \"/bin/true\" -> s"), secondAgent.log.constData());
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString side = qEnvironmentVariable(kSideVariable);
    QTEST_SET_MAIN_SOURCE_PATH
    if (side == QLatin1String("forger"))
        return forgeAnswer();
    if (side == QLatin1String("scheduler")) {
        SchedulerSide test;
        return QTest::qExec(&test, argc, argv);
    }
    TestTwoHosts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_twohosts.moc"
