// Choosing a remote machine as a user does: the editor's network frame, the browser over a stand-in
// avahi-browse, the real agent on loopback, the agent prompt in its forms, and the check's time limit.
#include "RemoteUiFixture.h"
#include "WizardDriver.h"

#include "engine/Launcher.h"
#include "notify/ActivityLog.h"
#include "ui/DropDownList.h"
#include "ui/WaitWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPushButton>
#include <QSysInfo>
#include <QUdpSocket>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kBrowser = QStringLiteral("frmNetworkMachines");
const QString kPrompt = QStringLiteral("frmDownloadOT");

QByteArray taskRow(const QString& program, const QString& machine = QString(), const QMap<int, QString>& extra = {})
{
    return row(1, program, "3/11/2026", "10:00 PM", machine, "Active", "Daily mon tue wed thu fri", extra);
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Waits in the browser for its search to have begun (tmrLoad's tick) and ended.
bool searched(frmNetworkMachines* b)
{
    QElapsedTimer waited;
    waited.start();
    while ((b->tmrLoad->isActive() || b->searching()) && waited.elapsed() < 15000)
        QTest::qWait(20);
    return !b->tmrLoad->isActive() && !b->searching();
}

QListWidgetItem* item(QListWidget* list, const QString& text)
{
    const auto found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

class TestMachineBrowser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { isolateSettings(); }
    void pickedMachinePassesAndRunsTheTask();
    void okWithoutSelection();
    void cancelRestoresTheEditor_data();
    void cancelRestoresTheEditor();
    void sameMachineAgainIsNoChange();
    void programMissingThere();
    void unreachableMachine_data();
    void unreachableMachine();
    void noMachineFoundThenTyped();
    void checkWithoutAnswerEndsAfterTheLimit();
    void editorProgramCheck_data();
    void editorProgramCheck();
    void searchKeepsTimersRunningAndCancels();
    void agentPromptFromTheLink();
    void fromTheWizardsPageTwo_data();
    void fromTheWizardsPageTwo();
    void pictures();
};

void TestMachineBrowser::pickedMachinePassesAndRunsTheTask()
{
    const QByteArray own = QSysInfo::machineHostName().toUtf8();
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local", own + ".local", "127.0.0.1"}));
    QTemporaryDir out;
    const QString marker = out.filePath(QStringLiteral("ran"));
    RemoteUiFixture f(taskRow("/usr/bin/touch", {}, {{Field::argsCheck, "1"}, {Field::arguments, marker}}));
    QVERIFY2(f.agentStarted, f.agent.log.constData());
    f.openConditions(1);
    TaskEditor& e = f.editor();
    QVERIFY(!editorState().settingsChanged);

    bool openDuringCheck = false;
    QStringList listed;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(b);
        QCOMPARE(b->windowTitle(), QStringLiteral("Network"));
        QVERIFY(searched(b));
        listed = entries(b->lstHosts);
        b->lstHosts->setCurrentItem(item(b->lstHosts, QStringLiteral("127.0.0.1")));
        QCOMPARE(b->txtHostName->text(), QStringLiteral("127.0.0.1"));
        b->cmdOK->click();
        // Not checked yet: the window stays open until the agent answers.
        openDuringCheck = b->isVisible() && remoteState().validatingRemote;
        QTRY_VERIFY_WITH_TIMEOUT(!b->isVisible(), 15000);
    });
    e.chkRemoteTask->click();

    QCOMPARE(listed, (QStringList{QStringLiteral("buildbox.local"), QStringLiteral("127.0.0.1")}));
    QVERIFY(openDuringCheck);
    QCOMPARE(e.txtRemoteHost->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(e.chkRemoteTask->isChecked());
    QVERIFY(e.txtRemoteHost->isEnabled());
    QCOMPARE(e.txtRemoteHost->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(e.cmdBroweNet->text(), QStringLiteral("Change"));
    QVERIFY(e.cmdBroweNet->isEnabled());
    QVERIFY(editorState().settingsChanged);
    QVERIFY(machineChoice().hostValidated);
    QVERIFY(QFile::exists(otMarkerPath()));
    QVERIFY(f.agent.log.contains("/usr/bin/touch"));

    // Saved, the task goes to that machine and runs there.
    QVERIFY(e.saveSettingsForm());
    QCOMPARE(f.ui.field(1, Field::runTaskOn), QStringLiteral("127.0.0.1"));
    QCOMPARE(f.ui.savedRows().value(1).value(Field::runTaskOn), QStringLiteral("127.0.0.1"));
    QString commandLine = QStringLiteral("/usr/bin/touch ") + marker;
    launchTask(QStringLiteral("1"), commandLine);
    QTRY_VERIFY_WITH_TIMEOUT(paneText().contains(QStringLiteral("- Completed task 1 /usr/bin/touch on 127.0.0.1.")),
                             15000);
    QVERIFY(QFile::exists(marker));
}

void TestMachineBrowser::okWithoutSelection()
{
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local"}));
    RemoteUiFixture f(taskRow("/bin/sh"));
    f.openConditions(1);
    bool stayedOpen = false;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        b->cmdOK->click();
        stayedOpen = b->isVisible();
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();
    QVERIFY(stayedOpen);
    QCOMPARE(f.ui.boxes->shown.size(), 1);
    QCOMPARE(f.ui.boxes->last().icon, PromptIcon::Information);
    QCOMPARE(f.ui.boxes->last().text,
             QStringLiteral("No host selected. Please select a valid host or press the \"Cancel\" button if you do "
                            "not wish to schedule this task remotely."));
    QVERIFY(!f.editor().chkRemoteTask->isChecked());
    QVERIFY(!remoteState().validatingRemote);
}

void TestMachineBrowser::cancelRestoresTheEditor_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<bool>("tick");         // opened by ticking the box, else by the Browse/Change button
    QTest::addColumn<bool>("editedBefore"); // another edit was pending before the browser opened
    QTest::newRow("ticked by hand") << QString() << true << false;
    QTest::newRow("ticked by hand after an edit") << QString() << true << true;
    QTest::newRow("Change with a machine") << QStringLiteral("buildbox.local") << false << false;
    QTest::newRow("Change with a machine after an edit") << QStringLiteral("buildbox.local") << false << true;
}

void TestMachineBrowser::cancelRestoresTheEditor()
{
    QFETCH(QString, machine);
    QFETCH(bool, tick);
    QFETCH(bool, editedBefore);
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local", "files.local"}));
    RemoteUiFixture f(taskRow("/bin/sh", machine));
    f.openConditions(1);
    TaskEditor& e = f.editor();
    if (editedBefore)
        QTest::keyClicks(e.taskcmdlineTXT->isEnabled() ? e.taskcmdlineTXT : e.txtRemoteHost, "x");
    if (editedBefore && !e.taskcmdlineTXT->isEnabled())
        e.txtRemoteHost->backspace();
    editorState().settingsChanged = editedBefore;

    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        b->lstHosts->setCurrentRow(1);
        b->cmdCancel->click();
    });
    if (tick)
        e.chkRemoteTask->click();
    else
        e.cmdBroweNet->click();

    QCOMPARE(e.chkRemoteTask->isChecked(), !machine.isEmpty());
    QCOMPARE(e.txtRemoteHost->text(), machine);
    QCOMPARE(e.cmdBroweNet->text(), machine.isEmpty() ? QStringLiteral("Browse") : QStringLiteral("Change"));
    QCOMPARE(e.cmdBroweNet->isEnabled(), !machine.isEmpty());
    QCOMPARE(e.txtRemoteHost->palette().color(QPalette::Base),
             machine.isEmpty() ? QColor(0xE0, 0xE0, 0xE0) : QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(editorState().settingsChanged, editedBefore);
    QVERIFY(machineChoice().chosenHost.isEmpty());
    QVERIFY(!remoteState().validatingRemote);
}

