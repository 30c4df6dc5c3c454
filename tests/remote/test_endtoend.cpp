// A remote task through the engine: the launcher hands it over, the monitor and the Stop command end it.
#include "RemoteFixture.h"

#include "core/Clock.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"

#include <QTest>

using namespace skedo;
using namespace skedo::test;

class TestEndToEnd : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};

    void putTask(RemoteFixture& fx, const QString& commandLine, quint16 agentPort)
    {
        fx.useAgentPort(agentPort);
        fx.addTask(1, QStringLiteral("/bin/sleep"), QStringLiteral("127.0.0.1"));
        TaskTable& t = taskTable();
        t.at(1, Field::status) = statustext::active;
        t.at(1, Field::arguments) = commandLine;
        t.at(1, Field::frequency) = QStringLiteral("Daily mon tue wed thu fri sat sun");
        t.at(1, Field::startDate) = QStringLiteral("12/24/2026");
        t.at(1, Field::startTime) = QStringLiteral("10:00:00 AM");
    }

    void launch(const QString& commandLine)
    {
        QString line = commandLine;
        launchTask(QStringLiteral("1"), line);
    }

private slots:
    void initTestCase()
    {
        isolateSettings();
        setClock(&clock);
    }
    void launcherRunsItThere();
    void twoTasksDueTogether_data();
    void twoTasksDueTogether();
    void stopAfterLimitStopsIt();
    void userStopsIt();
};

void TestEndToEnd::launcherRunsItThere()
{
    RemoteFixture fx;
    setClock(&clock);
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    putTask(fx, QString(), agent.port);
    launch(QStringLiteral("/bin/sleep 0.2 "));
    QCOMPARE(fx.status(1), statustext::starting);
    QCOMPARE(taskTable().at(1, Field::startDate), QStringLiteral("12/25/2026")); // advanced on sending
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 /bin/sleep on 127.0.0.1.")), 15000);
    QVERIFY(logText().contains(QStringLiteral("- Began task 1 /bin/sleep on 127.0.0.1 .")));
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(agent.log.contains("run \"/bin/sleep 0.2\""));
}

void TestEndToEnd::twoTasksDueTogether_data()
{
    QTest::addColumn<QString>("second"); // the machine of task 2; task 1 runs on 127.0.0.1
    QTest::newRow("on two machines") << QStringLiteral("127.0.0.2");
    QTest::newRow("on one machine") << QStringLiteral("127.0.0.1");
}

// Two agents on two loopback addresses stand for two machines: the launcher sends both tasks in
// one tick, and each answer finds its own task.
void TestEndToEnd::twoTasksDueTogether()
{
    QFETCH(QString, second);
    RemoteFixture fx;
    setClock(&clock);
    clock.set(QDateTime(today, QTime(10, 0, 30)));
    const quint16 port = freeUdpPort(QHostAddress::AnyIPv4);
    QVERIFY(port != 0);
    const QString portText = QString::number(port);
    AgentRunner first;
    QVERIFY2(first.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"), portText}),
             first.log.constData());
    AgentRunner other;
    QVERIFY2(other.start({QStringLiteral("--listen"), QStringLiteral("127.0.0.2"), QStringLiteral("--port"), portText}),
             other.log.constData());
    putTask(fx, QString(), port);
    fx.addTask(2, QStringLiteral("/bin/true"), second);
    TaskTable& t = taskTable();
    for (const Field f : {Field::frequency, Field::startDate, Field::startTime})
        t.at(2, f) = t.at(1, f);
    t.at(2, Field::status) = statustext::active;

    QString line1 = QStringLiteral("/bin/sleep 0.5");
    QString line2 = QStringLiteral("/bin/true");
    launchTask(QStringLiteral("1"), line1);
    launchTask(QStringLiteral("2"), line2);
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task 1 /bin/sleep on 127.0.0.1.")), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task 2 /bin/true on %1.").arg(second)), 15000);
    QVERIFY(reported(QStringLiteral("- Began task 1 /bin/sleep on 127.0.0.1 .")));
    QVERIFY(reported(QStringLiteral("- Began task 2 /bin/true on %1 .").arg(second)));
    QCOMPARE(fx.status(1), statustext::active);
    QCOMPARE(fx.status(2), statustext::active);
    QCOMPARE(droppedDatagramCount(), 0);
    QCOMPARE(first.stop(), 0);
    QCOMPARE(other.stop(), 0);
    QCOMPARE(other.log.contains("run \"/bin/true\" -> s"), second == QLatin1String("127.0.0.2"));
}

void TestEndToEnd::stopAfterLimitStopsIt()
{
    RemoteFixture fx;
    setClock(&clock);
    clock.set(QDateTime(today, QTime(10, 0, 30)));
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    putTask(fx, QString(), agent.port);
    taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 5");
    launch(QStringLiteral("/bin/sleep 120"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 15000);
    monitorTick();
    QCOMPARE(fx.status(1), statustext::running);
    clock.set(QDateTime(today, QTime(10, 5, 0)));
    monitorTick();
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(logText().contains(QStringLiteral("- Terminated task 1 /bin/sleep on 127.0.0.1.")));
    // The agent's "c" for the stopped run follows and releases the run's key.
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 /bin/sleep on 127.0.0.1.")), 15000);
    QVERIFY(fx.reply(1).isEmpty());
    QVERIFY(agent.log.contains("stop run"));
}

void TestEndToEnd::userStopsIt()
{
    RemoteFixture fx;
    setClock(&clock);
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    putTask(fx, QString(), agent.port);
    launch(QStringLiteral("/bin/sleep 120"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 15000);
    fx.prompt.answers.push_back(PromptAnswer::Yes);
    stopTaskByUser(1);
    QCOMPARE(fx.prompt.last().text,
             QStringLiteral("Task number 1 (/bin/sleep) is currently running on 127.0.0.1! Do you wish to run stop "
                            "this process?"));
    QTRY_VERIFY(logText().contains(QStringLiteral("- User terminated task 1 /bin/sleep on 127.0.0.1.")));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 /bin/sleep on 127.0.0.1.")), 15000);
    QCOMPARE(agent.stop(), 0);
    QVERIFY(agent.log.contains("stopping 0 run(s)"));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
