// Answers as a stand-in agent sends them: who may answer, and what each answer changes.
#include "RemoteFixture.h"

#include <QFile>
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
    void latestRunMessageTakesTheStart();
    void busyLocalPortGivesUpAfterRetries();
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
    hooks().redrawTaskGrid = [&] { ++redraws; };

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
    hooks().redrawTaskGrid = [&] { ++redraws; };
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
    editorState().currentTaskNumber = 1;
    QStringList seen;
    hooks().remoteCheckAnswer = [&](const QString& text) {
        seen << text;
        remoteCheckAnswer(text);
    };

    startRemoteCheck(0, QStringLiteral("127.0.0.1"));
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

void TestAnswers::latestRunMessageTakesTheStart()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    fx.addTask(2, QStringLiteral("/bin/b"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/b"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    agent.answer("r1-!-t1-!-s");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::running, 10000);
    QCOMPARE(fx.status(1), statustext::starting);
    agent.answer("x-!-x-!-e");
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::active, 10000);
    QVERIFY(paneText().contains(remoteFailureLine(2)));
}

void TestAnswers::busyLocalPortGivesUpAfterRetries()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));
    QUdpSocket squatter;
    QVERIFY(squatter.bind(QHostAddress::AnyIPv6, fx.localPort));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/a"));
    QCOMPARE(remoteState().currentRemoteTask, 0);
    QCOMPARE(fx.status(1), statustext::starting); // no message: the task waits for the user's stop
    QVERIFY(paneText().isEmpty());
    QVERIFY(logText().contains(QStringLiteral("- Unable to open UDP port %1 for remote tasks: ").arg(fx.localPort)));
    settle();
    QVERIFY(agent.received.isEmpty());
}

QTEST_GUILESS_MAIN(TestAnswers)
#include "test_answers.moc"