void TestMachineBrowser::sameMachineAgainIsNoChange()
{
    FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
    RemoteUiFixture f(taskRow("/bin/sh", QStringLiteral("127.0.0.1")));
    QVERIFY(f.agentStarted);
    f.openConditions(1);
    TaskEditor& e = f.editor();
    QCOMPARE(e.cmdBroweNet->text(), QStringLiteral("Change"));
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        const QPoint at = b->lstHosts->visualItemRect(b->lstHosts->item(0)).center();
        QTest::mouseClick(b->lstHosts->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(b->lstHosts->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY_WITH_TIMEOUT(!b->isVisible(), 15000);
    });
    e.cmdBroweNet->click();
    QVERIFY(machineChoice().hostValidated);
    QCOMPARE(e.txtRemoteHost->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(!editorState().settingsChanged);
}

void TestMachineBrowser::programMissingThere()
{
    FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
    RemoteUiFixture f(taskRow("/no/such/program"));
    QVERIFY(f.agentStarted);
    f.openConditions(1);
    TaskEditor& e = f.editor();
    // After "cannot find" the editor's Change runs; the program picked there is checked on the same machine.
    f.ui.boxes->files.push_back(QStringLiteral("/bin/sh"));
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        b->lstHosts->setCurrentRow(0);
        b->cmdOK->click();
        QTRY_VERIFY_WITH_TIMEOUT(!b->isVisible(), 15000);
    });
    e.chkRemoteTask->click();

    QVERIFY(f.ui.boxes->shown.size() >= 2);
    const ShownBox& missing = f.ui.boxes->shown.at(0);
    QCOMPARE(missing.icon, PromptIcon::Information);
    QCOMPARE(missing.caption, QStringLiteral("Skedo"));
    QCOMPARE(missing.text, QStringLiteral("127.0.0.1 cannot find /no/such/program") + accessText());
    QCOMPARE(f.ui.boxes->shown.at(1).kind, QStringLiteral("file"));
    // The new program passed there: it is pending in the choosers, and the browser, open all along,
    // handed the machine over.
    QCOMPARE(e.cboTaskNum->currentText(), QStringLiteral("1 /bin/sh"));
    QCOMPARE(e.txtRemoteHost->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(e.chkRemoteTask->isChecked());
    QVERIFY(editorState().settingsChanged);
    QVERIFY(!remoteState().validatingRemote);
}

