// Many remote runs at once against the real agent: every answer reaches its own run, on one socket,
// whichever machine sends it and whatever keys it uses; a run whose machine forgot it ends.
#include "RemoteFixture.h"

#include "core/Clock.h"
#include "engine/RunHistory.h"
#include "engine/SchedulerTick.h"

#include <QNetworkDatagram>
#include <QTest>

#include <memory>
#include <vector>

using namespace skedo;
using namespace skedo::test;

namespace {

QString machineAt(int i)
{
    return QStringLiteral("127.0.0.%1").arg(i + 1);
}

QList<RunRecord> runRecords()
{
    flushRunHistory();
    QFile file(runsLogPath());
    QList<RunRecord> records;
    if (!file.open(QIODevice::ReadOnly))
        return records;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (const std::optional<RunRecord> r = decodeRunRecord(line))
            records.append(*r);
    return records;
}

// The lines of the log that say this text (after their time).
int logLines(const QString& text)
{
    int n = 0;
    for (const QString& line : logText().split(QLatin1Char('\n')))
        n += line.trimmed().endsWith(text) ? 1 : 0;
    return n;
}

QString beganLine(int row, const QString& machine)
{
    return QStringLiteral("- Began task %1 /bin/sleep on %2 .").arg(row).arg(machine);
}

QString completedLine(int row, const QString& machine)
{
    return QStringLiteral("- Completed task %1 /bin/sleep on %2.").arg(row).arg(machine);
}

// Stands between the scheduler and an agent on another address and sends each of the agent's
// answers twice, as an agent that answers twice would.
class DoublingRelay {
public:
    DoublingRelay(const QHostAddress& address, quint16 port, const QHostAddress& agent)
    {
        bound = front.bind(address, port) && back.bind(address, 0);
        QObject::connect(&front, &QUdpSocket::readyRead, [this, agent, port] {
            while (front.hasPendingDatagrams()) {
                const QNetworkDatagram d = front.receiveDatagram();
                scheduler = d.senderAddress();
                schedulerPort = static_cast<quint16>(d.senderPort());
                back.writeDatagram(d.data(), agent, port);
            }
        });
        QObject::connect(&back, &QUdpSocket::readyRead, [this] {
            while (back.hasPendingDatagrams()) {
                const QByteArray answer = back.receiveDatagram().data();
                front.writeDatagram(answer, scheduler, schedulerPort);
                front.writeDatagram(answer, scheduler, schedulerPort);
            }
        });
    }
    QUdpSocket front, back;
    QHostAddress scheduler;
    quint16 schedulerPort = 0;
    bool bound = false;
};

} // namespace

class TestBurst : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};
    quint16 agentPort = 0;
    std::vector<std::unique_ptr<AgentRunner>> agents;

    // One agent on each of the first `count` loopback addresses, all on one port.
    bool startAgents(int count, const QStringList& extra = {})
    {
        agentPort = freeUdpPort(QHostAddress::AnyIPv4);
        for (int i = 0; i < count; ++i)
            if (!startAgent(i, extra))
                return false;
        return true;
    }

    bool startAgent(int i, const QStringList& extra = {})
    {
        agents.push_back(std::make_unique<AgentRunner>());
        return agents.back()->start(QStringList{QStringLiteral("--listen"), machineAt(i), QStringLiteral("--port"),
                                                QString::number(agentPort)} +
                                    extra);
    }

    // A daily remote task due at ten, as the tick finds it.
    void putTask(int row, const QString& machine, const QString& seconds)
    {
        TaskTable& t = taskTable();
        t.taskCount = qMax(t.taskCount, row);
        t.at(row, Field::number) = QString::number(row);
        t.at(row, Field::task) = QStringLiteral("/bin/sleep");
        t.at(row, Field::argsCheck) = QStringLiteral("1");
        t.at(row, Field::arguments) = seconds;
        t.at(row, Field::runTaskOn) = machine;
        t.at(row, Field::status) = statustext::active;
        t.at(row, Field::frequency) = QStringLiteral("Daily mon tue wed thu fri sat sun");
        t.at(row, Field::startDate) = QStringLiteral("12/24/2026");
        t.at(row, Field::startTime) = QStringLiteral("10:00:00 AM");
    }

    // Each run of each row: one start line and one end line naming its own machine, and one record.
    void verifyEachRanOnce(int rows, const std::function<QString(int)>& machineOf)
    {
        const QList<RunRecord> records = runRecords();
        for (int row = 1; row <= rows; ++row) {
            const QString machine = machineOf(row);
            QCOMPARE(logLines(beganLine(row, machine)), 1);
            QCOMPARE(logLines(completedLine(row, machine)), 1);
            QCOMPARE(taskTable().at(row, Field::status), statustext::active);
            int found = 0;
            for (const RunRecord& r : records)
                if (r.task == row) {
                    ++found;
                    QCOMPARE(r.machine, machine);
                    QCOMPARE(r.outcome, RunOutcome::RemoteCompleted);
                }
            QCOMPARE(found, 1);
        }
        QCOMPARE(logText().count(QStringLiteral("- Began task")), rows);
        QCOMPARE(logText().count(QStringLiteral("- Completed task")), rows);
    }

