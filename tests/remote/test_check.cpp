// The check's signals to the windows: the editor's program check, the wizard's answers, the prompts.
#include "RemoteFixture.h"

#include "remote/RemoteTransport.h"
#include "remote/SshMachines.h"

#include <QFile>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

class TestCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void localProgramCheck();
    void remoteProgramCheckShowsTheWaitWindow_data();
    void remoteProgramCheckShowsTheWaitWindow();
    void wizardAnswers();
    void otherTextsAreIgnored();
    void unreachablePromptTexts();
    void eachMachineGetsItsTransport();
};

void TestCheck::localProgramCheck()
{
    RemoteFixture fx;
    fx.addTask(3, QStringLiteral("/old/tool"), QString());
    QObject listener;
    QStringList taken;
    QObject::connect(&remoteCheck(), &RemoteCheck::localProgramChosen, &listener,
                     [&](int n, const QString& fileName) { taken << QString::number(n) + ':' + fileName; });
    ChosenProgram chosen;
    chosen.chooserTask = 3;
    chosen.shownTask = 3;
    chosen.fileName = QStringLiteral(" /no/such/tool ");

    remoteCheck().checkChosenProgram(chosen);
    QCOMPARE(fx.prompt.shown.size(), 1);
    QCOMPARE(fx.prompt.last().caption, QStringLiteral("File Not Found"));
    QCOMPARE(fx.prompt.last().icon, PromptIcon::Exclamation);
    QCOMPARE(fx.prompt.last().text,
             QStringLiteral("Unable to locate /no/such/tool\r\n\r\nPlease verify the correct file name was given."));
    QVERIFY(taken.isEmpty());

    chosen.fileName = QStringLiteral("/bin");
    remoteCheck().checkChosenProgram(chosen);
    QCOMPARE(fx.prompt.shown.size(), 2);
    QCOMPARE(fx.prompt.last().text,
             QStringLiteral("Unable to locate /bin\r\n\r\nPlease verify the correct file name was given."));
    QVERIFY(taken.isEmpty());
    fx.prompt.shown.clear();

    chosen.fileName = QStringLiteral(" /bin/sh ");
    remoteCheck().checkChosenProgram(chosen);
    QCOMPARE(taken, QStringList{QStringLiteral("3:/bin/sh")});
    QVERIFY(fx.prompt.shown.isEmpty());
    QVERIFY(!remoteState().validatingRemote);
}

void TestCheck::remoteProgramCheckShowsTheWaitWindow_data()
{
    QTest::addColumn<bool>("browserOpen");
    QTest::newRow("editor alone") << false;
    QTest::newRow("browser open") << true;
}

void TestCheck::remoteProgramCheckShowsTheWaitWindow()
{
    QFETCH(bool, browserOpen);
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    fx.addTask(1, QStringLiteral("/old/tool"), QStringLiteral("127.0.0.1"));
    QObject listener;
    QStringList waits;
    QObject::connect(&remoteCheck(), &RemoteCheck::waitStarted, &listener,
                     [&](const QString& caption, const QString& text) { waits << caption << text; });
    ChosenProgram chosen;
    chosen.remote = true;
    chosen.host = QStringLiteral(" 127.0.0.1 ");
    chosen.fileName = QStringLiteral("/opt/new tool");
    chosen.chooserTask = 1;
    chosen.shownTask = 1;
    chosen.waitShown = !browserOpen;

    remoteCheck().checkChosenProgram(chosen);
    QVERIFY(remoteState().validatingRemote);
    QCOMPARE(remoteState().checkHost, QStringLiteral("127.0.0.1"));
    const QStringList expected =
        browserOpen ? QStringList()
                    : QStringList{QStringLiteral("Validating"), QStringLiteral("Validing remote task. Please wait...")};
    QCOMPARE(waits, expected);
    QCOMPARE(remoteCheck().request().asker, CheckAsker::Editor);
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    QCOMPARE(agent.received.at(0), QByteArray("connectTest"));
    agent.answer("connectTestPass");
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    QCOMPARE(agent.received.at(1), QByteArray("-v/opt/new tool"));
}

void TestCheck::wizardAnswers()
{
    RemoteFixture fx;
    FakeAgent agent;
    fx.useAgentPort(agent.port());
    QObject listener;
    QStringList calls;
    QString message;
    QObject::connect(&remoteCheck(), &RemoteCheck::waitOver, &listener, [&] { calls << QStringLiteral("close wait"); });
    QObject::connect(
        &remoteCheck(), &RemoteCheck::programMissing, &listener, [&](const CheckRequest& request, const QString& text) {
            calls << (request.asker == CheckAsker::Wizard ? QStringLiteral("wizard") : QStringLiteral("editor"));
            message = text;
        });
    QObject::connect(&remoteCheck(), &RemoteCheck::ended, &listener, [&] { calls << QStringLiteral("ended"); });
    CheckRequest request;
    request.asker = CheckAsker::Wizard;
    request.host = QStringLiteral("127.0.0.1");
    request.taskNumber = -1;
    request.shownPath = QStringLiteral("  /srv/job ");
    request.path = request.shownPath.trimmed();

    remoteCheck().start(request);
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    agent.answer("connectTestPass");
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    QCOMPARE(agent.received.at(1), QByteArray("-v/srv/job"));
    agent.answer("-f");
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 10000);
    QCOMPARE(calls, (QStringList{QStringLiteral("close wait"), QStringLiteral("wizard"), QStringLiteral("ended")}));
    QCOMPARE(message, QStringLiteral("127.0.0.1 cannot find   /srv/job ") + accessText());
    QVERIFY(!QFile::exists(otMarkerPath()));
}