void TestMachineBrowser::unreachableMachine_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("reachedBefore"); // ot.dat exists
    QTest::addColumn<bool>("onReceive");     // nothing listens there (else the name does not resolve)
    QTest::newRow("nothing listens, first time") << QStringLiteral("127.0.0.1") << false << true;
    QTest::newRow("nothing listens, reached before") << QStringLiteral("127.0.0.1") << true << true;
    QTest::newRow("unknown name, first time") << QStringLiteral("nohost.invalid") << false << false;
    QTest::newRow("unknown name, reached before") << QStringLiteral("nohost.invalid") << true << false;
}

void TestMachineBrowser::unreachableMachine()
{
    QFETCH(QString, host);
    QFETCH(bool, reachedBefore);
    QFETCH(bool, onReceive);
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local"}));
    RemoteUiFixture f(taskRow("/bin/sh"));
    f.agent.stop();
    settings::setValue(settings::kRemoteAgentPort, freeUdpPort(QHostAddress::LocalHost));
    if (reachedBefore)
        f.ui.folder.write(QStringLiteral("ot.dat"), "ostrel.ini\r\n");
    f.openConditions(1);

    QString caption, message;
    bool longTextShown = false, compact = false, browserOpenAfter = false;
    QString chosenAfter = QStringLiteral("unset");
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        whenModal(kPrompt, [&](QWidget* p) {
            auto* prompt = qobject_cast<frmDownloadOT*>(p);
            caption = prompt->windowTitle();
            message = prompt->lblMsg->text();
            longTextShown = prompt->lblMsg2->isVisible();
            compact = prompt->compactForm();
            prompt->cmdNo->click();
        });
        QTest::keyClicks(b->txtHostName, host);
        b->cmdOK->click();
        QTRY_VERIFY_WITH_TIMEOUT(!caption.isEmpty(), 15000);
        QTRY_VERIFY(!remoteState().validatingRemote);
        browserOpenAfter = b->isVisible();
        chosenAfter = machineChoice().chosenHost;
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();

    QCOMPARE(caption, QStringLiteral("Unable To Connect To ") + host);
    QCOMPARE(message, unreachablePromptText(host, reachedBefore));
    QCOMPARE(compact, reachedBefore);
    QCOMPARE(longTextShown, !reachedBefore);
    QVERIFY(message.startsWith(QStringLiteral("Unable to connect to ") + host + QStringLiteral(". In order")));
    QVERIFY(browserOpenAfter);
    // A failure met while receiving forgets the machine; one met while sending keeps it.
    QCOMPARE(chosenAfter, onReceive ? QString() : host);
    QVERIFY(!f.editor().chkRemoteTask->isChecked());
    QCOMPARE(QFile::exists(otMarkerPath()), reachedBefore);
}

