// Choosing an SSH machine in the browser: the ssh configuration's Host entries, the SSH box with its
// user and port, the check over a real sshd on loopback, and Cancel putting the machine's entry back.
#include "../remote/SshdRunner.h"
#include "RemoteUiFixture.h"
#include "WizardDriver.h"

#include "engine/Launcher.h"
#include "notify/ActivityLog.h"
#include "remote/SshMachines.h"
#include "remote/SshTransport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kBrowser = QStringLiteral("frmNetworkMachines");

QByteArray taskRow(const QString& program)
{
    return row(1, program, "3/11/2026", "10:00 PM", QString(), "Active", "Daily mon tue wed thu fri", {});
}

bool searched(frmNetworkMachines* b)
{
    QElapsedTimer waited;
    waited.start();
    while ((b->tmrLoad->isActive() || b->searching()) && waited.elapsed() < 15000)
        QTest::qWait(20);
    return !b->tmrLoad->isActive() && !b->searching();
}

QStringList entries(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class TestSshBrowser : public QObject {
    Q_OBJECT
    SshdRunner sshd;

private slots:
    void initTestCase()
    {
        isolateSettings();
        QVERIFY2(sshd.start(), qPrintable(sshd.failure));
        sshTimings() = SshTimings{3, 3, 500};
    }
    void init()
    {
        settings::setValue(settings::kSshConfigFile, sshd.configFile());
        for (const SshMachine& m : sshMachines())
            unmarkSshMachine(m.name);
    }
    void configHostPassesAndRunsTheTask();
    void cancelPutsTheEntryBack_data();
    void cancelPutsTheEntryBack();
    void portOutOfRange();
    void fromTheWizardsPageTwo_data();
    void fromTheWizardsPageTwo();
};

void TestSshBrowser::configHostPassesAndRunsTheTask()
{
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local"}));
    RemoteUiFixture f(taskRow("/bin/true"));
    f.openConditions(1);
    QStringList listed;
    bool tickedForConfigHost = true, tickedForOther = true, userBoxOn = false;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        listed = entries(b->lstHosts);
        b->lstHosts->setCurrentRow(0);
        tickedForOther = b->chkSsh->isChecked();
        b->lstHosts->setCurrentItem(b->lstHosts->findItems(SshdRunner::kMachine, Qt::MatchExactly).value(0));
        tickedForConfigHost = b->chkSsh->isChecked();
        userBoxOn = b->txtSshUser->isEnabled();
        b->cmdOK->click();
        QTRY_VERIFY_WITH_TIMEOUT(!b->isVisible(), 15000);
    });
    f.editor().chkRemoteTask->click();

    QCOMPARE(listed, (QStringList{QStringLiteral("buildbox.local"), SshdRunner::kMachine, SshdRunner::kPortless,
                                  SshdRunner::kBadKey, SshdRunner::kNobody}));
    QVERIFY(!tickedForOther);
    QVERIFY(tickedForConfigHost);
    QVERIFY(userBoxOn);
    QCOMPARE(f.editor().txtRemoteHost->text(), SshdRunner::kMachine);
    QVERIFY(isSshMachine(SshdRunner::kMachine));
    QVERIFY(f.ui.boxes->shown.isEmpty());

    QVERIFY(f.editor().saveSettingsForm());
    QString commandLine = QStringLiteral("/bin/true");
    launchTask(QStringLiteral("1"), commandLine);
    QTRY_VERIFY_WITH_TIMEOUT(paneText().contains(QStringLiteral("- Completed task 1 /bin/true on ") +
                                                 SshdRunner::kMachine + QLatin1Char('.')),
                             15000);
    QVERIFY(!f.agent.log.contains("\"/bin/true")); // the agent was never asked
}

void TestSshBrowser::cancelPutsTheEntryBack_data()
{
    QTest::addColumn<bool>("markedBefore");
    QTest::newRow("not an SSH machine before") << false;
    QTest::newRow("an SSH machine before") << true;
}

