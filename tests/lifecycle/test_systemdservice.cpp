// The user service through systemctl --user (a stand-in first on PATH that accepts only what the
// real systemctl accepts): ServiceStatus for every state, the requests, failures and hangs, the
// cgroup test, and the unit and autostart files checked by systemd-analyze and desktop-file-validate.
#include "SystemctlStandIn.h"
#include "TestFolder.h"

#include "lifecycle/LogonStart.h"
#include "lifecycle/Systemctl.h"
#include "lifecycle/SystemdService.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

class SystemdServiceTest : public QObject {
    Q_OBJECT

    static void everyCallIsAcceptedByTheRealSystemctl(const SystemctlStandIn& standIn)
    {
        QVERIFY2(standIn.rejected().isEmpty(), qPrintable(standIn.rejected().join(QLatin1Char('\n'))));
        for (const QStringList& call : standIn.callArguments()) {
            const QString complaint = SystemctlStandIn::realSystemctlComplaint(call);
            QVERIFY2(complaint.isEmpty(), qPrintable(call.join(QLatin1Char(' ')) + QStringLiteral(": ") + complaint));
        }
    }

    static QString tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }

private Q_SLOTS:
    void initTestCase() { isolateSettings(); }
    void cleanup() { setSystemctlTimeLimit(0); }

    void status_data()
    {
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("freezer");
        QTest::addColumn<QString>("text");
        QTest::newRow("not found") << ""
                                   << "running"
                                   << "";
        QTest::newRow("inactive") << "inactive"
                                  << "running"
                                  << "Stopped";
        QTest::newRow("failed") << "failed"
                                << "running"
                                << "Stopped";
        QTest::newRow("activating") << "activating"
                                    << "running"
                                    << "Start Pending";
        QTest::newRow("active") << "active"
                                << "running"
                                << "Running";
        QTest::newRow("reloading") << "reloading"
                                   << "running"
                                   << "Running";
        QTest::newRow("deactivating") << "deactivating"
                                      << "running"
                                      << "Stop Pending";
        QTest::newRow("frozen") << "active"
                                << "frozen"
                                << "Paused";
        QTest::newRow("freezing") << "active"
                                  << "freezing"
                                  << "Pause Pending";
        QTest::newRow("thawing") << "active"
                                 << "thawing"
                                 << "Coninue Pending";
    }
    void status()
    {
        QFETCH(QString, active);
        QFETCH(QString, freezer);
        QFETCH(QString, text);
        SystemctlStandIn standIn;
        standIn.setState(active, freezer);
        SystemdService service;
        QCOMPARE(service.status(QString(), QStringLiteral("skedo")), text);
        // Another computer cannot be asked.
        QCOMPARE(service.status(QStringLiteral("elsewhere"), QStringLiteral("skedo")), QString());
        QCOMPARE(standIn.calls().size(), 1);
        everyCallIsAcceptedByTheRealSystemctl(standIn);
    }

    void failuresAnswerNoService_data()
    {
        QTest::addColumn<QStringList>("behaviour");
        QTest::addColumn<bool>("onPath");
        QTest::newRow("no user manager") << QStringList{"fail=all"} << true;
        QTest::newRow("systemctl hangs") << QStringList{"hang=all"} << true;
        QTest::newRow("no systemctl at all") << QStringList{} << false;
    }
    void failuresAnswerNoService()
    {
        QFETCH(QStringList, behaviour);
        QFETCH(bool, onPath);
        SystemctlStandIn standIn;
        standIn.setState(QStringLiteral("active"));
        standIn.setBehaviour(behaviour);
        const QByteArray path = qgetenv("PATH");
        if (!onPath)
            qputenv("PATH", "/nonexistent");
        setSystemctlTimeLimit(800);
        SystemdService service;
        QElapsedTimer timer;
        timer.start();
        const QString state = service.status(QString(), QStringLiteral("skedo"));
        service.start(QString(), QStringLiteral("skedo"));
        service.stop(QString(), QStringLiteral("skedo"));
        const qint64 elapsed = timer.elapsed();
        qputenv("PATH", path);
        QCOMPARE(state, QString());
        QVERIFY2(elapsed < 6000, "a hanging systemctl is given up on");
    }

    void requests()
    {
        SystemctlStandIn standIn;
        standIn.setState(QStringLiteral("inactive"));
        SystemdService service;
        service.start(QString(), QStringLiteral("skedo"));
        QCOMPARE(standIn.activeState(), QStringLiteral("active"));
        service.pause(QString(), QStringLiteral("skedo"));
        QCOMPARE(standIn.stateValue(QStringLiteral("FreezerState")), QStringLiteral("frozen"));
        QCOMPARE(service.status(QString(), QStringLiteral("skedo")), QStringLiteral("Paused"));
        service.stop(QString(), QStringLiteral("skedo"));
        QCOMPARE(standIn.activeState(), QStringLiteral("inactive"));
        QCOMPARE(standIn.calls(),
                 (QStringList{"--user start skedo.service", "--user freeze skedo.service",
                              "--user show skedo.service --property=LoadState,ActiveState,FreezerState",
                              "--user --no-block stop skedo.service"}));
        everyCallIsAcceptedByTheRealSystemctl(standIn);
    }

    void cgroup_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("service");
        QTest::newRow("user service") << "0::/user.slice/user-1000.slice/user@1000.service/app.slice/skedo.service\n"
                                      << true;
        QTest::newRow("desktop session")
            << "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-skedo-1234.scope\n"
            << false;
        QTest::newRow("cgroup v1 line") << "1:name=systemd:/user.slice/user@1000.service/skedo.service\n" << true;
        QTest::newRow("another unit of that name") << "0::/system.slice/skedo.service.d\n" << false;
        QTest::newRow("empty") << "" << false;
    }
    void cgroup()
    {
        QFETCH(QString, text);
        QFETCH(bool, service);
        QCOMPARE(cgroupNamesUnit(text, QStringLiteral("skedo.service")), service);
    }

    void thisTestIsNotTheService() { QVERIFY(!SystemdService().runsAsService()); }

    void quoting_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("unitCommand");
        QTest::newRow("plain") << "/usr/bin/skedo"
                               << "/usr/bin/skedo"
                               << "\"/usr/bin/skedo\"";
        QTest::newRow("blank") << "/opt/my apps/skedo"
                               << "\"/opt/my apps/skedo\""
                               << "\"/opt/my apps/skedo\"";
        QTest::newRow("percent and dollar") << "/opt/100%$x/skedo"
                                            << "\"/opt/100%%\\\\$x/skedo\""
                                            << "\"/opt/100%%$$x/skedo\"";
        QTest::newRow("quote and backslash") << "/opt/a\"b\\c/skedo"
                                             << "\"/opt/a\\\\\"b\\\\\\\\c/skedo\""
                                             << "\"/opt/a\\\"b\\\\c/skedo\"";
    }
    void quoting()
    {
        QFETCH(QString, path);
        QFETCH(QString, desktop);
        QFETCH(QString, unitCommand);
        QCOMPARE(quotedForDesktopEntry(path), desktop);
        QCOMPARE(quotedForUnit(path, true), unitCommand);
    }

    void filesAreValid_data()
    {
        QTest::addColumn<QString>("binFolder");
        QTest::addColumn<QString>("dataFolder");
        QTest::newRow("plain paths") << ""
                                     << "";
        QTest::newRow("paths with blanks, % and $") << "bin 100%"
                                                    << "data $HOME";
    }
    void filesAreValid()
    {
        QFETCH(QString, binFolder);
        QFETCH(QString, dataFolder);
        TestFolder folder;
        QTemporaryDir config;
        QTemporaryDir bin;
        const QString binPath = bin.filePath(binFolder);
        QDir().mkpath(binPath);
        QFile::copy(qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo"),
                    binPath + QStringLiteral("/skedo"));
        QFile(binPath + QStringLiteral("/skedo")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray oldBin = qgetenv("SKEDO_BIN_DIR");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(binPath));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString data = folder.file(dataFolder);
        QDir().mkpath(data);
        qputenv("SKEDO_DIR", QFile::encodeName(data));

        QCOMPARE(writeLogonStart(), OwnedFileResult::Done);
        QCOMPARE(writeOwnedFile(unitFilePath(), serviceUnit()), OwnedFileResult::Done);
        const QString entry = autostartFilePath();
        const QString unit = unitFilePath();
        qputenv("SKEDO_BIN_DIR", oldBin);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(entry, config.path() + QStringLiteral("/autostart/skedo.desktop"));
        QCOMPARE(unit, config.path() + QStringLiteral("/systemd/user/skedo.service"));

        QFile entryFile(entry);
        QVERIFY(entryFile.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entryFile.readAll());
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
        for (const char* key : {"Type=Application\n", "Name=Skedo\n", "Icon=skedo\n"})
            QVERIFY2(text.contains(QString::fromLatin1(key)), key);
        QVERIFY(text.contains(QStringLiteral("Exec=") + quotedForDesktopEntry(binPath + QStringLiteral("/skedo")) +
                              QStringLiteral(" -m\n")));

        const QString validate = tool("desktop-file-validate");
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate (desktop-file-utils) is installed by install-deps.sh");
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {entry});
        QVERIFY(check.waitForFinished(10000));
        const QString complaints = QString::fromUtf8(check.readAll());
        QVERIFY2(check.exitCode() == 0 && !complaints.contains(QStringLiteral("error")), qPrintable(complaints));

        QFile unitFile(unit);
        QVERIFY(unitFile.open(QIODevice::ReadOnly));
        const QString unitText = QString::fromUtf8(unitFile.readAll());
        QVERIFY(unitText.contains(QStringLiteral("\nRestart=on-failure\n")));
        QVERIFY(unitText.contains(QStringLiteral("\nExecStart=") +
                                  quotedForUnit(binPath + QStringLiteral("/skedo"), true)));
        QVERIFY(unitText.contains(QStringLiteral("\nEnvironment=") +
                                  quotedForUnit(QStringLiteral("SKEDO_DIR=") + QDir(data).absolutePath(), false)));
        const QString analyze = tool("systemd-analyze");
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed (Debian's systemd package provides it)");
        // verify reads the unit, its ExecStart and its quoting; it reports every problem on stderr.
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SYSTEMD_LOG_LEVEL"), QStringLiteral("warning"));
        verify.setProcessEnvironment(env);
        verify.start(analyze, {QStringLiteral("verify"), unit});
        QVERIFY(verify.waitForFinished(30000));
        const QString verdict = QString::fromUtf8(verify.readAll());
        QVERIFY2(verify.exitCode() == 0 && !verdict.contains(QStringLiteral("skedo.service")), qPrintable(verdict));
    }
};

QTEST_GUILESS_MAIN(SystemdServiceTest)
#include "test_systemdservice.moc"