void TestMachineBrowser::noMachineFoundThenTyped()
{
    FakeAvahi avahi("echo 'Failed to create client object: Daemon not running' >&2\nexit 1\n");
    RemoteUiFixture f(taskRow("/bin/sh"));
    QVERIFY(f.agentStarted);
    f.openConditions(1);
    bool openAfterMessage = false;
    int boxesAfterSearch = 0;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        boxesAfterSearch = static_cast<int>(f.ui.boxes->shown.size());
        openAfterMessage = b->isVisible() && b->lstHosts->count() == 0;
        QTest::keyClicks(b->txtHostName, QStringLiteral(" 127.0.0.1 "));
        QTest::keyClick(b->txtHostName, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!b->isVisible(), 15000);
    });
    f.editor().chkRemoteTask->click();

    QCOMPARE(boxesAfterSearch, 1);
    QVERIFY(f.ui.boxes->shown.at(0).text.startsWith(
        QStringLiteral("In order to execute tasks on a remote machine Skedo must have access to that machine and "
                       "there are currently no other computers on your network that are accessible from this "
                       "machine. Please verify")));
    QVERIFY(openAfterMessage);
    QCOMPARE(f.editor().txtRemoteHost->text(), QStringLiteral("127.0.0.1"));
    QVERIFY(f.editor().chkRemoteTask->isChecked());
}

void TestMachineBrowser::checkWithoutAnswerEndsAfterTheLimit()
{
    FakeAvahi avahi(FakeAvahi::listing({"127.0.0.1"}));
    RemoteUiFixture f(taskRow("/bin/sh"));
    f.agent.stop();
    // Something receives on the agent's port but never answers.
    QUdpSocket silent;
    QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
    settings::setValue(settings::kRemoteAgentPort, silent.localPort());
    checkTimeLimitMs() = 300;
    f.openConditions(1);
    QString caption;
    bool compact = true;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        whenModal(kPrompt, [&](QWidget* p) {
            caption = p->windowTitle();
            compact = qobject_cast<frmDownloadOT*>(p)->compactForm();
            qobject_cast<frmDownloadOT*>(p)->cmdNo->click();
        });
        b->lstHosts->setCurrentRow(0);
        b->cmdOK->click();
        QTRY_VERIFY_WITH_TIMEOUT(!caption.isEmpty(), 15000);
        QTRY_VERIFY(!remoteState().validatingRemote);
        QVERIFY(b->isVisible());
        QVERIFY(machineChoice().chosenHost.isEmpty());
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();
    QCOMPARE(caption, QStringLiteral("Unable To Connect To 127.0.0.1"));
    QVERIFY(!compact);
    QVERIFY(silent.hasPendingDatagrams());
    QCOMPARE(silent.receiveDatagram().data(), QByteArray("connectTest"));

    // A run goes to the same machine; the late answer of the ended check must not fail it.
    taskTable().at(1, Field::runTaskOn) = QStringLiteral("127.0.0.1");
    taskTable().at(1, Field::status) = statustext::starting;
    executeRemoteTask(1, QStringLiteral("127.0.0.1"), QStringLiteral("/bin/sh"));
    QTRY_VERIFY(silent.hasPendingDatagrams());
    const QNetworkDatagram run = silent.receiveDatagram();
    QCOMPARE(run.data(), QByteArray("/bin/sh"));
    silent.writeDatagram("-p", run.senderAddress(), static_cast<quint16>(run.senderPort()));
    QTest::qWait(500); // the receive retries of a short answer take 3 x 50 ms here
    QCOMPARE(f.ui.field(1, Field::status), statustext::starting);
    QVERIFY(!paneText().contains(QStringLiteral("did not execute")));
    QVERIFY(droppedDatagramCount() >= 1);
}

