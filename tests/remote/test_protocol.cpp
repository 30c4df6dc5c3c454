// The scheduler's remote path against the real agent: runs, stops, failures and their lines.
#include "RemoteFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

namespace {

const QRegularExpression kHeldReply(QStringLiteral("^[0-9a-f]{16}-!-[0-9a-f]{16}-!-s$"));

} // namespace

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void socketIsNotOpenBeforeTheFirstMessage();
    void runStartsAndCompletes_data();
    void runStartsAndCompletes();
    void stopEndsTheRun();
    void agentCannotStartTheProgram_data();
    void agentCannotStartTheProgram();
    void noAgentListening();
    void hostDoesNotResolve();
    void checkPasses_data();
    void checkPasses();
    void checkFindsNoProgram();
    void checkMeetsNoAgent();
    void checkHostDoesNotResolve();
};

void TestProtocol::socketIsNotOpenBeforeTheFirstMessage()
{
    RemoteFixture fx;
    QVERIFY(!udpClientOpen());
    QCOMPARE(remoteState().currentRemoteTask, 0);
}

void TestProtocol::runStartsAndCompletes_data()
{
    QTest::addColumn<QString>("machine");
    QTest::newRow("IPv4 address") << QStringLiteral("127.0.0.1");
    QTest::newRow("IPv6 address") << QStringLiteral("::1");
    QTest::newRow("name") << QStringLiteral("localhost");
}

void TestProtocol::runStartsAndCompletes()
{
    QFETCH(QString, machine);
    RemoteFixture fx;
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    fx.useAgentPort(agent.port);
    fx.addTask(1, QStringLiteral("/bin/sleep"), machine);
    TaskTable& t = taskTable();
    t.at(1, Field::emailOnLaunch) = QStringLiteral(" 1");
    t.at(1, Field::launchAddresses) = QStringLiteral(" a@x.test b@x.test ");
    t.at(1, Field::launchMessage) = QStringLiteral("  started  ");
    t.at(1, Field::emailOnComplete) = QStringLiteral("1");
    t.at(1, Field::completeAddresses) = QStringLiteral("c@x.test");
    t.at(1, Field::completeMessage) = QStringLiteral(" done ");
    t.state(1).runNowRequested = true;

    executeRemoteTask(1, machine, QStringLiteral("  /bin/sleep 0.5  "));
    QCOMPARE(remoteState().currentRemoteTask, 1);
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 15000);
    QVERIFY2(kHeldReply.match(fx.reply(1)).hasMatch(), qPrintable(fx.reply(1)));
    QVERIFY(!t.state(1).startedAt.isEmpty());
    QVERIFY(reported(QStringLiteral("- Began task 1 /bin/sleep on %1 .").arg(machine)));
    QCOMPARE(fx.mails.size(), 2); // the launch e-mails go out on "s"
    QCOMPARE(fx.mails.at(0).recipient, QStringLiteral("a@x.test"));
    QCOMPARE(fx.mails.at(1).recipient, QStringLiteral("b@x.test"));
    QCOMPARE(fx.mails.at(0).subject, QStringLiteral("** Auto Email from Skedo! **"));
    QCOMPARE(fx.mails.at(0).body, QStringLiteral("started"));
    QCOMPARE(fx.mails.at(0).server, QStringLiteral("mail.example.test"));

    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 15000);
    QVERIFY(fx.reply(1).isEmpty());
    QVERIFY(t.state(1).startedAt.isEmpty());
    QVERIFY(!t.state(1).runNowRequested);
    QVERIFY(reported(QStringLiteral("- Completed task 1 /bin/sleep on %1.").arg(machine)));
    QCOMPARE(fx.mails.size(), 3);
    QCOMPARE(fx.mails.at(2).recipient, QStringLiteral("c@x.test"));
    QCOMPARE(fx.mails.at(2).body, QStringLiteral("done"));
    QCOMPARE(droppedDatagramCount(), 0);
    QVERIFY(agent.log.contains("run \"/bin/sleep 0.5\""));
}

