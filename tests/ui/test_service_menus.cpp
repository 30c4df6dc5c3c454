// The Advanced menu's install and uninstall of the user service and the logon start item, with
// a systemctl stand-in first on PATH (it accepts only what the real systemctl accepts) and a
// stand-in restart that records how it was started.
#include "ScriptedService.h"
#include "SystemctlStandIn.h"
#include "UiFixture.h"

#include "core/DataFolder.h"
#include "core/Settings.h"
#include "lifecycle/CommandLine.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/LogonStart.h"
#include "lifecycle/ServiceInstall.h"
#include "lifecycle/SingleInstance.h"
#include "lifecycle/SystemdService.h"
#include "ui/WaitWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

using namespace skedo;
using namespace skedo::test;

namespace {

QByteArray oneTask()
{
    return row(1, "/bin/true", "3/11/2026", "10:00 AM", "", "Active", "Daily mon tue wed thu fri");
}

// A restart and a skedo in a folder of their own (SKEDO_BIN_DIR); restart records its command.
class CompanionFolder {
public:
    explicit CompanionFolder(bool withRestart)
    {
        if (withRestart) {
            QFile script(dir_.filePath(QStringLiteral("restart")));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\necho \"$*\" > \"" + QFile::encodeName(record()) + "\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QFile::copy(qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo"),
                    dir_.filePath(QStringLiteral("skedo")));
        previous_ = qgetenv("SKEDO_BIN_DIR");
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(dir_.path()));
    }
    ~CompanionFolder() { qputenv("SKEDO_BIN_DIR", previous_); }
    QString path() const { return dir_.path(); }
    QString record() const { return dir_.filePath(QStringLiteral("restart-called")); }
    QString restartCommand() const
    {
        QFile f(record());
        [[maybe_unused]] const bool written = QTest::qWaitFor([&] { return f.exists() && f.size() > 0; }, 3000);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

} // namespace

class ServiceMenusTest : public QObject {
    Q_OBJECT

    static void acceptedByTheRealSystemctl(const SystemctlStandIn& standIn)
    {
        QVERIFY2(standIn.rejected().isEmpty(), qPrintable(standIn.rejected().join(QLatin1Char('\n'))));
        for (const QStringList& call : standIn.callArguments()) {
            const QString complaint = SystemctlStandIn::realSystemctlComplaint(call);
            QVERIFY2(complaint.isEmpty(), qPrintable(call.join(QLatin1Char(' ')) + QStringLiteral(": ") + complaint));
        }
    }
    // The calls that change something (the many state questions left out).
    static QStringList requests(const SystemctlStandIn& standIn)
    {
        QStringList changing;
        for (const QString& call : standIn.calls()) {
            if (!call.startsWith(QStringLiteral("--user show ")))
                changing << call;
        }
        return changing;
    }
    static void trigger(UiFixture& f, const char* name) { f.window->action(QString::fromLatin1(name))->trigger(); }
    static bool enabled(UiFixture& f, const char* name)
    {
        return f.window->action(QString::fromLatin1(name))->isEnabled();
    }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init()
    {
        installSystemdService();
        resetInstanceLock();
        QFile::remove(autostartFilePath());
        QFile::remove(unitFilePath());
    }
    void cleanupTestCase() { setServiceControl(nullptr); }

    void installAnsweredNo()
    {
        UiFixture f(oneTask());
        SystemctlStandIn standIn;
        CompanionFolder companions(true);
        f.boxes->answers = {PromptAnswer::No};
        trigger(f, "mnuNtSvc");
        QCOMPARE(f.boxes->shown.size(), 1);
        QCOMPARE(f.boxes->last().caption, QStringLiteral("Install Skedo as a Service?"));
        QCOMPARE(f.boxes->last().icon, PromptIcon::Question);
        QVERIFY(f.boxes->last().text.startsWith(QStringLiteral("You are about to install the Skedo service. This will "
                                                               "allow Skedo to start automatically")));
        QVERIFY(!QFile::exists(unitFilePath()));
        QVERIFY(requests(standIn).isEmpty());
        QVERIFY(!processFlags().closingByProgram);
    }

