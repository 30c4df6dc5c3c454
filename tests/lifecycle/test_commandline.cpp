// The switches and the single-instance rule: which markers, log lines, restart commands and
// service requests each command line leads to, and the service steps of start-up.
#include "ScriptedPrompt.h"
#include "ScriptedService.h"
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "lifecycle/CommandLine.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/ServiceSession.h"
#include "lifecycle/SingleInstance.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace skedo;
using namespace skedo::test;

namespace {

// The service menus as a window shows them after the signals it heard: it starts with the Advanced
// menu shown, the install offered and an Exit that leaves the service alone.
struct ServiceMenuSignals {
    QSignalSpy advanced{&lifecycleSignals(), &LifecycleSignals::advancedMenuShown};
    QSignalSpy menus{&lifecycleSignals(), &LifecycleSignals::serviceMenusChanged};
    QSignalSpy exitStops{&lifecycleSignals(), &LifecycleSignals::exitStopsServiceChanged};

    static bool last(const QSignalSpy& spy, bool start) { return spy.isEmpty() ? start : spy.last().at(0).toBool(); }
    bool advancedShown() const { return last(advanced, true); }
    bool installEnabled() const { return last(menus, true); }
    bool uninstallEnabled() const { return !last(menus, true); }
    bool exitStopsService() const { return last(exitStops, false); }
};

// Gives the data folder's lock up before the folder itself goes.
struct InstanceLockRelease {
    ~InstanceLockRelease() { resetInstanceLock(); }
};

const QStringList kMarkers = {QStringLiteral("pi.dat"), QStringLiteral("rm.dat"), QStringLiteral("stp.dat"),
                              QStringLiteral("ss.ini")};

// A stand-in restart in a folder of its own that records its arguments, folder and SKEDO_DIR.
class RestartStandIn {
public:
    explicit RestartStandIn(bool present)
    {
        if (present) {
            QFile script(dir_.filePath(QStringLiteral("restart")));
            script.open(QIODevice::WriteOnly);
            script.write("#!/bin/sh\necho \"$* $(pwd) $SKEDO_DIR\" > \"" + QFile::encodeName(record()) +
                         ".tmp\"\n"
                         "mv \"" +
                         QFile::encodeName(record()) + ".tmp\" \"" + QFile::encodeName(record()) + "\"\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        previous_ = qgetenv("SKEDO_BIN_DIR");
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(dir_.path()));
    }
    ~RestartStandIn() { qputenv("SKEDO_BIN_DIR", previous_); }
    QString record() const { return dir_.filePath(QStringLiteral("called.txt")); }
    QString path() const { return dir_.filePath(QStringLiteral("restart")); }
    // What the stand-in was called with: "", or "command folder data-folder".
    QString calledWith() const
    {
        QFile f(record());
        [[maybe_unused]] const bool written = QTest::qWaitFor([&] { return f.exists(); }, 3000);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

    QString log(const TestFolder& folder) { return QString::fromUtf8(folder.read(QStringLiteral("sktab.log"))); }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void init()
    {
        resetInstanceLock();
        serviceSession() = ServiceSession{};
    }
    void cleanup() { resetInstanceLock(); }

    void normalised()
    {
        QCOMPARE(normalisedCommandLine(QStringLiteral("  -STOP ")), QStringLiteral("-stop"));
        QCOMPARE(normalisedCommandLine(QStringLiteral("\t-stop")), QStringLiteral("\t-stop"));
        QCOMPARE(normalisedCommandLine(QStringLiteral("-Restart")), QStringLiteral("-restart"));
    }

    void switches_data()
    {
        QTest::addColumn<QString>("commandLine");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("another");
        QTest::addColumn<bool>("restartPresent");
        QTest::addColumn<bool>("continues");
        QTest::addColumn<QStringList>("markers");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("restartCommand");
        QTest::addColumn<QStringList>("serviceCalls");
        QTest::addColumn<QString>("message");

        const QString stopped = QStringLiteral("Stopped");
        const QString running = QStringLiteral("Running");
        const QString none;
        const QStringList noMarker;
        const QStringList noCall;
        const QString missingStart =
            QStringLiteral("Error! Unable to locate %1. If you wish to start Skedo as a service using the -start "
                           "command line option, you will need to re-install Skedo to correct this error.");
        const QString missingServiceRestart =
            QStringLiteral("Error! Unable to locate %1. If you wish to start Skedo as a service using the -restart "
                           "command line option, you will need to re-install Skedo to correct this error.");
        const QString missingRestart =
            QStringLiteral("Error! Unable to locate %1. If you wish to use the -restart command line option, you "
                           "will need to re-install Skedo to correct this error.");
        const QString stoppedLine = QStringLiteral("- User stopped Skedo with the -stop command line argument.");
        const QString restartedLine = QStringLiteral("- User restarted Skedo with the -restart command line argument.");
        const QString startedLine = QStringLiteral("- User started Skedo with the -start command line argument.");

        QTest::newRow("plain start, alone") << "" << none << false << true << true << noMarker << ""
                                            << "" << noCall << "";
        QTest::newRow("plain start beside a copy") << "" << none << true << true << false << QStringList{"pi.dat"} << ""
                                                   << "" << noCall << "";
        QTest::newRow("logon start beside a copy")
            << "-m" << none << true << true << false << QStringList{"pi.dat", "rm.dat"} << ""
            << "" << noCall << "";
        QTest::newRow("-m with blanks is not exact")
            << " -m" << none << true << true << false << QStringList{"pi.dat"} << ""
            << "" << noCall << "";
        QTest::newRow("-M alone is an ordinary start") << "-M" << none << false << true << true << noMarker << ""
                                                       << "" << noCall << "";
        QTest::newRow("-stop asks a running copy")
            << "-stop" << none << true << true << false << QStringList{"stp.dat"} << stoppedLine << "" << noCall << "";
        QTest::newRow("-stop with nothing running leaves no marker")
            << " -STOP " << none << false << true << false << noMarker << stoppedLine << "" << noCall << "";
        QTest::newRow("-restart hands over to restart")
            << "-Restart" << none << true << true << false << noMarker << restartedLine << "rs" << noCall << "";
        QTest::newRow("-restart without restart") << "-restart" << none << false << false << false << noMarker
                                                  << restartedLine << "" << noCall << missingRestart;
        QTest::newRow("-start with the service stopped")
            << " -START" << stopped << false << true << false << noMarker << startedLine << "ss" << noCall << "";
        QTest::newRow("-start with the service stopped, no restart")
            << "-start" << stopped << false << false << false << noMarker << startedLine << "" << noCall
            << missingStart;
        QTest::newRow("-start with the service stopped beside a copy")
            << "-start" << stopped << true << true << false << QStringList{"pi.dat"} << ""
            << "" << noCall << "";
        QTest::newRow("plain start while the service runs ends quietly")
            << "" << running << false << true << false << noMarker << ""
            << "" << noCall << "";
        QTest::newRow("logon start while the service runs")
            << "-m" << running << false << true << false << QStringList{"pi.dat", "rm.dat"} << ""
            << "" << noCall << "";
        QTest::newRow("-stop stops the running service")
            << "-stop" << running << false << true << false << noMarker
            << "- User terminiated Skedo with the -stop command line argument."
            << "" << QStringList{"stop skedo"} << "";
        QTest::newRow("-restart restarts the running service")
            << "-restart" << running << false << true << false << noMarker << restartedLine << "rs" << noCall << "";
        QTest::newRow("-restart while the service runs, no restart")
            << "-restart" << running << false << false << false << noMarker << restartedLine << "" << noCall
            << missingServiceRestart;
        QTest::newRow("-stop with the service stopped asks the tray copy")
            << "-stop" << stopped << true << true << false << QStringList{"stp.dat"} << stoppedLine << "" << noCall
            << "";
        QTest::newRow("plain start with the service stopped")
            << "" << stopped << false << true << true << noMarker << ""
            << "" << noCall << "";
    }
    void switches()
    {
        QFETCH(QString, commandLine);
        QFETCH(QString, service);
        QFETCH(bool, another);
        QFETCH(bool, restartPresent);
        QFETCH(bool, continues);
        QFETCH(QStringList, markers);
        QFETCH(QString, logged);
        QFETCH(QString, restartCommand);
        QFETCH(QStringList, serviceCalls);
        QFETCH(QString, message);

        TestFolder folder;
        InstanceLockRelease releaseLock;
        ScriptedPrompt boxes;
        ScriptedService services;
        services.state = service;
        RestartStandIn restart(restartPresent);
        int shutdowns = 0;
        qint64 shutdownAfterMs = -1;
        QElapsedTimer sinceCall;
        QObject row; // the listener ends with the row
        QObject::connect(&hooks(), &WindowHooks::shutdownProgram, &row, [&] {
            ++shutdowns;
            shutdownAfterMs = sinceCall.elapsed();
        });
        std::unique_ptr<QLockFile> otherCopy;
        if (another) {
            otherCopy = std::make_unique<QLockFile>(folder.file(QStringLiteral("skedo.lock")));
            QVERIFY(otherCopy->tryLock(0));
        }

        sinceCall.start();
        QCOMPARE(runCommandLineSteps(commandLine), continues);
        QCOMPARE(shutdowns, continues ? 0 : 1);
        // The hand-over of "-start" gives restart a second before this copy ends.
        if (logged.startsWith(QStringLiteral("- User started")))
            QVERIFY2(shutdownAfterMs >= 1000, qPrintable(QString::number(shutdownAfterMs)));
        QCOMPARE(processFlags().closingByProgram, !continues);
        QStringList present;
        for (const QString& name : kMarkers) {
            if (folder.exists(name))
                present << name;
        }
        QCOMPARE(present, markers);
        if (markers.contains(QStringLiteral("pi.dat")))
            QCOMPARE(folder.read(QStringLiteral("pi.dat")), QByteArray("running\r\n"));
        if (markers.contains(QStringLiteral("rm.dat")))
            QCOMPARE(folder.read(QStringLiteral("rm.dat")), QByteArray("m\r\n"));
        if (markers.contains(QStringLiteral("stp.dat")))
            QCOMPARE(folder.read(QStringLiteral("stp.dat")), QByteArray("stop\r\n"));
        if (logged.isEmpty())
            QVERIFY2(log(folder).isEmpty(), qPrintable(log(folder)));
        else
            QVERIFY2(log(folder).contains(QStringLiteral(" ") + logged + QStringLiteral("\r\n")),
                     qPrintable(log(folder)));
        QCOMPARE(restartCommand.isEmpty() ? QString() : restart.calledWith().section(QLatin1Char(' '), 0, 0),
                 restartCommand);
        if (!restartCommand.isEmpty()) // restart works in, and on, this copy's data folder
            QCOMPARE(restart.calledWith().section(QLatin1Char(' '), 1),
                     folder.path() + QLatin1Char(' ') + folder.path());
        QCOMPARE(services.calls, serviceCalls);
        if (message.isEmpty()) {
            QCOMPARE(boxes.shown.size(), 0);
        } else {
            const QString text = message.arg(restart.path());
            QCOMPARE(boxes.shown.size(), 1);
            QCOMPARE(boxes.last().caption, QStringLiteral("Error!"));
            QCOMPARE(boxes.last().icon, PromptIcon::Critical);
            QCOMPARE(boxes.last().text, text);
            QVERIFY(log(folder).contains(QStringLiteral(" - ") + text + QStringLiteral("\r\n")));
        }
    }

    void markerIsNeverWrittenThroughALink()
    {
        TestFolder folder;
        InstanceLockRelease releaseLock;
        ScriptedService services;
        QObject::connect(&hooks(), &WindowHooks::shutdownProgram, [] {});
        QTemporaryDir elsewhere;
        const QString victim = elsewhere.filePath(QStringLiteral("victim"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("keep me\n");
        v.close();
        QVERIFY(QFile::link(victim, folder.file(QStringLiteral("pi.dat"))));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("absent")), folder.file(QStringLiteral("rm.dat"))));
        QLockFile otherCopy(folder.file(QStringLiteral("skedo.lock")));
        QVERIFY(otherCopy.tryLock(0));

        QVERIFY(!runCommandLineSteps(QStringLiteral("-m")));
        QCOMPARE(QFileInfo(folder.file(QStringLiteral("pi.dat"))).isSymLink(), false);
        QCOMPARE(folder.read(QStringLiteral("pi.dat")), QByteArray("running\r\n"));
        QCOMPARE(folder.read(QStringLiteral("rm.dat")), QByteArray("m\r\n"));
        QCOMPARE(v.open(QIODevice::ReadOnly) ? v.readAll() : QByteArray(), QByteArray("keep me\n"));
        QVERIFY(!QFile::exists(elsewhere.filePath(QStringLiteral("absent"))));
    }

    void serviceSteps_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("isService");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("installEnabled");
        QTest::addColumn<bool>("uninstallEnabled");
        QTest::addColumn<bool>("exitStopsService");
        QTest::newRow("no service") << "" << false << false << true << false << false;
        QTest::newRow("stopped") << "Stopped" << false << true << false << true << false;
        QTest::newRow("running") << "Running" << false << true << false << true << true;
        QTest::newRow("paused") << "Paused" << false << true << false << true << true;
        QTest::newRow("the service copy itself") << "Running" << true << true << true << false << false;
    }
    void serviceSteps()
    {
        QFETCH(QString, state);
        QFETCH(bool, isService);
        QFETCH(bool, installed);
        QFETCH(bool, installEnabled);
        QFETCH(bool, uninstallEnabled);
        QFETCH(bool, exitStopsService);
        TestFolder folder;
        ScriptedService services;
        services.state = state;
        services.isService = isService;
        settings::setValue(settings::kTimerInterval, QStringLiteral("250"));
        const ServiceMenuSignals menus;
        applyServiceSteps();
        QCOMPARE(processFlags().serviceInstalled, installed);
        QCOMPARE(menus.advanced.count(), 1);
        QVERIFY(menus.advancedShown());
        QCOMPARE(menus.installEnabled(), installEnabled);
        QCOMPARE(menus.uninstallEnabled(), uninstallEnabled);
        QCOMPARE(menus.exitStopsService(), exitStopsService);
        QCOMPARE(serviceSession().ntSvcInterval, installed && !isService ? 250 : 10000);
        QVERIFY(services.calls.isEmpty());
    }

    void timerInterval_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("interval"); // -1: a failure of the step
        QTest::newRow("absent") << QString() << 10000;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("largest") << "32767" << 32767;
        QTest::newRow("too large") << "32768" << -1;
        QTest::newRow("negative") << "-1" << -1;
        QTest::newRow("not a number") << "ten" << -1;
    }
    void timerInterval()
    {
        QFETCH(QString, stored);
        QFETCH(int, interval);
        TestFolder folder;
        ScriptedService services;
        services.state = QStringLiteral("Stopped");
        if (stored.isNull())
            settings::open()->remove(settings::kTimerInterval);
        else
            settings::setValue(settings::kTimerInterval, stored);
        if (interval < 0) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, applyServiceSteps());
            return;
        }
        applyServiceSteps();
        QCOMPARE(serviceSession().ntSvcInterval, interval);
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_commandline.moc"
