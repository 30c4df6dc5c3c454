// Run records of remote runs against the real agent on loopback: a completed run, a program the
// agent cannot start, and a run its limit stops.
#include "RemoteFixture.h"

#include "core/Clock.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/RunHistory.h"

#include <QTest>

using namespace skedo;
using namespace skedo::test;

class TestRunRecords : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};
    QStringList notices;

    // The fixture empties the hooks and its end restores the system clock: both are set after it.
    void putTask(RemoteFixture& fx, quint16 agentPort)
    {
        setClock(&clock);
        QObject::connect(&hooks(), &WindowHooks::notifyTaskFailed, [this](const QString& title, const QString& text) {
            notices.append(title + QStringLiteral(" | ") + text);
        });
        fx.useAgentPort(agentPort);
        fx.addTask(1, QStringLiteral("/bin/sleep"), QStringLiteral("127.0.0.1"));
        TaskTable& t = taskTable();
        t.at(1, Field::status) = statustext::active;
        t.at(1, Field::frequency) = QStringLiteral("Daily mon tue wed thu fri sat sun");
        t.at(1, Field::startDate) = QStringLiteral("12/24/2026");
        t.at(1, Field::startTime) = QStringLiteral("10:00:00 AM");
        t.at(1, Field::description) = QStringLiteral("over there");
    }

    static void launch(const QString& commandLine)
    {
        QString line = commandLine;
        launchTask(QStringLiteral("1"), line);
    }

    static QList<RunRecord> written()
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

private slots:
    void initTestCase()
    {
        isolateSettings();
        setClock(&clock);
    }
    void init()
    {
        resetRunHistory();
        notices.clear();
        clock.set(QDateTime(today, QTime(10, 0, 30)));
    }
    void cleanup() { QObject::disconnect(&hooks(), &WindowHooks::notifyTaskFailed, nullptr, nullptr); }

    void completedRun()
    {
        RemoteFixture fx;
        AgentRunner agent;
        QVERIFY2(agent.start(), agent.log.constData());
        putTask(fx, agent.port);
        launch(QStringLiteral("/bin/sleep 0.2"));
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 /bin/sleep on 127.0.0.1.")),
                                 15000);
        const QList<RunRecord> records = written();
        QCOMPARE(records.size(), 1);
        const RunRecord& r = records.first();
        QCOMPARE(r.outcome, RunOutcome::RemoteCompleted);
        QVERIFY(r.remote);
        QCOMPARE(r.machine, QStringLiteral("127.0.0.1"));
        QCOMPARE(r.task, 1);
        QCOMPARE(r.program, QStringLiteral("/bin/sleep"));
        QCOMPARE(r.description, QStringLiteral("over there"));
        QCOMPARE(r.due, QDateTime(today, QTime(10, 0)));
        QCOMPARE(r.latenessMs(), 30000); // the fixed clock stands at 10:00:30
        QVERIFY(r.output.isEmpty());     // the output stays on the other machine
        QVERIFY(notices.isEmpty());
        QCOMPARE(recentRuns(1, QStringLiteral("/bin/sleep"), 10).size(), 1);
    }

    void agentCannotStartIt()
    {
        RemoteFixture fx;
        AgentRunner agent;
        QVERIFY2(agent.start(), agent.log.constData());
        putTask(fx, agent.port);
        taskTable().at(1, Field::task) = QStringLiteral("/no/such/program");
        launch(QStringLiteral("/no/such/program"));
        QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Remote task 1 /no/such/program did not execute")),
                                 15000);
        const QList<RunRecord> records = written();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().outcome, RunOutcome::RemoteFailed);
        QVERIFY(records.first().failed());
        QCOMPARE(notices,
                 QStringList{QStringLiteral("Skedo - Task 1 failed | /no/such/program did not execute on 127.0.0.1.")});
    }

    void limitStopsIt()
    {
        RemoteFixture fx;
        AgentRunner agent;
        QVERIFY2(agent.start(), agent.log.constData());
        putTask(fx, agent.port);
        taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 5");
        launch(QStringLiteral("/bin/sleep 120"));
        QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 15000);
        clock.set(QDateTime(today, QTime(10, 5, 0)));
        monitorTick();
        // The agent's "c" for the stopped run follows; the run has its one record already.
        QTRY_VERIFY2_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 /bin/sleep on 127.0.0.1.")),
                                  qPrintable(logText() + QString::fromUtf8(agent.log)), 15000);
        const QList<RunRecord> records = written();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().outcome, RunOutcome::StoppedByLimit);
        QCOMPARE(records.first().durationMs(), 270000);
        QVERIFY(notices.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRunRecords)
#include "test_runrecords.moc"
