// Answers as a stand-in agent sends them: who may answer, and what each answer changes.
#include "RemoteFixture.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

namespace {

// A socket on another loopback address that sends to the scheduler's port as a stranger would.
void sendFrom(const QHostAddress& from, quint16 toPort, const QByteArray& text)
{
    QUdpSocket s;
    QVERIFY(s.bind(from, 0));
    s.writeDatagram(text, QHostAddress::LocalHost, toPort);
    s.waitForBytesWritten(1000);
}

// Gives the scheduler time to read what was sent, before checking that it changed nothing.
void settle()
{
    QTest::qWait(300);
}

const QHostAddress kStranger(QStringLiteral("127.0.0.2"));

} // namespace

class TestAnswers : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void answersFromOtherHostsAreDropped();
    void keysAlreadyHeldAndUnknownKeysChangeNothing();
    void ignoredAndShortAnswers();
    void duringACheckEveryAnswerIsACheckAnswer();
    void eachRunMessageTakesItsOwnAnswer();
    void completionNeedsTheExactKeys_data();
    void completionNeedsTheExactKeys();
    void floodWritesFewLines();
    void busyLocalPortGivesUpAfterRetries();
    void liveRunsAnswers_data();
    void liveRunsAnswers();
    void runMessageWithoutAnswerEndsAtTheNextStart();
};

void TestAnswers::answersFromOtherHostsAreDropped()
{
    RemoteFixture fx;
    FakeAgent agent;
    QVERIFY(agent.bound);
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/job"), QStringLiteral("127.0.0.1"));

    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/job --x"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    QCOMPARE(agent.received.first(), QByteArray("/bin/job --x"));

    sendFrom(kStranger, fx.localPort, "k1-!-s1-!-s");
    sendFrom(kStranger, fx.localPort, "k1-!-s1-!-e");
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 2, 10000);
    QCOMPARE(fx.status(1), statustext::starting);
    QVERIFY(paneText().isEmpty());

    agent.answer("k1-!-s1-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);
    QCOMPARE(fx.reply(1), QStringLiteral("k1-!-s1-!-s"));

    sendFrom(kStranger, fx.localPort, "k1-!-s1-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 3, 10000);
    QCOMPARE(fx.status(1), statustext::running);

    // The stop goes to the task's machine with the second field of its start reply.
    stopRemoteTask(1, QStringLiteral("127.0.0.1"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    QCOMPARE(agent.received.at(1), QByteArray("-ts1"));
    QCOMPARE(fx.reply(1), QStringLiteral("k1-!-s1-!-s")); // a stop leaves the reply to the "c"

    agent.answer("k1-!-s1-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 10000);
    QCOMPARE(droppedDatagramCount(), 3);
}

void TestAnswers::keysAlreadyHeldAndUnknownKeysChangeNothing()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    fx.addTask(2, QStringLiteral("/bin/b"), QStringLiteral("127.0.0.1"));
    int redraws = 0;
    QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++redraws; });

    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    agent.answer("r1-!-t1-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);

    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    const int before = redraws;
    agent.answer("r1-!-t1-!-s"); // held by task 1 already
    agent.answer("zz-!-yy-!-c"); // held by nobody
    agent.answer("r1-!-t1-!-q"); // an unknown event code
    QTRY_COMPARE_WITH_TIMEOUT(redraws, before + 3, 10000);
    QCOMPARE(fx.status(1), statustext::running);
    QCOMPARE(fx.status(2), statustext::starting);
    QVERIFY(fx.reply(2).isEmpty());
    QCOMPARE(paneText().count(QStringLiteral("- Began task")), 1);

    // Fields after the third are not read.
    agent.answer("r2-!-t2-!-s-!-extra");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::running, 10000);
    QCOMPARE(fx.reply(2), QStringLiteral("r2-!-t2-!-s-!-extra"));
    agent.answer("r2-!-t2-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::active, 10000);
    QCOMPARE(fx.status(1), statustext::running);

    // The largest datagram and bytes that are no UTF-8 are an answer like any other.
    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 3, 10000);
    const QByteArray big = "r3\xff-!-t3-!-s-!-" + QByteArray(65000, 'x');
    agent.answer(big);
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::running, 10000);
    QCOMPARE(fx.reply(2), QString::fromUtf8(big));
    agent.answer("r3\xff-!-t3-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::active, 10000);
}

void TestAnswers::ignoredAndShortAnswers()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    int redraws = 0;
    QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++redraws; });
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);

    agent.answer("-1");
    agent.answer("");
    settle();
    QCOMPARE(redraws, 0);
    QCOMPARE(fx.status(1), statustext::starting);

    // An answer of fewer than three fields fails the run after the waits of its retries.
    agent.answer("garbage-!-only two");
    QTRY_VERIFY_WITH_TIMEOUT(paneText().contains(remoteFailureLine(1)), 10000);
    QCOMPARE(fx.status(1), statustext::active);
    QCOMPARE(paneText().count(QStringLiteral("did not execute")), 1);
}