    void installAnsweredYes()
    {
        UiFixture f(oneTask());
        SystemctlStandIn standIn;
        CompanionFolder companions(true);
        int trayRemovals = 0;
        QObject::connect(&hooks(), &WindowHooks::removeTrayIcon, [&] { ++trayRemovals; });
        f.boxes->answers = {PromptAnswer::Yes};
        trigger(f, "mnuNtSvc");
        QCOMPARE(requests(standIn), (QStringList{"--user daemon-reload", "--user enable skedo.service"}));
        acceptedByTheRealSystemctl(standIn);
        const QString unit = QString::fromUtf8(fileContent(unitFilePath()));
        QVERIFY2(unit.contains(QStringLiteral("\nExecStart=\"") + companions.path() + QStringLiteral("/skedo\"\n")),
                 qPrintable(unit));
        QVERIFY(unit.contains(QStringLiteral("\nEnvironment=\"SKEDO_DIR=") + f.folder.path() + QStringLiteral("\"\n")));
        QCOMPARE(settings::value(settings::kTimerInterval).toString(), QStringLiteral("10000"));
        QVERIFY(fileContent(autostartFilePath()).contains(" -m\n"));
        QCOMPARE(trayRemovals, 1);
        QVERIFY(!enabled(f, "mnuNtSvc"));
        QVERIFY(enabled(f, "mnuUnNTSvc"));
        QCOMPARE(waitWindow().windowTitle(), QStringLiteral("Installing Service"));
        QCOMPARE(waitWindow().lblMsg->text(), QStringLiteral("Please wait while service is being installed..."));
        QCOMPARE(companions.restartCommand(), QStringLiteral("is"));
        QVERIFY(processFlags().closingByProgram);
        // The only other box is the word about lingering, on a machine where it is off.
        for (const ShownBox& box : f.boxes->shown.mid(1))
            QVERIFY2(box.text.contains(QStringLiteral("loginctl enable-linger")), qPrintable(box.text));
        closeWaitWindow();
    }

    void installFailures_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QStringList>("behaviour");
        QTest::addColumn<bool>("ownUnit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        const QString failed =
            QStringLiteral("The Skedo service failed to install properly. Please verify service is not already "
                           "installed by running \"systemctl --user status skedo\" in a terminal. Also, please "
                           "verify that you have write access to ") +
            QFileInfo(unitFilePath()).absolutePath() +
            QStringLiteral(" and a running user service manager to install a service to this computer.");
        QTest::newRow("no restart program")
            << false << QStringList{} << false
            << "Error! Unable to locate %1/restart. If you wish to install Skedo as a service, you will need to "
               "re-install Skedo to correct this error."
            << "Error!";
        QTest::newRow("enable fails") << true << QStringList{"fail=enable"} << false << failed << "Skedo";
        QTest::newRow("no user manager") << true << QStringList{"fail=all"} << false << failed << "Skedo";
        QTest::newRow("the user's own unit is kept") << true << QStringList{} << true << failed << "Skedo";
    }
    void installFailures()
    {
        QFETCH(bool, restart);
        QFETCH(QStringList, behaviour);
        QFETCH(bool, ownUnit);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        UiFixture f(oneTask());
        SystemctlStandIn standIn;
        standIn.setBehaviour(behaviour);
        CompanionFolder companions(restart);
        const QByteArray own = "[Service]\nExecStart=/usr/local/bin/my-own-skedo\n";
        if (ownUnit)
            writeFile(unitFilePath(), own);
        f.boxes->answers = {PromptAnswer::Yes, PromptAnswer::No}; // the install; keep the user's unit
        trigger(f, "mnuNtSvc");
        QCOMPARE(f.boxes->last().text, text.arg(companions.path()));
        QCOMPARE(f.boxes->last().caption, caption);
        if (ownUnit) {
            QCOMPARE(f.boxes->shown.size(), 3);
            QVERIFY(f.boxes->shown.at(1).text.contains(unitFilePath() + QStringLiteral(" was not written by Skedo")));
            QCOMPARE(fileContent(unitFilePath()), own);
        }
        QVERIFY(!waitWindowVisible());
        QVERIFY(!processFlags().closingByProgram);
        QVERIFY(enabled(f, "mnuNtSvc"));
        QVERIFY(!QFile::exists(companions.record()));
        acceptedByTheRealSystemctl(standIn);
    }

