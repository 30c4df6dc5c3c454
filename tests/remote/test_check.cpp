// The check's window side through its hooks: the editor's program check, the wizard's answers, the prompts.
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
    editorState().currentTaskNumber = 3;
    RemoteCheckWindows& w = remoteCheckWindows();
    QString fileName = QStringLiteral(" /no/such/tool ");
    QStringList chooser;
    int loaded = 0;
    w.selectedTaskText = [] { return QStringLiteral("3 /old/tool"); };
    w.dlgTaskFileName = [&] { return fileName; };
    w.clearDlgTaskFileName = [&] { fileName.clear(); };
    w.setTaskChooserEntry = [&](int index, const QString& text) { chooser << QString::number(index) + ':' + text; };
    w.loadSettingsForm = [&](int n) {
        loaded = n;
        editorState().settingsChanged = false;
    };

    validateDlgTask();
    QCOMPARE(fx.prompt.shown.size(), 1);
    QCOMPARE(fx.prompt.last().caption, QStringLiteral("File Not Found"));
    QCOMPARE(fx.prompt.last().icon, PromptIcon::Exclamation);
    QCOMPARE(fx.prompt.last().text,
             QStringLiteral("Unable to locate /no/such/tool\r\n\r\nPlease verify the correct file name was given."));
    QVERIFY(chooser.isEmpty());
    QVERIFY(!editorState().settingsChanged);

    fileName = QStringLiteral("/bin");
    validateDlgTask();
    QCOMPARE(fx.prompt.shown.size(), 2);
    QCOMPARE(fx.prompt.last().text,
             QStringLiteral("Unable to locate /bin\r\n\r\nPlease verify the correct file name was given."));
    QVERIFY(chooser.isEmpty());
    fx.prompt.shown.clear();

    fileName = QStringLiteral("/bin/sh");
    validateDlgTask();
    QCOMPARE(chooser, QStringList{QStringLiteral("2:3 /bin/sh")});
    QCOMPARE(loaded, 3);
    QVERIFY(editorState().settingsChanged);
    QVERIFY(fileName.isEmpty());
    QVERIFY(!remoteState().validatingRemote);

    // The same program as stored: the reload's cleared flag stands.
    taskTable().at(3, Field::task) = QStringLiteral("/bin/sh");
    fileName = QStringLiteral("/bin/sh");
    validateDlgTask();
    QVERIFY(!editorState().settingsChanged);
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
    editorState().currentTaskNumber = 1;
    RemoteCheckWindows& w = remoteCheckWindows();
    QStringList waits;
    w.remoteTaskTicked = [] { return true; };
    w.remoteHostText = [] { return QStringLiteral(" 127.0.0.1 "); };
    w.dlgTaskFileName = [] { return QStringLiteral("/opt/new tool"); };
    w.browserVisible = [&] { return browserOpen; };
    w.showWaitWindow = [&](const QString& caption, const QString& text) { waits << caption << text; };

    validateDlgTask();
    QVERIFY(remoteState().validatingRemote);
    QCOMPARE(remoteState().checkHost, QStringLiteral("127.0.0.1"));
    const QStringList expected =
        browserOpen ? QStringList()
                    : QStringList{QStringLiteral("Validating"), QStringLiteral("Validing remote task. Please wait...")};
    QCOMPARE(waits, expected);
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
    RemoteCheckWindows& w = remoteCheckWindows();
    QStringList calls;
    w.wizardPageHidden = true;
    w.wizardTaskPath = [] { return QStringLiteral("  /srv/job "); };
    w.makeWizardPageVisible = [&] { calls << QStringLiteral("visible"); };
    w.runWizardBrowse = [&] { calls << QStringLiteral("browse"); };
    w.runEditorChange = [&] { calls << QStringLiteral("change"); };
    w.closeWaitWindow = [&] { calls << QStringLiteral("close wait"); };
    w.waitWindowVisible = [] { return true; };

    startRemoteCheck(-1, QStringLiteral("127.0.0.1"));
    QCOMPARE(checkOrigin(), CheckOrigin::Wizard);
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 1, 10000);
    agent.answer("connectTestPass");
    QTRY_COMPARE_WITH_TIMEOUT(agent.received.size(), 2, 10000);
    QCOMPARE(agent.received.at(1), QByteArray("-v/srv/job"));
    agent.answer("-f");
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 10000);
    QCOMPARE(calls, (QStringList{QStringLiteral("close wait"), QStringLiteral("visible"), QStringLiteral("browse")}));
    QVERIFY(!w.wizardPageHidden);
    QCOMPARE(fx.prompt.last().text, QStringLiteral("127.0.0.1 cannot find   /srv/job ") + accessText());
    QVERIFY(!QFile::exists(otMarkerPath()));
}

void TestCheck::otherTextsAreIgnored()
{
    RemoteFixture fx;
    remoteState().validatingRemote = true;
    int calls = 0;
    RemoteCheckWindows& w = remoteCheckWindows();
    w.closeWaitWindow = [&] { ++calls; };
    w.waitWindowVisible = [] { return true; };
    w.runEditorChange = [&] { ++calls; };
    w.browserHostValidated = [&] { ++calls; };
    for (const QString& text : {QString(), QStringLiteral("-1"), QStringLiteral("a-!-b-!-s"), QStringLiteral("-P"),
                                QStringLiteral(" -p"), QStringLiteral("connectTest")})
        remoteCheckAnswer(text);
    QCOMPARE(calls, 0);
    QVERIFY(remoteState().validatingRemote);
    QVERIFY(fx.prompt.shown.isEmpty());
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
    remoteCheckWindows().fillUnreachablePrompt = [&](const QString& host, int) { filledFor = host; };
    remoteCheckWindows().showUnreachablePrompt = [&] { ++shown; };
    startRemoteCheck(0, QStringLiteral("nowhere.invalid"));
    QCOMPARE(shown, 1);
    QCOMPARE(filledFor, QStringLiteral("nowhere.invalid"));
    QVERIFY(!remoteState().validatingRemote);
}

QTEST_GUILESS_MAIN(TestCheck)
#include "test_check.moc"