void TestAnswers::duringACheckEveryAnswerIsACheckAnswer()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    QStringList seen;
    // Heard beside the check, which takes every answer too.
    QObject listener;
    QObject::connect(&hooks(), &WindowHooks::remoteCheckAnswer, &listener, [&](const QString& text) { seen << text; });

    startBrowserCheck(0, QStringLiteral("127.0.0.1"), 1);
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    QCOMPARE(agent.received.at(0), QByteArray("connectTest"));
    sendFrom(kStranger, fx.localPort, "connectTestPass");
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 1, 10000);
    agent.answer("r1-!-t1-!-s"); // a run answer during a check goes to the check, which ignores it
    agent.answer("connectTestPass");
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    QCOMPARE(agent.received.at(1), QByteArray("-v/bin/a")); // the browser asks for the editor's task
    QCOMPARE(seen, (QStringList{QStringLiteral("r1-!-t1-!-s"), QStringLiteral("connectTestPass")}));
    QCOMPARE(fx.status(1), statustext::starting);
    QVERIFY(remoteState().validatingRemote);

    agent.answer("-p");
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 10000);
    QVERIFY(QFile::exists(otMarkerPath()));

    // After the check a late pass starts nothing.
    agent.answer("connectTestPass");
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 2, 10000);
    QCOMPARE(agent.received.size(), 2);
}