// A wrong port fails the check with ssh's reason; Cancel then leaves the machine as it was.
void TestSshBrowser::cancelPutsTheEntryBack()
{
    QFETCH(bool, markedBefore);
    if (markedBefore)
        markSshMachine({SshdRunner::kPortless, sshd.user, sshd.port});
    FakeAvahi avahi(FakeAvahi::listing({}));
    RemoteUiFixture f(taskRow("/bin/true"));
    f.openConditions(1);
    bool openAfterFailure = false;
    QString userShown;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        b->txtHostName->setText(SshdRunner::kPortless);
        userShown = b->txtSshUser->text();
        QVERIFY(b->chkSsh->isChecked());
        b->txtSshPort->setText(QString::number(sshd.closedPort));
        b->cmdOK->click();
        QTRY_VERIFY_WITH_TIMEOUT(!f.ui.boxes->shown.isEmpty(), 15000);
        QTRY_VERIFY(!remoteState().validatingRemote);
        openAfterFailure = b->isVisible();
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();

    QCOMPARE(userShown, markedBefore ? sshd.user : QString());
    QVERIFY(openAfterFailure);
    QVERIFY(f.ui.boxes->last().text.startsWith(QStringLiteral("Unable to connect to ") + SshdRunner::kPortless +
                                               QStringLiteral(" with ssh: ")));
    QVERIFY(f.ui.boxes->last().text.contains(QStringLiteral("Connection refused")));
    QCOMPARE(isSshMachine(SshdRunner::kPortless), markedBefore);
    if (markedBefore)
        QCOMPARE(sshMachine(SshdRunner::kPortless)->port, int(sshd.port));
    QVERIFY(!f.editor().chkRemoteTask->isChecked());
}

void TestSshBrowser::portOutOfRange()
{
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local"}));
    RemoteUiFixture f(taskRow("/bin/true"));
    f.openConditions(1);
    bool stayedOpen = false, checking = true;
    whenModal(kBrowser, [&](QWidget* w) {
        auto* b = browserOf(w);
        QVERIFY(searched(b));
        b->txtHostName->setText(QStringLiteral("buildbox.local"));
        b->chkSsh->setChecked(true);
        b->txtSshPort->setText(QStringLiteral("0"));
        b->cmdOK->click();
        checking = remoteState().validatingRemote;
        stayedOpen = b->isVisible();
        b->cmdCancel->click();
    });
    f.editor().chkRemoteTask->click();
    QVERIFY(stayedOpen);
    QVERIFY(!checking);
    QCOMPARE(f.ui.boxes->last().text, QStringLiteral("The SSH port must be a number from 1 to 65535."));
    QVERIFY(!isSshMachine(QStringLiteral("buildbox.local")));
}

void TestSshBrowser::fromTheWizardsPageTwo_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("there");
    QTest::newRow("program there") << QStringLiteral("/bin/sh") << true;
    QTest::newRow("missing there") << QStringLiteral("/no/such/program") << false;
}

// The wizard's page 2 chooses an SSH machine through the browser; its check goes over ssh.
void TestSshBrowser::fromTheWizardsPageTwo()
{
    QFETCH(QString, program);
    QFETCH(bool, there);
    FakeAvahi avahi(FakeAvahi::listing({"buildbox.local"}));
    RemoteUiFixture f(taskRow("/usr/bin/true"));
    bool tickedAfter = false;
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
                                  b->lstHosts->setCurrentItem(
                                      b->lstHosts->findItems(SshdRunner::kMachine, Qt::MatchExactly).value(0));
                                  QVERIFY(b->chkSsh->isChecked());
                                  b->cmdOK->click();
                                  if (!there) {
                                      QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 15000);
                                      b->cmdCancel->click();
                                  }
                              })},
                    20000);
    QCOMPARE(steps, 3);
    QCOMPARE(tickedAfter, there);
    QCOMPARE(hostAfter, there ? SshdRunner::kMachine : QString());
    QVERIFY(!f.agent.log.contains("connectTest")); // the agent was never asked
    if (!there) {
        QVERIFY(!f.ui.boxes->shown.isEmpty());
        QVERIFY(
            f.ui.boxes->shown.at(0).text.startsWith(SshdRunner::kMachine + QStringLiteral(" cannot find ") + program));
    }
    QVERIFY(!remoteState().validatingRemote);
}

QTEST_MAIN(TestSshBrowser)
#include "test_ssh_browser.moc"