    // Step F of start-up sets the window's service menus and the Exit caption.
    void startupServiceSteps_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("isService");
        QTest::addColumn<bool>("installEnabled");
        QTest::addColumn<QString>("exitCaption");
        QTest::newRow("no service") << "" << false << true << "Exit Skedo";
        QTest::newRow("stopped") << "Stopped" << false << false << "Exit Skedo";
        QTest::newRow("running") << "Running" << false << false << "Exit Skedo (stop service)";
        QTest::newRow("the service copy itself") << "Running" << true << true << "Exit Skedo";
    }
    void startupServiceSteps()
    {
        QFETCH(QString, state);
        QFETCH(bool, isService);
        QFETCH(bool, installEnabled);
        QFETCH(QString, exitCaption);
        UiFixture f(oneTask());
        ScriptedService service;
        service.state = state;
        service.isService = isService;
        applyServiceSteps();
        QVERIFY(f.window->findChild<QMenu*>(QStringLiteral("mnuAdvanced"))->menuAction()->isVisible());
        QCOMPARE(enabled(f, "mnuNtSvc"), installEnabled);
        QCOMPARE(enabled(f, "mnuUnNTSvc"), !installEnabled);
        QCOMPARE(f.window->action(QStringLiteral("mnuExit"))->text(), exitCaption);
    }

    void installInsideTheService()
    {
        UiFixture f(oneTask());
        ScriptedService service;
        service.state = QStringLiteral("Running");
        service.isService = true;
        f.boxes->answers = {PromptAnswer::Yes};
        trigger(f, "mnuNtSvc");
        QCOMPARE(f.boxes->shown.size(), 2);
        QCOMPARE(f.boxes->last().icon, PromptIcon::Exclamation);
        QCOMPARE(
            f.boxes->last().text,
            QStringLiteral("Skedo is already running as a service. To manually verify Skedo is running as a service, "
                           "running \"systemctl --user status skedo\" in a terminal."));
        QVERIFY(!QFile::exists(unitFilePath()));
    }

    void uninstall_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("Yes") << PromptAnswer::Yes;
        QTest::newRow("No") << PromptAnswer::No;
    }
    void uninstall()
    {
        QFETCH(PromptAnswer, answer);
        UiFixture f(oneTask());
        SystemctlStandIn standIn;
        QVERIFY(writeOwnedFile(unitFilePath(), serviceUnit()) == OwnedFileResult::Done);
        QVERIFY(writeLogonStart() == OwnedFileResult::Done);
        standIn.setState(QStringLiteral("active"));
        emit lifecycleSignals().serviceMenusChanged(false);
        emit lifecycleSignals().exitStopsServiceChanged(true);
        processFlags().serviceInstalled = true;
        f.boxes->answers = {answer};
        trigger(f, "mnuUnNTSvc");
        QCOMPARE(f.boxes->shown.first().caption, QStringLiteral("Remove Skedo Service?"));
        const bool yes = answer == PromptAnswer::Yes;
        QCOMPARE(f.boxes->shown.size(), yes ? 2 : 1);
        QCOMPARE(QFile::exists(unitFilePath()), !yes);
        QCOMPARE(QFile::exists(autostartFilePath()), !yes);
        QCOMPARE(enabled(f, "mnuNtSvc"), yes);
        QCOMPARE(enabled(f, "mnuUnNTSvc"), !yes);
        QCOMPARE(f.window->action(QStringLiteral("mnuExit"))->text(),
                 yes ? QStringLiteral("Exit Skedo") : QStringLiteral("Exit Skedo (stop service)"));
        QCOMPARE(processFlags().serviceInstalled, !yes);
        // The running service copy is left running, and runAtLogon stays as it was.
        QCOMPARE(standIn.activeState(), QStringLiteral("active"));
        QCOMPARE(taskTable().at(0, SettingsField::runAtLogon), QStringLiteral("y"));
        if (yes) {
            QCOMPARE(f.boxes->last().text, QStringLiteral("The Skedo service has been successfully uninstalled."));
            QCOMPARE(requests(standIn), (QStringList{"--user disable skedo.service", "--user daemon-reload"}));
            QVERIFY(!waitWindowVisible());
            QMenu* file = f.window->findChild<QMenu*>(QStringLiteral("fileMNU"));
            emit file->aboutToShow();
            QCOMPARE(f.window->action(QStringLiteral("mnuExit"))->text(), QStringLiteral("Exit Skedo"));
        } else {
            QVERIFY(requests(standIn).isEmpty());
        }
        acceptedByTheRealSystemctl(standIn);
    }

    void logonItem_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("service");
        QTest::addColumn<bool>("checkedAfter");
        QTest::addColumn<bool>("entryAfter");
        QTest::addColumn<bool>("message");
        QTest::newRow("checked, service installed: only a word") << true << true << true << true << true;
        QTest::newRow("checked, no service: off") << true << false << false << false << false;
        QTest::newRow("unchecked: on") << false << false << true << true << false;
    }
    void logonItem()
    {
        QFETCH(bool, checked);
        QFETCH(bool, service);
        QFETCH(bool, checkedAfter);
        QFETCH(bool, entryAfter);
        QFETCH(bool, message);
        QByteArray settings = settingsLine();
        if (!checked)
            settings.replace("-!-y-!-y-!-", "-!--!-y-!-");
        UiFixture f(oneTask(), settings);
        SystemctlStandIn standIn;
        if (service)
            standIn.setState(QStringLiteral("inactive"));
        if (checked)
            QVERIFY(writeLogonStart() == OwnedFileResult::Done);
        QMenu* options = f.window->findChild<QMenu*>(QStringLiteral("optMNU"));
        QAction* item = f.window->action(QStringLiteral("runOnStartMNU"));
        emit options->aboutToShow();
        QCOMPARE(item->isChecked(), checked);
        item->trigger();
        emit options->aboutToShow();
        QCOMPARE(item->isChecked(), checkedAfter);
        QCOMPARE(taskTable().at(0, SettingsField::runAtLogon), checkedAfter ? QStringLiteral("y") : QString());
        QCOMPARE(f.savedRows().first().value(SettingsField::runAtLogon),
                 checkedAfter ? QStringLiteral("y") : QString());
        QCOMPARE(QFile::exists(autostartFilePath()), entryAfter);
        QCOMPARE(f.boxes->shown.size(), message ? 1 : 0);
        if (message)
            QVERIFY(f.boxes->last().text.startsWith(
                QStringLiteral("You currently have Skedo installed as a user service that automatically starts when "
                               "your computer starts.")));
        acceptedByTheRealSystemctl(standIn);
    }

    void startUpFollowsRunAtLogon()
    {
        UiFixture f(oneTask());
        applyLogonStartStep(); // runAtLogon is "y"
        QCOMPARE(fileContent(autostartFilePath()), autostartEntry());
        taskTable().at(0, SettingsField::runAtLogon) = QString();
        applyLogonStartStep();
        QVERIFY(!QFile::exists(autostartFilePath()));
        QVERIFY(f.boxes->shown.isEmpty());
    }

    void readRegEntryMovesToTheProgramFolder()
    {
        UiFixture f(oneTask());
        const QString before = QDir::currentPath();
        QDir::setCurrent(f.folder.path());
        readRegEntry(QStringLiteral("Skedo"));
        QCOMPARE(QDir::currentPath(), QDir(f.folder.path()).canonicalPath()); // no entry: stays
        QVERIFY(writeLogonStart() == OwnedFileResult::Done);
        readRegEntry(QStringLiteral("Skedo"));
        QCOMPARE(QDir::currentPath(), QDir(programFolder()).canonicalPath());
        QDir::setCurrent(before);
    }

    void aUsersOwnAutostartEntryIsNotReplacedUnasked_data()
    {
        QTest::addColumn<PromptAnswer>("answer");
        QTest::newRow("kept") << PromptAnswer::No;
        QTest::newRow("replaced") << PromptAnswer::Yes;
    }
    void aUsersOwnAutostartEntryIsNotReplacedUnasked()
    {
        QFETCH(PromptAnswer, answer);
        QByteArray settings = settingsLine();
        settings.replace("-!-y-!-y-!-", "-!--!-y-!-");
        UiFixture f(oneTask(), settings);
        SystemctlStandIn standIn;
        const QByteArray own = "[Desktop Entry]\nType=Application\nName=Skedo\nExec=skedo -m --my-option\n";
        writeFile(autostartFilePath(), own);
        f.boxes->answers = {answer};
        f.window->action(QStringLiteral("runOnStartMNU"))->trigger();
        QCOMPARE(f.boxes->shown.size(), 1);
        QVERIFY(f.boxes->last().text.contains(autostartFilePath() + QStringLiteral(" was not written by Skedo")));
        QCOMPARE(fileContent(autostartFilePath()) == own, answer == PromptAnswer::No);
        // Start-up step E never asks and keeps such a file as well.
        writeFile(autostartFilePath(), own);
        applyLogonStartStep();
        QCOMPARE(fileContent(autostartFilePath()), own);
    }
};

QTEST_MAIN(ServiceMenusTest)
#include "test_service_menus.moc"