void TestMachineBrowser::editorProgramCheck_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("agentAnswers");
    QTest::addColumn<QString>("outcome"); // "taken", "missing" or "unreachable"
    QTest::newRow("found there") << QStringLiteral("/bin/sh") << true << QStringLiteral("taken");
    QTest::newRow("missing there") << QStringLiteral("/no/such/tool") << true << QStringLiteral("missing");
    QTest::newRow("no answer") << QStringLiteral("/bin/sh") << false << QStringLiteral("unreachable");
}

void TestMachineBrowser::editorProgramCheck()
{
    QFETCH(QString, program);
    QFETCH(bool, agentAnswers);
    QFETCH(QString, outcome);
    RemoteUiFixture f(taskRow("/usr/bin/true", QStringLiteral("127.0.0.1")));
    QVERIFY(f.agentStarted);
    QUdpSocket silent;
    if (!agentAnswers) {
        f.agent.stop();
        QVERIFY(silent.bind(QHostAddress::LocalHost, 0));
        settings::setValue(settings::kRemoteAgentPort, silent.localPort());
        checkTimeLimitMs() = 300;
    }
    f.openConditions(1);
    TaskEditor& e = f.editor();
    f.ui.boxes->files.push_back(program);
    QString promptCaption;
    if (outcome == QLatin1String("unreachable"))
        whenModal(kPrompt, [&](QWidget* p) {
            promptCaption = p->windowTitle();
            qobject_cast<frmDownloadOT*>(p)->cmdNo->click();
        });
    e.cmdBroweTab2->click();
    QVERIFY(remoteState().validatingRemote);
    QVERIFY(waitWindowVisible());
    QCOMPARE(waitWindow().windowTitle(), QStringLiteral("Validating"));
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 15000);
    QVERIFY(!waitWindowVisible());

    if (outcome == QLatin1String("taken")) {
        QCOMPARE(e.cboTaskNum->currentText(), QStringLiteral("1 /bin/sh"));
        QVERIFY(editorState().settingsChanged);
        QVERIFY(QFile::exists(otMarkerPath()));
    } else if (outcome == QLatin1String("missing")) {
        QTRY_VERIFY(f.ui.boxes->shown.size() >= 3); // the file chooser, "cannot find", the chooser again
        QCOMPARE(f.ui.boxes->shown.at(1).text, QStringLiteral("127.0.0.1 cannot find /no/such/tool") + accessText());
        QCOMPARE(f.ui.boxes->shown.at(2).kind, QStringLiteral("file"));
        QCOMPARE(e.cboTaskNum->currentText(), QStringLiteral("1 /usr/bin/true"));
    } else {
        QCOMPARE(promptCaption, QStringLiteral("Unable To Connect To 127.0.0.1"));
        QCOMPARE(e.cboTaskNum->currentText(), QStringLiteral("1 /usr/bin/true"));
        QVERIFY(!QFile::exists(otMarkerPath()));
    }
}