void TestAnswers::eachRunMessageTakesItsOwnAnswer()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    fx.addTask(2, QStringLiteral("/bin/b"), QStringLiteral("127.0.0.1"));
    fx.addTask(3, QStringLiteral("/bin/c"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);

    // Answers of one machine come in the order its runs were sent: the oldest waiting run first.
    agent.answer("r1-!-t1-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);
    QCOMPARE(fx.status(2), statustext::starting);
    agent.answer("r2-!-t2-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::running, 10000);
    QCOMPARE(fx.reply(1), QStringLiteral("r1-!-t1-!-s"));
    QCOMPARE(fx.reply(2), QStringLiteral("r2-!-t2-!-s"));
    QCOMPARE(paneText().count(QStringLiteral("- Began task")), 2);

    // No run waits for a start now: another "s" or an "e" names nothing and changes nothing.
    agent.answer("r9-!-t9-!-s");
    agent.answer("x-!-x-!-e");
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 2, 10000);
    QCOMPARE(fx.status(1), statustext::running);
    QCOMPARE(fx.status(2), statustext::running);

    // Each "c" ends its own run, whatever the order.
    agent.answer("r2-!-t2-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::active, 10000);
    QCOMPARE(fx.status(1), statustext::running);
    agent.answer("r1-!-t1-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 10000);
    QVERIFY(reported(QStringLiteral("- Completed task 1 /bin/a on 127.0.0.1.")));
    QVERIFY(reported(QStringLiteral("- Completed task 2 /bin/b on 127.0.0.1.")));

    // An "e" fails the oldest waiting run of its machine, and only that one.
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(3, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/c"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 4, 10000);
    agent.answer("x-!-x-!-e");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(3), statustext::active, 10000);
    QVERIFY(paneText().contains(remoteFailureLine(3)));
    QCOMPARE(fx.status(1), statustext::starting);
    agent.answer("r4-!-t4-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);
    QVERIFY(!paneText().contains(remoteFailureLine(1)));
}

void TestAnswers::completionNeedsTheExactKeys_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("empty keys") << QByteArray("-!--!-c");
    QTest::newRow("parts of both keys") << QByteArray("K-!-AS-!-c");
    QTest::newRow("run key only") << QByteArray("ARK-!--!-c");
    QTest::newRow("stop key cut") << QByteArray("ARK-!-AS-!-c");
    QTest::newRow("stop key longer") << QByteArray("ARK-!-ASKX-!-c");
    QTest::newRow("run key cut at the front") << QByteArray("RK-!-ASK-!-c");
    QTest::newRow("keys swapped") << QByteArray("ASK-!-ARK-!-c");
    QTest::newRow("keys of the other task") << QByteArray("BRK-!-BSK-!-x");
    QTest::newRow("no event field") << QByteArray("ARK-!-ASK-!-");
}

void TestAnswers::completionNeedsTheExactKeys()
{
    QFETCH(QByteArray, answer);
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    fx.addTask(2, QStringLiteral("/bin/b"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    agent.answer("ARK-!-ASK-!-s");
    agent.answer("BRK-!-BSK-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::running, 10000);
    int redraws = 0;
    QObject::connect(&hooks(), &WindowHooks::redrawTaskGrid, [&] { ++redraws; });

    agent.answer(answer); // from the run's own machine
    QTRY_COMPARE_WITH_TIMEOUT(redraws, 1, 10000);
    QCOMPARE(fx.status(1), statustext::running);
    QCOMPARE(fx.status(2), statustext::running);
    QVERIFY(!paneText().contains(QStringLiteral("- Completed task")));

    agent.answer("ARK-!-ASK-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 10000);
    QCOMPARE(fx.status(2), statustext::running);
    QCOMPARE(paneText().count(QStringLiteral("- Completed task")), 1);
}

// Thousands of bad datagrams: one failure line for the run they spoil, and one debug line per
// sender and minute for the rest, with their count.
void TestAnswers::floodWritesFewLines()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    static QStringList debugLines;
    debugLines.clear();
    QLoggingCategory::setFilterRules(QStringLiteral("skedo.remote.debug=true"));
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            if (qstrcmp(c.category, "skedo.remote") == 0)
                debugLines.append(m);
        });
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);

    constexpr int kFlood = 10'000;
    QUdpSocket stranger;
    QVERIFY(stranger.bind(kStranger, 0));
    for (int i = 0; i < kFlood; ++i) {
        agent.answer(i % 2 ? QByteArray("short") : QByteArray("x-!-x-!-e"));
        stranger.writeDatagram("k-!-s-!-s", QHostAddress::LocalHost, fx.localPort);
        if (i % 200 == 0)
            QTest::qWait(1); // lets the receiver keep up, as a socket buffer would not for 20,000 at once
    }
    QTRY_VERIFY_WITH_TIMEOUT(droppedDatagramCount() >= kFlood, 30000);
    QTest::qWait(300);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    QCOMPARE(fx.status(1), statustext::active);
    QCOMPARE(logText().count(QStringLiteral("did not execute")), 1);
    QCOMPARE(logText().count(QLatin1Char('\n')), 1); // the failure line is all the log holds
    QCOMPARE(debugLines.filter(QStringLiteral("from 127.0.0.1")).size(), 1);
    QCOMPARE(debugLines.filter(QStringLiteral("from 127.0.0.2")).size(), 1);
    QCOMPARE(debugLines.size(), 2);
}

// A port someone else holds: the message is tried again on a timer and then given up, the failure
// said once however many messages meet it, and the port taken at the next message once it is free.
void TestAnswers::busyLocalPortGivesUpAfterRetries()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    fx.addTask(2, QStringLiteral("/bin/b"), QStringLiteral("127.0.0.1"));
    auto squatter = std::make_unique<QUdpSocket>();
    QVERIFY(squatter->bind(QHostAddress::AnyIPv6, fx.localPort));
    const QString failure = QStringLiteral("- Unable to open UDP port %1 for remote tasks: ").arg(fx.localPort);
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QVERIFY(!logText().contains(failure)); // the repeats wait on a timer, not here
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(failure), 10000);
    QCOMPARE(remoteState().currentRemoteTask, 0);
    QCOMPARE(fx.status(1), statustext::starting); // no message went out
    QVERIFY(paneText().isEmpty());

    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTest::qWait(4 * remoteTimings().sendRetryWaitMs + 200);
    QCOMPARE(logText().count(failure), 1);
    QVERIFY(agent.received.isEmpty());

    squatter.reset();
    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    QCOMPARE(agent.received.first(), QByteArray("/bin/b"));
    QCOMPARE(remoteState().currentRemoteTask, 2);
}

void TestAnswers::liveRunsAnswers_data()
{
    QTest::addColumn<QByteArray>("answer"); // empty: none comes
    QTest::addColumn<bool>("alive");
    QTest::newRow("holds the run") << QByteArray("liveRuns-!-x-!-y-!-r1-!-t1") << true;
    QTest::newRow("holds other runs") << QByteArray("liveRuns-!-r1-!-t2-!-r2-!-t1") << false;
    QTest::newRow("holds none") << QByteArray("liveRuns") << false;
    QTest::newRow("does not know the question") << QByteArray("-f") << false;
    QTest::newRow("silent") << QByteArray() << false;
}

// The question at the next start: a run the machine still holds goes on; one it does not, or
// cannot tell of, ends as unknown, once, and frees its task.
void TestAnswers::liveRunsAnswers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, alive);
    RemoteFixture fx;
    remoteTimings().livenessAnswerMs = 100;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    agent.answer("r1-!-t1-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);

    askWhetherRemoteRunAlive(1);
    askWhetherRemoteRunAlive(1); // one question per machine at a time
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    QCOMPARE(agent.received.at(1), QByteArray("-v-!-liveRuns"));
    if (!answer.isEmpty())
        agent.answer(answer);
    const QString lost =
        QStringLiteral("- Task 1 /bin/a on 127.0.0.1 ended unseen: 127.0.0.1 no longer knows its run.");
    if (alive) {
        QTest::qWait(4 * remoteTimings().livenessAnswerMs);
        QCOMPARE(fx.status(1), statustext::running);
        QCOMPARE(agent.received.size(), 2);
        agent.answer("r1-!-t1-!-c");
        QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 10000);
        QVERIFY(!paneText().contains(lost));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 10000);
    QVERIFY(reported(lost));
    QVERIFY(fx.reply(1).isEmpty());
    QCOMPARE(agent.received.size(), answer.isEmpty() ? 3 : 2); // a silent machine is asked twice
    // Its late "c" finds no run and changes nothing.
    agent.answer("r1-!-t1-!-c");
    QTRY_COMPARE_WITH_TIMEOUT(droppedDatagramCount(), 1, 10000);
    QVERIFY(!paneText().contains(QStringLiteral("- Completed task")));
    QCOMPARE(paneText().count(lost), 1);
}

// A run message whose start never came (its answer was lost on the way): at the next start, once
// the answer's time is up, the run ends as unknown; before that the start may still come.
void TestAnswers::runMessageWithoutAnswerEndsAtTheNextStart()
{
    RemoteFixture fx;
    remoteTimings().pendingRunLifetimeMs = 300;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    askWhetherRemoteRunAlive(1);
    QCOMPARE(fx.status(1), statustext::starting);
    QTRY_VERIFY_WITH_TIMEOUT(!remoteRunAwaitsStart(1), 10000);
    askWhetherRemoteRunAlive(1);
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(reported(QStringLiteral(
        "- Task 1 /bin/a on 127.0.0.1 ended unseen: no answer came from 127.0.0.1 to its run message.")));
    QCOMPARE(agent.received.size(), 1); // nothing to ask: the agent's keys of it are unknown here
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "test_answers.moc"