private slots:
    void initTestCase()
    {
        isolateSettings();
        setClock(&clock);
    }
    void init() { clock.set(QDateTime(today, QTime(10, 0, 30))); }
    void cleanup()
    {
        for (auto& a : agents)
            a->stop();
        agents.clear();
    }

    void dueInOneTick_data()
    {
        QTest::addColumn<int>("machines");
        QTest::newRow("one agent") << 1;
        QTest::newRow("three agents") << 3;
    }

    // Twelve runs sent in one tick: every "s" is read from the one socket, none lost by closing it.
    void dueInOneTick()
    {
        QFETCH(int, machines);
        RemoteFixture fx;
        setClock(&clock);
        QVERIFY(startAgents(machines));
        fx.useAgentPort(agentPort);
        constexpr int kTasks = 12;
        for (int row = 1; row <= kTasks; ++row)
            putTask(row, machineAt((row - 1) % machines), QStringLiteral("0.3"));
        schedulerTick();
        for (int row = 1; row <= kTasks; ++row)
            QCOMPARE(taskTable().at(row, Field::startDate), QStringLiteral("12/25/2026"));
        QTRY_COMPARE_WITH_TIMEOUT(logText().count(QStringLiteral("- Completed task")), kTasks, 20000);
        verifyEachRanOnce(kTasks, [machines](int row) { return machineAt((row - 1) % machines); });
        QCOMPARE(droppedDatagramCount(), 0);
        for (int i = 0; i < machines; ++i)
            QCOMPARE(agents[static_cast<size_t>(i)]->log.count("-> s,"), kTasks / machines);
    }

    // Two agents number their runs alike: each answer still finds the run of its own machine, and
    // a machine that has no run of these keys changes nothing with them.
    void twoAgentsWithTheSameKeys()
    {
        RemoteFixture fx;
        setClock(&clock);
        QVERIFY(startAgents(2, {QStringLiteral("--numbered-keys")}));
        fx.useAgentPort(agentPort);
        putTask(1, machineAt(0), QStringLiteral("0.5"));
        putTask(2, machineAt(1), QStringLiteral("0.5"));
        schedulerTick();
        QTRY_COMPARE_WITH_TIMEOUT(logText().count(QStringLiteral("- Began task")), 2, 10000);
        QCOMPARE(taskTable().state(1).remoteStartReply, QStringLiteral("1-!-1-!-s"));
        QCOMPARE(taskTable().state(2).remoteStartReply, QStringLiteral("1-!-1-!-s"));

        // A machine with no run pending: its answers, under the same keys, are dropped.
        QUdpSocket stranger;
        QVERIFY(stranger.bind(QHostAddress(QStringLiteral("127.0.0.9")), 0));
        for (const QByteArray& text : {QByteArray("1-!-1-!-c"), QByteArray("1-!-1-!-s"), QByteArray("x-!-x-!-e"),
                                       QByteArray("short"), QByteArray("liveRuns")})
            stranger.writeDatagram(text, QHostAddress::LocalHost, fx.localPort);
        QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 5, 10000);
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QCOMPARE(taskTable().at(2, Field::status), statustext::running);

        QTRY_COMPARE_WITH_TIMEOUT(logText().count(QStringLiteral("- Completed task")), 2, 10000);
        verifyEachRanOnce(2, [](int row) { return machineAt(row - 1); });
    }

    // Each answer comes twice: the second "s" holds keys already held and starts no other run.
    void agentThatAnswersTwice()
    {
        RemoteFixture fx;
        setClock(&clock);
        QVERIFY(startAgents(1));
        const QHostAddress relayAddress(QStringLiteral("127.0.0.4"));
        DoublingRelay relay(relayAddress, agentPort, QHostAddress(machineAt(0)));
        QVERIFY(relay.bound);
        fx.useAgentPort(agentPort);
        constexpr int kTasks = 6;
        for (int row = 1; row <= kTasks; ++row)
            putTask(row, relayAddress.toString(), QStringLiteral("0.3"));
        schedulerTick();
        QTRY_COMPARE_WITH_TIMEOUT(logText().count(QStringLiteral("- Completed task")), kTasks, 20000);
        QTest::qWait(200); // the doubled "c" of the last run
        verifyEachRanOnce(kTasks, [&](int) { return relayAddress.toString(); });
        QCOMPARE(agents.front()->log.count("-> s,"), kTasks);
    }

    void agentKilledMidRun_data()
    {
        QTest::addColumn<bool>("restarted"); // the agent is started again before the question
        QTest::addColumn<bool>("byPeriod");  // asked by the period rather than at the next start
        QTest::newRow("started again, next start") << true << false;
        QTest::newRow("still down, next start") << false << false;
        QTest::newRow("started again, period") << true << true;
    }

    // The "c" never comes: the machine is asked, no longer knows the run, and the run ends as
    // unknown; the task's next occurrence runs as usual.
    void agentKilledMidRun()
    {
        QFETCH(bool, restarted);
        QFETCH(bool, byPeriod);
        RemoteFixture fx;
        setClock(&clock);
        if (byPeriod)
            remoteTimings().livenessPeriodMs = 300;
        remoteTimings().livenessAnswerMs = 300;
        QVERIFY(startAgents(1));
        fx.useAgentPort(agentPort);
        putTask(1, machineAt(0), QStringLiteral("3"));
        schedulerTick();
        QTRY_COMPARE_WITH_TIMEOUT(taskTable().at(1, Field::status), statustext::running, 10000);

        agents.front()->process.kill(); // a reboot of the machine: no "c" will ever come
        agents.front()->stop();
        agents.clear();
        if (restarted)
            QVERIFY(startAgent(0));
        const QString lost =
            QStringLiteral("- Task 1 /bin/sleep on 127.0.0.1 ended unseen: 127.0.0.1 no longer knows its run.");
        if (!byPeriod) {
            QTest::qWait(500);
            QCOMPARE(taskTable().at(1, Field::status), statustext::running); // nobody asked yet
            clock.set(QDateTime(today.addDays(1), QTime(10, 0, 30)));
            schedulerTick(); // the next start: skipped while the run is in progress, and the machine asked
            QCOMPARE(taskTable().at(1, Field::startDate), QStringLiteral("12/26/2026"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(taskTable().at(1, Field::status), statustext::active, 10000);
        QVERIFY(reported(lost));
        QCOMPARE(logLines(lost), 1);
        QVERIFY(taskTable().state(1).remoteStartReply.isEmpty());

        // The task goes on: its next occurrence runs and ends as any other.
        if (!restarted)
            QVERIFY(startAgent(0));
        taskTable().at(1, Field::arguments) = QStringLiteral("0.2");
        clock.set(QDateTime(today.addDays(2), QTime(10, 0, 30)));
        schedulerTick();
        QTRY_COMPARE_WITH_TIMEOUT(logLines(completedLine(1, machineAt(0))), 1, 10000);
        QCOMPARE(logLines(beganLine(1, machineAt(0))), 2);
        QCOMPARE(logLines(lost), 1);
        const QList<RunRecord> records = runRecords();
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).outcome, RunOutcome::Unknown);
        QCOMPARE(records.at(1).outcome, RunOutcome::RemoteCompleted);
    }
};

QTEST_GUILESS_MAIN(TestBurst)
#include "test_burst.moc"