void TestMachineBrowser::searchKeepsTimersRunningAndCancels()
{
    FakeAvahi avahi("/bin/sleep 1\n" + FakeAvahi::listing({"late.local"}));
    RemoteUiFixture f(taskRow("/bin/sh"));
    f.openConditions(1);
    int ticks = 0;
    QTimer schedulerLike;
    connect(&schedulerLike, &QTimer::timeout, this, [&] { ++ticks; });
    schedulerLike.start(50);
    int ticksWhileSearching = 0;
    QStringList whileSearching, afterSearch;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QTRY_VERIFY(b->searching());
        whileSearching = entries(b->lstHosts);
        const int before = ticks;
        QVERIFY(searched(b));
        ticksWhileSearching = ticks - before;
        afterSearch = entries(b->lstHosts);
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();
    QCOMPARE(whileSearching, QStringList{QStringLiteral("Searching network...")});
    QCOMPARE(afterSearch, QStringList{QStringLiteral("late.local")});
    QVERIFY2(ticksWhileSearching >= 5, qPrintable(QString::number(ticksWhileSearching)));

    // A search that would run for a minute ends with the window.
    FakeAvahi hanging("exec /bin/sleep 60\n");
    bool closed = false;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QTRY_VERIFY(b->searching());
        b->cmdCancel->click();
        closed = !b->isVisible();
    });
    QElapsedTimer timer;
    timer.start();
    f.editor().chkRemoteTask->click();
    QVERIFY(closed);
    // Held, the window would wait out the search's minute; anything short of half of it is load.
    QVERIFY2(timer.elapsed() < 30000, "the cancelled search held the window");
    QVERIFY(!f.editor().chkRemoteTask->isChecked());
}

void TestMachineBrowser::agentPromptFromTheLink()
{
    RemoteUiFixture f(taskRow("/bin/sh"));
    f.openConditions(1);
    QString caption;
    bool longText = false, openAfterYes = false, linkOpens = false;
    whenModal(kPrompt, [&](QWidget* p) {
        auto* prompt = qobject_cast<frmDownloadOT*>(p);
        caption = prompt->windowTitle();
        longText = prompt->lblMsg2->isVisible() && prompt->lblMsg->text().startsWith(QStringLiteral("In order to"));
        prompt->cmdYes->click();
        openAfterYes = prompt->isVisible();
        const int before = static_cast<int>(f.opened.size());
        emit prompt->lblDownLink->linkActivated(frmDownloadOT::downloadPageAddress().toString());
        linkOpens = f.opened.size() == before + 1;
        prompt->cmdNo->click();
    });
    emit f.editor().lblDownloadOstrel->linkActivated(QStringLiteral("#"));
    QCOMPARE(caption, QStringLiteral("Download Ostrel?"));
    QVERIFY(longText);
    QVERIFY(openAfterYes);
    QVERIFY(linkOpens);
    QVERIFY(!f.opened.isEmpty());
    const QUrl address = f.opened.first();
    QVERIFY(address.isLocalFile());
    QVERIFY(address.toLocalFile().endsWith(QStringLiteral("/help/index.html")));
    QCOMPARE(address.fragment(), QStringLiteral("ostrel"));
    // The help page that the build copies beside the program holds that section.
    QFile page(qEnvironmentVariable("SKEDO_SOURCE_DIR") + QStringLiteral("/docs/help/index.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("id=\"ostrel\""));
}

void TestMachineBrowser::fromTheWizardsPageTwo_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("outcome"); // "passed", "missing" or "cancelled"
    QTest::newRow("passed") << QStringLiteral("/bin/sh") << QStringLiteral("passed");
    QTest::newRow("missing there") << QStringLiteral("/no/such/program ") << QStringLiteral("missing");
    QTest::newRow("cancelled") << QStringLiteral("/bin/sh") << QStringLiteral("cancelled");
}