void TestProtocol::stopEndsTheRun()
{
    // The Stop command and the stop-after limit both end a run through stopRemoteTask.
    RemoteFixture fx;
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    fx.useAgentPort(agent.port);
    fx.addTask(1, QStringLiteral("/bin/sleep"), QStringLiteral("127.0.0.1"));
    fx.addTask(2, QStringLiteral("/bin/sleep"), QStringLiteral("127.0.0.1"));
    taskTable().at(2, Field::emailOnComplete) = QStringLiteral("1.0"); // numeric 1, but not the text "1"
    taskTable().at(2, Field::completeAddresses) = QStringLiteral("c@x.test");

    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/sleep 60"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 15000);
    executeRemoteTask(2, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/sleep 60"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(2), statustext::running, 15000);
    const QString held1 = fx.reply(1);

    stopRemoteTask(2, QStringLiteral("127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task 2 /bin/sleep on 127.0.0.1.")), 15000);
    QCOMPARE(fx.status(2), statustext::active);
    QVERIFY(fx.reply(2).isEmpty());
    QVERIFY(fx.mails.isEmpty());
    // The other run is untouched.
    QCOMPARE(fx.status(1), statustext::running);
    QCOMPARE(fx.reply(1), held1);

    stopRemoteTask(1, QStringLiteral("localhost"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::active, 15000);
    QVERIFY(agent.log.contains("stop run " + held1.left(16).toUtf8()));
    QCOMPARE(agent.stop(), 0);
    QVERIFY(agent.log.contains("shutting down; stopping 0 run(s)"));
}

void TestProtocol::agentCannotStartTheProgram_data()
{
    QTest::addColumn<QStringList>("allowed");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing there") << QStringList{"/no/such/program"} << "No such file or directory";
    QTest::newRow("not on the agent's list") << QStringList{"/bin/true"} << "not on the program allow-list";
    QTest::newRow("agent allows nothing") << QStringList{} << "no program may run: AllowProgram is not set";
}

// The failure line ends with the reason the agent gave.
void TestProtocol::agentCannotStartTheProgram()
{
    QFETCH(QStringList, allowed);
    QFETCH(QString, reason);
    RemoteFixture fx;
    AgentRunner agent;
    agent.programs = allowed;
    QVERIFY2(agent.start(), agent.log.constData());
    fx.useAgentPort(agent.port);
    fx.addTask(1, QStringLiteral("/no/such/program"), QStringLiteral("127.0.0.1"));
    taskTable().at(1, Field::emailOnLaunch) = QStringLiteral("1");
    taskTable().at(1, Field::launchAddresses) = QStringLiteral("a@x.test");

    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/no/such/program"));
    const QString line =
        QStringLiteral(
            "- Remote task 1 /no/such/program did not execute on 127.0.0.1. Please verify that the task is a valid "
            "executable (e.g. a program or a shell script) and that Ostrel is running on 127.0.0.1 with the "
            "appropriate system rights to run the program. Ostrel's reason: %1.")
            .arg(reason);
    QTRY_VERIFY_WITH_TIMEOUT(reported(line), 15000);
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(fx.reply(1).isEmpty());
    QVERIFY(fx.mails.isEmpty());
}

void TestProtocol::noAgentListening()
{
    RemoteFixture fx;
    fx.useAgentPort(freeUdpPort());
    fx.addTask(1, QStringLiteral("/bin/true"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/true"));
    QTRY_VERIFY_WITH_TIMEOUT(reported(remoteFailureLine(1)), 15000);
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(remoteFailureLine(1).endsWith(QLatin1String("with the appropriate system rights to run the program.")));
}

void TestProtocol::hostDoesNotResolve()
{
    RemoteFixture fx;
    fx.addTask(1, QStringLiteral("/bin/true"), QStringLiteral("nosuchhost.invalid"));
    fx.addTask(2, QStringLiteral("/bin/true"), QStringLiteral("127.0.0.1"));
    executeRemoteTask(1, QStringLiteral("nosuchhost.invalid"), QStringLiteral("/bin/true"));
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(reported(QStringLiteral("- Remote task 1 /bin/true did not execute on nosuchhost.invalid. Please verify")));
    QCOMPARE(remoteState().currentRemoteTask, 0); // nothing was sent

    // A task already running keeps its status; the line is written all the same.
    taskTable().at(1, Field::status) = statustext::running;
    resetPane();
    executeRemoteTask(1, QStringLiteral("nosuchhost.invalid"), QStringLiteral("/bin/true"));
    QCOMPARE(fx.status(1), statustext::running);
    QVERIFY(reported(remoteFailureLine(1)));

    // A stop to such a host gives up after its retries without a line.
    taskTable().state(1).remoteStartReply = QStringLiteral("aaaa-!-bbbb-!-s");
    resetPane();
    stopRemoteTask(1, QStringLiteral("nosuchhost.invalid"));
    QVERIFY(paneText().isEmpty());
    QCOMPARE(fx.status(2), statustext::starting);
}

void TestProtocol::checkPasses_data()
{
    QTest::addColumn<QString>("origin");
    QTest::addColumn<bool>("writesMarker");
    QTest::newRow("editor") << QStringLiteral("editor") << true;
    QTest::newRow("browser") << QStringLiteral("browser") << true;
    QTest::newRow("wizard") << QStringLiteral("wizard") << false;
}

void TestProtocol::checkPasses()
{
    QFETCH(QString, origin);
    QFETCH(bool, writesMarker);
    RemoteFixture fx;
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tool"));
    QFile(program).open(QIODevice::WriteOnly);
    AgentRunner agent;
    agent.programs = QStringList{program};
    QVERIFY2(agent.start(), agent.log.constData());
    fx.useAgentPort(agent.port);

    fx.addTask(1, QStringLiteral("/old/tool"), QStringLiteral("127.0.0.1"));
    QObject listener;
    QStringList found;
    QObject::connect(&remoteCheck(), &RemoteCheck::programFound, &listener, [&](const CheckRequest& request) {
        QVERIFY(remoteState().validatingRemote); // the windows react before the check ends
        found << request.chosenText;
    });
    CheckRequest request;
    if (origin == QLatin1String("browser")) {
        taskTable().at(1, Field::task) = program;
        request = browserCheck(1, QStringLiteral("127.0.0.1"));
    } else {
        request.asker = origin == QLatin1String("editor") ? CheckAsker::Editor : CheckAsker::Wizard;
        request.host = QStringLiteral("127.0.0.1");
        request.taskNumber = 1;
        request.shownPath = origin == QLatin1String("editor") ? QStringLiteral(" %1 ").arg(program)
                                                              : QStringLiteral("  %1").arg(program);
        request.path = request.shownPath.trimmed();
        if (origin == QLatin1String("editor")) {
            request.chosenText = request.shownPath;
            request.chooserTask = 1;
        }
    }

    remoteCheck().start(request);
    QVERIFY(remoteState().validatingRemote);
    QCOMPARE(remoteState().checkHost, QStringLiteral("127.0.0.1"));
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 15000);
    QVERIFY2(agent.log.contains("check \"" + program.toUtf8() + "\" -> -p"), agent.log.constData());
    QCOMPARE(QFile::exists(otMarkerPath()), writesMarker);
    if (writesMarker) {
        QFile f(otMarkerPath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("ostrel.ini\r\n"));
    }
    QCOMPARE(found, QStringList{origin == QLatin1String("editor") ? QStringLiteral(" %1 ").arg(program) : QString()});
    QCOMPARE(remoteState().currentRemoteTask, 0); // check messages are no run messages
    QVERIFY(fx.prompt.shown.isEmpty());
}

void TestProtocol::checkFindsNoProgram()
{
    RemoteFixture fx;
    AgentRunner agent;
    QVERIFY2(agent.start(), agent.log.constData());
    fx.useAgentPort(agent.port);
    fx.addTask(1, QStringLiteral("/old/tool"), QStringLiteral("127.0.0.1"));
    QObject listener;
    QStringList seen;
    QString message;
    QObject::connect(&remoteCheck(), &RemoteCheck::waitOver, &listener, [&] { seen << QStringLiteral("wait over"); });
    QObject::connect(&remoteCheck(), &RemoteCheck::programMissing, &listener,
                     [&](const CheckRequest& request, const QString& text) {
                         QVERIFY(!remoteState().validatingRemote);
                         seen << (request.asker == CheckAsker::Editor ? QStringLiteral("editor") : QStringLiteral("?"));
                         message = text;
                     });
    CheckRequest request;
    request.asker = CheckAsker::Editor;
    request.host = QStringLiteral("127.0.0.1");
    request.taskNumber = 1;
    request.path = QStringLiteral("/no/such/tool");
    request.shownPath = request.path;
    request.chosenText = request.path;

    remoteCheck().start(request);
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(seen, (QStringList{QStringLiteral("wait over"), QStringLiteral("editor")}), 30000);
    QCOMPARE(message, QStringLiteral("127.0.0.1 cannot find /no/such/tool") + accessText());
    QVERIFY(accessText().startsWith(QLatin1String(". Ostrel must have access to the task you are scheduling")));
    QVERIFY(fx.prompt.shown.isEmpty()); // the asker's window shows the text
    QVERIFY(!QFile::exists(otMarkerPath()));
}

void TestProtocol::checkMeetsNoAgent()
{
    RemoteFixture fx;
    fx.useAgentPort(freeUdpPort());
    QObject listener;
    QString filledHost;
    int filledHeight = 0;
    int shown = 0;
    QObject::connect(&remoteCheck(), &RemoteCheck::machineUnreachable, &listener,
                     [&](const CheckRequest&, int height, const QString& host) {
                         QVERIFY(!remoteState().validatingRemote);
                         filledHost = host;
                         filledHeight = height;
                         ++shown;
                     });

    startBrowserCheck(0, QStringLiteral("127.0.0.1"), 0);
    QTRY_COMPARE_WITH_TIMEOUT(shown, 1, 15000);
    QCOMPARE(filledHost, QStringLiteral("127.0.0.1"));
    QCOMPARE(filledHeight, 2150);
    QVERIFY(!remoteState().validatingRemote);
}

void TestProtocol::checkHostDoesNotResolve()
{
    RemoteFixture fx;
    QObject listener;
    QString filledHost;
    int filledHeight = 0;
    QObject::connect(&remoteCheck(), &RemoteCheck::machineUnreachable, &listener,
                     [&](const CheckRequest&, int height, const QString& host) {
                         filledHost = host;
                         filledHeight = height;
                     });
    startBrowserCheck(0, QStringLiteral("box.invalid"), 0);
    QCOMPARE(filledHost, QStringLiteral("box.invalid"));
    QCOMPARE(filledHeight, 2100); // only a failure met while receiving empties the browser's choice
    QVERIFY(!remoteState().validatingRemote);
    QVERIFY(paneText().isEmpty());
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
