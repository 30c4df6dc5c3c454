// The main window's life: the tick of tmrDisplayTime (markers, title clock, caption), the Exit
// command, the close and its exit question, and the warning option.
#include "ScriptedService.h"
#include "UiFixture.h"

#include "core/DateText.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/LogonStart.h"
#include "lifecycle/SingleInstance.h"
#include "notify/ActivityLog.h"
#include "ui/TrayIcon.h"
#include "ui/WaitWindow.h"
#include "ui/holidayFRM.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

using namespace skedo;
using namespace skedo::test;

namespace {

QByteArray oneTask()
{
    return row(1, "/bin/true", "3/11/2026", "10:00 AM", "", "Active", "Daily mon tue wed thu fri");
}

QByteArray settingsWithWarning(bool warn)
{
    QByteArray line = settingsLine();
    if (!warn)
        line.replace("-!-y-!-y-!-", "-!-y-!--!-");
    return line;
}

} // namespace

class ShutdownTest : public QObject {
    Q_OBJECT

    static QString log(const UiFixture& f) { return QString::fromUtf8(f.folder.read(QStringLiteral("sktab.log"))); }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
    }
    void init() { resetInstanceLock(); }

    void tickShowsTheClockAndTheCaption_data()
    {
        QTest::addColumn<QByteArray>("tasks");
        QTest::addColumn<QString>("caption");
        QTest::newRow("with a task") << oneTask() << "Tasks - Right mouse click task below for additional options.";
        QTest::newRow("without tasks") << QByteArray()
                                       << "Tasks - To add a task, select 'New Task' under the 'File' menu above.";
    }
    void tickShowsTheClockAndTheCaption()
    {
        QFETCH(QByteArray, tasks);
        QFETCH(QString, caption);
        UiFixture f(tasks);
        QCOMPARE(f.window->tmrDisplayTime.interval(), 1500);
        // Shown with its folder watched, the window polls for nothing: only the title clock runs.
        QVERIFY(f.window->markersWatched());
        QVERIFY(!f.window->tmrDisplayTime.isActive());
        QVERIFY(f.window->titleClock.isActive());
        f.clock->set(QDateTime(QDate(2026, 3, 10), QTime(14, 5, 9)));
        f.window->displayTimeTick();
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Skedo 2.0 - Tuesday, Mar 10, 2026 2:05:09 PM"));
        QCOMPARE(f.find<QGroupBox>("Frame1")->title(), caption);
        // The clock goes on with its own timer, due just past the clock's next whole second.
        f.clock->set(QDateTime(QDate(2026, 3, 11), QTime(8, 0, 0, 700)));
        f.window->titleClockTick();
        QVERIFY(f.window->titleClock.remainingTime() <= 300 + frmMain::kTitleClockLagMs);
        f.clock->set(QDateTime(QDate(2026, 3, 11), QTime(8, 0, 1)));
        QTRY_COMPARE_WITH_TIMEOUT(f.window->windowTitle(),
                                  QStringLiteral("Skedo 2.0 - Wednesday, Mar 11, 2026 8:00:01 AM"), 30000);
        // Hidden, it stops.
        f.window->hide();
        QVERIFY(!f.window->titleClock.isActive());
    }

    void markersBringTheWindowBack_data()
    {
        QTest::addColumn<bool>("withRm");
        QTest::addColumn<bool>("minimisedFirst");
        QTest::newRow("pi.dat, hidden window") << false << false;
        QTest::newRow("pi.dat, minimised window") << false << true;
        QTest::newRow("pi.dat with rm.dat") << true << false;
    }
    void markersBringTheWindowBack()
    {
        QFETCH(bool, withRm);
        QFETCH(bool, minimisedFirst);
        UiFixture f(oneTask());
        if (minimisedFirst)
            f.window->showMinimized();
        else
            f.window->hide();
        f.folder.write(QStringLiteral("pi.dat"), "running\r\n");
        if (withRm)
            f.folder.write(QStringLiteral("rm.dat"), "m\r\n");
        f.window->displayTimeTick();
        QVERIFY(!f.folder.exists(QStringLiteral("pi.dat")));
        QVERIFY(!f.folder.exists(QStringLiteral("rm.dat")));
        if (withRm) {
            QVERIFY(!f.window->isVisible());
            QVERIFY(!f.window->tray()->armed());
        } else {
            QVERIFY(f.window->isVisible());
            QVERIFY(!f.window->isMinimized());
            QVERIFY(!f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            // Without a notification area the tray timer has nothing to do and stays off.
            QCOMPARE(f.window->tray()->armed(), f.window->tray()->icon().isVisible());
        }
        QVERIFY(f.boxes->shown.isEmpty());
    }

    void serviceCopyConfirmsTheInstall()
    {
        QByteArray settings = settingsLine();
        settings.replace("-!-y-!-y-!-", "-!--!-y-!-");
        UiFixture f(oneTask(), settings);
        QFile::remove(autostartFilePath());
        f.window->hide();
        f.folder.write(QStringLiteral("ss.ini"), "ss.ini\r\n");
        f.window->displayTimeTick();
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->isMinimized());
        QVERIFY(!f.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(f.boxes->shown.size(), 1);
        QCOMPARE(f.boxes->last().icon, PromptIcon::Information);
        QCOMPARE(f.boxes->last().caption, QStringLiteral("Skedo"));
        QCOMPARE(f.boxes->last().text,
                 QStringLiteral("The Skedo service has been successfully installed and is currently running."));
        QCOMPARE(taskTable().at(0, SettingsField::runAtLogon), QStringLiteral("y"));
        QVERIFY(QFile::exists(autostartFilePath()));
        QCOMPARE(f.window->tray()->armed(), f.window->tray()->icon().isVisible());
        QVERIFY(!f.folder.exists(QStringLiteral("ss.ini")));
        QFile::remove(autostartFilePath());
    }

    void trayClicks()
    {
        UiFixture f(oneTask());
        TrayIcon& tray = *f.window->tray();
        tray.stopTimer();
        for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick, QSystemTrayIcon::MiddleClick,
                                  QSystemTrayIcon::Unknown})
            tray.activated(reason);
        QVERIFY(!tray.armed());
        // A right click on a shown window only re-arms the timer (not without a notification area)
        // and fronts a visible holiday editor.
        openHolidayEditor(f.window.get());
        holidayFRM* holidays = openedHolidayEditor();
        QVERIFY(holidays && holidays->isVisible());
        holidays->showMinimized();
        tray.activated(QSystemTrayIcon::Context);
        QCOMPARE(tray.armed(), tray.icon().isVisible());
        QVERIFY(f.window->isVisible());
        QVERIFY(!holidays->isMinimized());
        holidays->close();
        // Hidden in the tray, the right click brings the window back, normal.
        f.window->showMinimized();
        f.window->hide();
        tray.activated(QSystemTrayIcon::Context);
        QVERIFY(f.window->isVisible());
        QVERIFY(!f.window->isMinimized());
    }

    void rmDatAloneIsLeftAlone()
    {
        UiFixture f(oneTask());
        f.window->hide();
        f.folder.write(QStringLiteral("rm.dat"), "m\r\n");
        f.window->displayTimeTick();
        QVERIFY(f.folder.exists(QStringLiteral("rm.dat")));
        QVERIFY(!f.window->isVisible());
    }

    void stopMarkerClosesWithoutAQuestion()
    {
        UiFixture f(oneTask());
        const QByteArray before = f.folder.read(QStringLiteral("sktab.dat"));
        int trayRemovals = 0;
        QObject::connect(&hooks(), &WindowHooks::removeTrayIcon, [&] { ++trayRemovals; });
        f.folder.write(QStringLiteral("stp.dat"), "stop\r\n");
        f.window->displayTimeTick();
        QVERIFY(!f.folder.exists(QStringLiteral("stp.dat")));
        QVERIFY(!f.window->isVisible());
        QVERIFY(processFlags().closingByProgram);
        QVERIFY(f.boxes->shown.isEmpty());
        QCOMPARE(trayRemovals, 1);
        QVERIFY(!log(f).contains(QStringLiteral("User terminated Skedo!")));
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")), before);
    }

    void exitCommand_data()
    {
        QTest::addColumn<bool>("warn");
        QTest::addColumn<bool>("viaCloseBox");
        QTest::addColumn<QList<PromptAnswer>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("savedAndLogged");
        using L = QList<PromptAnswer>;
        QTest::newRow("no warning: ends without a word") << false << false << L{} << true << false;
        QTest::newRow("warning, Yes") << true << false << L{PromptAnswer::Yes} << true << true;
        QTest::newRow("warning, No") << true << false << L{PromptAnswer::No} << false << false;
        QTest::newRow("close box, warning, Yes") << true << true << L{PromptAnswer::Yes} << true << true;
        QTest::newRow("close box, warning, No") << true << true << L{PromptAnswer::No} << false << false;
        QTest::newRow("close box, no warning") << false << true << L{} << true << false;
    }
    void exitCommand()
    {
        QFETCH(bool, warn);
        QFETCH(bool, viaCloseBox);
        QFETCH(QList<PromptAnswer>, answers);
        QFETCH(bool, closed);
        QFETCH(bool, savedAndLogged);
        UiFixture f(oneTask(), settingsWithWarning(warn));
        // A change only the exit's save writes out.
        taskTable().at(1, Field::description) = QStringLiteral("changed in memory");
        f.boxes->answers.assign(answers.begin(), answers.end());
        if (viaCloseBox)
            f.window->close();
        else
            f.window->action(QStringLiteral("mnuExit"))->trigger();
        QCOMPARE(!f.window->isVisible(), closed);
        QCOMPARE(f.boxes->shown.size(), answers.size());
        if (!answers.isEmpty()) {
            QCOMPARE(f.boxes->last().caption, QStringLiteral("Exit Skedo?"));
            QCOMPARE(f.boxes->last().icon, PromptIcon::Critical);
            QCOMPARE(f.boxes->last().buttons, PromptButtons::YesNo);
            QCOMPARE(
                f.boxes->last().text,
                QStringLiteral("Are you sure you want to exit? In order for your scheduled tasks to execute, Skedo "
                               "must be running. If you minimize Skedo, Skedo will reside as an Icon in your system "
                               "tray and will still be able to execute your scheduled tasks."));
        }
        QCOMPARE(f.folder.read(QStringLiteral("sktab.dat")).contains("changed in memory"), savedAndLogged);
        QCOMPARE(log(f).contains(QStringLiteral(" - User terminated Skedo!\r\n")), savedAndLogged);
        QCOMPARE(f.boxes->unexpected, 0);
    }

    void warningOptionToggles()
    {
        UiFixture f(oneTask(), settingsWithWarning(false));
        QAction* item = f.window->action(QStringLiteral("mnuWarnOnExit"));
        QMenu* options = f.window->findChild<QMenu*>(QStringLiteral("optMNU"));
        emit options->aboutToShow();
        QVERIFY(!item->isChecked());
        item->trigger();
        QVERIFY(item->isChecked());
        QCOMPARE(taskTable().at(0, SettingsField::warnOnExit), QStringLiteral("y"));
        QCOMPARE(f.savedRows().first().value(SettingsField::warnOnExit), QStringLiteral("y"));
        item->trigger();
        emit options->aboutToShow();
        QVERIFY(!item->isChecked());
        QCOMPARE(f.savedRows().first().value(SettingsField::warnOnExit), QString());
    }

    void serviceCopy_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("isService");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("stopWait");
        QTest::newRow("service running, this is the service")
            << "Running" << true << QStringList{"stop skedo"} << false << true;
        QTest::newRow("service running, tray copy") << "Running" << false << QStringList{} << true << false;
        QTest::newRow("service stopped") << "Stopped" << false << QStringList{} << true << false;
    }
    void serviceCopy()
    {
        QFETCH(QString, state);
        QFETCH(bool, isService);
        QFETCH(QStringList, calls);
        QFETCH(bool, closed);
        QFETCH(bool, stopWait);
        UiFixture f(oneTask());
        ScriptedService services;
        services.state = state;
        services.isService = isService;
        processFlags().serviceInstalled = true;
        int trayRemovals = 0;
        QObject::connect(&hooks(), &WindowHooks::removeTrayIcon, [&] { ++trayRemovals; });
        f.boxes->answers = {PromptAnswer::Yes};
        f.window->action(QStringLiteral("mnuExit"))->trigger();
        QCOMPARE(f.boxes->shown.size(), 1); // the Exit command's question only, not the unload's
        QCOMPARE(f.boxes->last().caption, QStringLiteral("Exit Skedo?"));
        QVERIFY(!processFlags().serviceInstalled);
        QCOMPARE(services.calls, calls);
        QCOMPARE(!f.window->isVisible(), closed);
        QVERIFY(trayRemovals >= 1);
        QCOMPARE(waitWindowVisible(), stopWait);
        if (stopWait) {
            QVERIFY(waitWindowVisible());
            QCOMPARE(waitWindow().lblMsg->text(), QStringLiteral("Please wait while service is being stopped..."));
            closeWaitWindow();
        }
    }

    void closingTheServiceCopyOnlyMinimises()
    {
        UiFixture f(oneTask());
        ScriptedService services;
        services.state = QStringLiteral("Running");
        services.isService = true;
        processFlags().serviceInstalled = true;
        f.window->close();
        QVERIFY(f.window->isVisible());
        QVERIFY(f.window->isMinimized());
        QVERIFY(f.boxes->shown.isEmpty());
        QVERIFY(services.calls.isEmpty());
    }

    void unloadNoKeepsTheServiceInstalled()
    {
        UiFixture f(oneTask());
        ScriptedService services;
        services.state = QStringLiteral("Running");
        services.isService = true;
        f.boxes->answers = {PromptAnswer::No};
        f.window->close(); // serviceInstalled is clear (an Exit command cleared it)
        QVERIFY(f.window->isVisible());
        QVERIFY(processFlags().serviceInstalled);
    }

    void exitMenuFollowsTheService()
    {
        UiFixture f(oneTask());
        QMenu* file = f.window->findChild<QMenu*>(QStringLiteral("fileMNU"));
        QAction* exit = f.window->action(QStringLiteral("mnuExit"));
        emit file->aboutToShow();
        QCOMPARE(exit->text(), QStringLiteral("Exit Skedo"));
        emit lifecycleSignals().exitStopsServiceChanged(true);
        emit file->aboutToShow();
        QCOMPARE(exit->text(), QStringLiteral("Exit Skedo (stop service)"));
    }
};

QTEST_MAIN(ShutdownTest)
#include "test_shutdown.moc"