void TestMachineBrowser::fromTheWizardsPageTwo()
{
    QFETCH(QString, program);
    QFETCH(QString, outcome);
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local", "127.0.0.1"}));
    RemoteUiFixture f(taskRow("/usr/bin/true"));
    QVERIFY(f.agentStarted);
    TaskEditor& e = f.editor();
    bool tickedAfter = false, browserOpenAfterMissing = false;
    QString hostAfter;
    const int steps =
        driveWizard([&] { f.ui.window->action(QStringLiteral("addTaskMNU"))->trigger(); },
                    {{"dlgTaskWizardMain", [](WizardPage& page) { next(page); }},
                     {"dlgTaskWizardTaskLocation",
                      [&](WizardPage& page) {
                          type(page, "wizardTaskTXT", program);
                          click(page, "chkRemoteTaskWiz");
                          tickedAfter = ticked(page, "chkRemoteTaskWiz");
                          hostAfter = machineChoice().chosenHost;
                          f.ui.boxes->answers = {PromptAnswer::Yes};
                          cancel(page);
                      }},
                     onDialog("frmNetworkMachines",
                              [&](QDialog& dialog) {
                                  auto* b = browserOf(&dialog);
                                  QVERIFY(searched(b));
                                  if (outcome == QLatin1String("cancelled")) {
                                      b->lstHosts->setCurrentRow(1);
                                      b->cmdCancel->click();
                                      return;
                                  }
                                  b->lstHosts->setCurrentItem(item(b->lstHosts, QStringLiteral("127.0.0.1")));
                                  b->cmdOK->click();
                                  if (outcome == QLatin1String("missing")) {
                                      // "cannot find", then the page's Browse (its file dialog cancelled): the browser
                                      // stays.
                                      QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 15000);
                                      QTRY_VERIFY(b->cursor().shape() == Qt::ArrowCursor);
                                      browserOpenAfterMissing = b->isVisible();
                                      b->cmdCancel->click();
                                  }
                              })},
                    20000);
    QCOMPARE(steps, 3);
    const bool passed = outcome == QLatin1String("passed");
    QCOMPARE(tickedAfter, passed);
    QCOMPARE(hostAfter, passed ? QStringLiteral("127.0.0.1") : QString());
    // A check from the wizard never writes ot.dat.
    QVERIFY(!QFile::exists(otMarkerPath()));
    if (outcome == QLatin1String("missing")) {
        QVERIFY(browserOpenAfterMissing);
        QVERIFY(f.ui.boxes->shown.size() >= 2);
        QCOMPARE(f.ui.boxes->shown.at(0).text, QStringLiteral("127.0.0.1 cannot find ") + program + accessText());
        QCOMPARE(f.ui.boxes->shown.at(1).kind, QStringLiteral("file"));
    }
    // The editor's frame is left as it was.
    QVERIFY(!e.chkRemoteTask->isChecked());
    QVERIFY(e.txtRemoteHost->text().isEmpty());
    QVERIFY(!remoteState().validatingRemote);
}

void TestMachineBrowser::pictures()
{
    const QString dir = qEnvironmentVariable("SKEDO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("SKEDO_SCREENSHOT_DIR is not set");
    FakeAvahi avahi("/bin/sleep 0.5\n" + FakeAvahi::listing({"buildbox.local", "files.local", "printer.local"}));
    RemoteUiFixture f(taskRow("/bin/sh"));
    f.openConditions(1);
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QTRY_VERIFY(b->searching());
        QVERIFY(b->grab().save(dir + QStringLiteral("/browser-searching.png")));
        QVERIFY(searched(b));
        b->lstHosts->setCurrentRow(1);
        QCoreApplication::processEvents();
        QVERIFY(b->grab().save(dir + QStringLiteral("/browser.png")));
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();

    frmDownloadOT design(f.ui.window.get());
    design.show();
    QCoreApplication::processEvents();
    QVERIFY(design.grab().save(dir + QStringLiteral("/prompt-design.png")));
    design.hide();
    for (const bool reached : {false, true}) {
        if (reached)
            f.ui.folder.write(QStringLiteral("ot.dat"), "ostrel.ini\r\n");
        frmDownloadOT prompt(f.ui.window.get());
        prompt.fillUnreachablePrompt(QStringLiteral("buildbox.local"), kUnreachableOnReceive);
        prompt.show();
        QCoreApplication::processEvents();
        QVERIFY(prompt.grab().save(
            dir + (reached ? QStringLiteral("/prompt-short.png") : QStringLiteral("/prompt-long.png"))));
    }
    f.ui.window->resize(1100, 760);
    f.openConditions(1);
    QCoreApplication::processEvents();
    QVERIFY(f.ui.window->grab().save(dir + QStringLiteral("/network-frame.png")));
}

QTEST_MAIN(TestMachineBrowser)
#include "test_machine_browser.moc"