void TestCheck::otherTextsAreIgnored()
{
    RemoteFixture fx;
    remoteState().validatingRemote = true;
    QObject listener;
    int calls = 0;
    const auto count = [&calls] { ++calls; };
    QObject::connect(&remoteCheck(), &RemoteCheck::waitOver, &listener, count);
    QObject::connect(&remoteCheck(), &RemoteCheck::programFound, &listener, count);
    QObject::connect(&remoteCheck(), &RemoteCheck::programMissing, &listener, count);
    QObject::connect(&remoteCheck(), &RemoteCheck::ended, &listener, count);
    for (const QString& text : {QString(), QStringLiteral("-1"), QStringLiteral("a-!-b-!-s"), QStringLiteral("-P"),
                                QStringLiteral(" -p"), QStringLiteral("connectTest")})
        remoteCheck().takeAnswer(text);
    QCOMPARE(calls, 0);
    QVERIFY(remoteState().validatingRemote);
    QVERIFY(fx.prompt.shown.isEmpty());
    // An answer that comes after the check was given up reaches nobody.
    remoteCheck().abandon();
    remoteCheck().takeAnswer(QStringLiteral("-p"));
    remoteCheck().takeUnreachable(kUnreachableOnReceive);
    QCOMPARE(calls, 0);
    QVERIFY(!QFile::exists(otMarkerPath()));
}

void TestCheck::unreachablePromptTexts()
{
    QVERIFY(unreachablePromptText(QStringLiteral("box"), true)
                .endsWith(QLatin1String("Ostrel must be installed and running on that remote machine. ")));
    QVERIFY(unreachablePromptText(QStringLiteral("box"), false)
                .startsWith(QLatin1String("Unable to connect to box. In order to execute tasks on a remote machine, "
                                          "you will need to install Ostrel")));
}

// A machine marked for SSH goes to ssh, every other to the agent: its prompt, its failure line and
// whether the output comes back follow the transport, and a check of an unknown name meets the
// agent's prompt.
void TestCheck::eachMachineGetsItsTransport()
{
    RemoteFixture fx;
    markSshMachine({QStringLiteral("build-box"), QString(), 0});
    fx.addTask(1, QStringLiteral("/bin/a"), QStringLiteral("Build-Box"));
    fx.addTask(2, QStringLiteral("/bin/a"), QStringLiteral("127.0.0.1"));

    RemoteTransport& ssh = transportFor(QStringLiteral("Build-Box"));
    RemoteTransport& agent = transportFor(QStringLiteral("127.0.0.1"));
    QVERIFY(&ssh != &agent);
    QVERIFY(ssh.outputComesBack());
    QVERIFY(!agent.outputComesBack());
    QVERIFY(ssh.unreachableText(QStringLiteral("Build-Box"))
                .startsWith(QStringLiteral("Unable to connect to Build-Box with ssh")));
    QVERIFY(agent.unreachableText(QStringLiteral("127.0.0.1")).isEmpty());
    QVERIFY(remoteFailureLine(1).contains(QStringLiteral("Build-Box accepts your ssh login")));
    QVERIFY(!remoteFailureLine(1).contains(QStringLiteral("Ostrel")));
    QVERIFY(remoteFailureLine(2).endsWith(
        QStringLiteral("that Ostrel is running on 127.0.0.1 with the appropriate system rights to run the program.")));

    unmarkSshMachine(QStringLiteral("build-box"));
    QCOMPARE(&transportFor(QStringLiteral("Build-Box")), &agent);

    // The agent's transport for a name that does not resolve: its own prompt, filled for that host.
    QString filledFor;
    int shown = 0;
    QObject listener;
    QObject::connect(&remoteCheck(), &RemoteCheck::machineUnreachable, &listener,
                     [&](const CheckRequest&, int, const QString& host) {
                         filledFor = host;
                         ++shown;
                     });
    startBrowserCheck(0, QStringLiteral("nowhere.invalid"), 0);
    QCOMPARE(shown, 1);
    QCOMPARE(filledFor, QStringLiteral("nowhere.invalid"));
    QVERIFY(!remoteState().validatingRemote);
}

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
