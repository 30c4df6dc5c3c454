// The user service through systemctl --user (a stand-in first on PATH that accepts only what the
// real systemctl accepts): ServiceStatus for every state, the requests, failures and hangs, the
// cgroup test, and the unit and autostart files checked by systemd-analyze and desktop-file-validate.
#include "SystemctlStandIn.h"
#include "TestFolder.h"

#include "lifecycle/EntryQuoting.h"
#include "lifecycle/LogonStart.h"
#include "lifecycle/Systemctl.h"
#include "lifecycle/SystemdService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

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

    // The reading side of each format, written from its rules: what a reader makes of a value.
    // Desktop entry: the string escapes (\s \n \t \r \\), then the Exec quoting (a quoted
    // argument's backslash escapes '"', '`', '$' and '\'), then "%%" as "%".
    static std::optional<QString> readDesktopArgument(const QString& value)
    {
        QString text;
        for (qsizetype i = 0; i < value.size(); ++i) {
            const QChar c = value.at(i);
            if (c.unicode() < 0x20)
                return std::nullopt; // a raw control character: the line is broken
            if (c != QLatin1Char('\\')) {
                text += c;
                continue;
            }
            if (++i == value.size())
                return std::nullopt;
            const QChar e = value.at(i);
            const QString escapes = QStringLiteral("sntr\\");
            if (!escapes.contains(e))
                return std::nullopt;
            text += QString(QStringLiteral(" \n\t\r\\")).at(escapes.indexOf(e));
        }
        QString argument;
        if (text.startsWith(QLatin1Char('"'))) {
            if (text.size() < 2 || !text.endsWith(QLatin1Char('"')))
                return std::nullopt;
            const QString inner = text.mid(1, text.size() - 2);
            for (qsizetype i = 0; i < inner.size(); ++i) {
                QChar c = inner.at(i);
                if (c == QLatin1Char('\\')) {
                    if (++i == inner.size() || !QStringLiteral("\"`$\\").contains(inner.at(i)))
                        return std::nullopt;
                    c = inner.at(i);
                } else if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')) {
                    return std::nullopt;
                }
                argument += c;
            }
        } else {
            for (const QChar c : text)
                if (QStringLiteral(" \t\n\"'\\><~|&;$*?#()`").contains(c))
                    return std::nullopt;
            argument = text;
        }
        QString out;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument.at(i) == QLatin1Char('%')) {
                if (++i == argument.size() || argument.at(i) != QLatin1Char('%'))
                    return std::nullopt; // a field code
            }
            out += argument.at(i);
        }
        return out;
    }

    // systemd: one double-quoted word, its C escapes, then "%%" as "%" and (in a command) "$$" as "$".
    static std::optional<QString> readUnitWord(const QString& value, bool command)
    {
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) || !value.endsWith(QLatin1Char('"')))
            return std::nullopt;
        const QString inner = value.mid(1, value.size() - 2);
        QString out;
        for (qsizetype i = 0; i < inner.size(); ++i) {
            const QChar c = inner.at(i);
            if (c.unicode() < 0x20 || c == QLatin1Char('"'))
                return std::nullopt;
            if (c == QLatin1Char('\\')) {
                if (++i == inner.size())
                    return std::nullopt;
                const QChar e = inner.at(i);
                if (e == QLatin1Char('x')) {
                    bool ok = false;
                    out += QChar(inner.mid(i + 1, 2).toUShort(&ok, 16));
                    if (!ok)
                        return std::nullopt;
                    i += 2;
                } else if (e == QLatin1Char('n') || e == QLatin1Char('t') || e == QLatin1Char('r')) {
                    out += QString(QStringLiteral("\n\t\r")).at(QStringLiteral("ntr").indexOf(e));
                } else if (e == QLatin1Char('\\') || e == QLatin1Char('"')) {
                    out += e;
                } else {
                    return std::nullopt;
                }
            } else if (c == QLatin1Char('%') || (command && c == QLatin1Char('$'))) {
                if (++i == inner.size() || inner.at(i) != c)
                    return std::nullopt; // a specifier or a variable
                out += c;
            } else {
                out += c;
            }
        }
        return out;
    }

    static QByteArray fileContent(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void launchEntry(const QString& entry)
    {
        const QString gio = tool("gio");
        QVERIFY2(!gio.isEmpty(), "gio (libglib2.0-bin) is installed by install-deps.sh");
        QProcess launch;
        launch.setProcessChannelMode(QProcess::MergedChannels);
        launch.start(gio, {QStringLiteral("launch"), entry});
        QVERIFY(launch.waitForFinished(10000));
        QVERIFY2(launch.exitCode() == 0, launch.readAll().constData());
    }

    static QString hostileName(const char* kind)
    {
        const QString k = QString::fromLatin1(kind);
        if (k == QLatin1String("line feed"))
            return QStringLiteral("a\nExec=/usr/bin/touch injected\nExecStartPre=/usr/bin/touch injected\n[Service]");
        if (k == QLatin1String("carriage return"))
            return QStringLiteral("a\rExec=x\r\nExecStartPre=y");
        if (k == QLatin1String("tab"))
            return QStringLiteral("a\tb");
        if (k == QLatin1String("other control"))
            return QStringLiteral("a\x01"
                                  "b\x1b[0m\x7f");
        if (k == QLatin1String("percent and dollar"))
            return QStringLiteral("100%$x %h %% $$ ${HOME}");
        if (k == QLatin1String("quotes and backslashes"))
            return QStringLiteral("a\"b'c\\d\\\\\"`e` \\n \\x41 \\");
        return k;
    }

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
        // The stand-in hangs for an hour; three calls given up after 0.8 s each, on a machine as
        // loaded as it may be, stay far below it.
        QVERIFY2(elapsed < 60'000, "a hanging systemctl is given up on");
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
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inDesktopEntry");
        QTest::addColumn<bool>("asUnitProgram");
        for (const char* kind : {"plain", "with blanks", "percent and dollar"})
            QTest::newRow(kind) << hostileName(kind) << true << true;
        QTest::newRow("quotes and backslashes") << hostileName("quotes and backslashes") << true << false;
        QTest::newRow("tab") << hostileName("tab") << true << false;
        QTest::newRow("line feed") << hostileName("line feed") << true << false;
        QTest::newRow("carriage return") << hostileName("carriage return") << true << false;
        QTest::newRow("other control") << hostileName("other control") << false << false;
    }
    void quoting()
    {
        QFETCH(QString, name);
        QFETCH(bool, inDesktopEntry);
        QFETCH(bool, asUnitProgram);
        const QString path = QStringLiteral("/opt/") + name + QStringLiteral("/skedo");

        const std::optional<QString> desktop = quotedForDesktopEntry(path);
        QCOMPARE(desktop.has_value(), inDesktopEntry);
        if (desktop) {
            QVERIFY2(!desktop->contains(QLatin1Char('\n')) && !desktop->contains(QLatin1Char('\r')),
                     qPrintable(*desktop));
            QCOMPARE(readDesktopArgument(*desktop), std::optional<QString>(path));
        }
        const std::optional<QString> program = quotedForUnit(path, UnitValue::Program);
        QCOMPARE(program.has_value(), asUnitProgram);
        if (program)
            QCOMPARE(readUnitWord(*program, true), std::optional<QString>(path));
        // Arguments and assignments carry every character.
        for (const UnitValue kind : {UnitValue::Argument, UnitValue::Assignment}) {
            const std::optional<QString> word = quotedForUnit(path, kind);
            QVERIFY(word.has_value());
            for (const QChar c : *word)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(*word));
            QCOMPARE(readUnitWord(*word, kind == UnitValue::Argument), std::optional<QString>(path));
        }
    }

    void quotingKeepsItsForms()
    {
        QCOMPARE(quotedForDesktopEntry(QStringLiteral("/usr/bin/skedo")), std::optional<QString>("/usr/bin/skedo"));
        QCOMPARE(quotedForDesktopEntry(QStringLiteral("/opt/100%$x/skedo")),
                 std::optional<QString>("\"/opt/100%%\\\\$x/skedo\""));
        QCOMPARE(quotedForUnit(QStringLiteral("/opt/100%$x/skedo"), UnitValue::Program),
                 std::optional<QString>("\"/opt/100%%$$x/skedo\""));
        QCOMPARE(quotedForUnit(QStringLiteral("SKEDO_DIR=/a\nb$"), UnitValue::Assignment),
                 std::optional<QString>("\"SKEDO_DIR=/a\\x0ab$\""));
    }

    void filesAreValid_data()
    {
        QTest::addColumn<QString>("binFolder");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<bool>("unitWritten");
        QTest::newRow("plain paths") << ""
                                     << "" << true;
        QTest::newRow("paths with blanks, % and $") << "bin 100%"
                                                    << "data $HOME" << true;
        QTest::newRow("quotes and backslashes in the data folder")
            << "bin" << hostileName("quotes and backslashes") << true;
        QTest::newRow("quotes and backslashes in the program's folder")
            << hostileName("quotes and backslashes") << "data" << false;
        QTest::newRow("line breaks in the data folder") << "bin" << hostileName("line feed") << true;
        QTest::newRow("carriage return in the data folder") << "bin" << hostileName("carriage return") << true;
        QTest::newRow("line breaks in the program's folder")
            << hostileName("line feed") << hostileName("percent and dollar") << false;
    }
    void filesAreValid()
    {
        QFETCH(QString, binFolder);
        QFETCH(QString, dataFolder);
        QFETCH(bool, unitWritten);
        TestFolder folder;
        QTemporaryDir config;
        QTemporaryDir bin;
        const QString binPath = bin.filePath(binFolder);
        QVERIFY(QDir().mkpath(binPath));
        // A stand-in for the program that notes how it was started, so that the entry can be
        // launched for real: one argument a line, each written with its length.
        const QString program = binPath + QStringLiteral("/skedo");
        const QString started = bin.filePath(QStringLiteral("started"));
        {
            QFile script(program);
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\0' \"$a\"; done > '" +
                         QFile::encodeName(started) + "'\n");
        }
        QFile(program).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray oldBin = qgetenv("SKEDO_BIN_DIR");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(binPath));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        const QString data = folder.file(dataFolder);
        QVERIFY(QDir().mkpath(data));
        qputenv("SKEDO_DIR", QFile::encodeName(data));

        QCOMPARE(writeLogonStart(), OwnedFileResult::Done);
        const QByteArray unitContent = serviceUnit();
        QCOMPARE(!unitContent.isEmpty(), unitWritten);
        if (unitWritten)
            QCOMPARE(writeOwnedFile(unitFilePath(), unitContent), OwnedFileResult::Done);
        const QString entry = autostartFilePath();
        const QString unit = unitFilePath();
        qputenv("SKEDO_BIN_DIR", oldBin);
        qputenv("XDG_CONFIG_HOME", oldConfig);
        QCOMPARE(entry, config.path() + QStringLiteral("/autostart/skedo.desktop"));
        QCOMPARE(unit, config.path() + QStringLiteral("/systemd/user/skedo.service"));

        QFile entryFile(entry);
        QVERIFY(entryFile.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entryFile.readAll());
        // Nothing but the keys written: a line break in a path starts no key of its own.
        QStringList keys;
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            keys.append(line.section(QLatin1Char('='), 0, 0));
        QCOMPARE(keys, (QStringList{"[Desktop Entry]", "Type", "Name", "Comment", "Exec", "Icon", "Terminal"}));
        QVERIFY(!text.contains(QLatin1Char('\r')));
        const QString exec = text.section(QStringLiteral("\nExec="), 1).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(exec.endsWith(QStringLiteral(" -m")), qPrintable(exec));
        QCOMPARE(readDesktopArgument(exec.chopped(3)), std::optional<QString>(program));

        const QString validate = tool("desktop-file-validate");
        QVERIFY2(!validate.isEmpty(), "desktop-file-validate (desktop-file-utils) is installed by install-deps.sh");
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, {entry});
        QVERIFY(check.waitForFinished(10000));
        const QString complaints = QString::fromUtf8(check.readAll());
        QVERIFY2(check.exitCode() == 0 && !complaints.contains(QStringLiteral("error")), qPrintable(complaints));

        // What a desktop starts from the entry: gio reads it as every GLib desktop does. GLib looks
        // for the program before it expands the field codes, so a "%" in its path (written "%%")
        // is never found there; the entry is right by the format all the same.
        if (!program.contains(QLatin1Char('%'))) {
            launchEntry(entry);
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE_WITH_TIMEOUT(fileContent(started), QFile::encodeName(program) + QByteArray("\0-m\0", 4),
                                      10000);
            QVERIFY(!QFile::exists(QStringLiteral("injected")));
        }

        if (!unitWritten) {
            QVERIFY(!QFile::exists(unit));
            return;
        }
        QFile unitFile(unit);
        QVERIFY(unitFile.open(QIODevice::ReadOnly));
        const QString unitText = QString::fromUtf8(unitFile.readAll());
        QStringList unitKeys;
        for (const QString& line : unitText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            unitKeys.append(line.section(QLatin1Char('='), 0, 0));
        QCOMPARE(unitKeys, (QStringList{"[Unit]", "Description", "[Service]", "Type", "ExecStart", "Environment",
                                        "Restart", "[Install]", "WantedBy"}));
        QVERIFY(!unitText.contains(QLatin1Char('\r')));
        auto value = [&](const QString& key) {
            return unitText.section(QLatin1Char('\n') + key + QLatin1Char('='), 1).section(QLatin1Char('\n'), 0, 0);
        };
        QCOMPARE(readUnitWord(value(QStringLiteral("ExecStart")), true), std::optional<QString>(program));
        QCOMPARE(readUnitWord(value(QStringLiteral("Environment")), false),
                 std::optional<QString>(QStringLiteral("SKEDO_DIR=") + QDir(data).absolutePath()));
        const QString analyze = tool("systemd-analyze");
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed (Debian's systemd package provides it)");
        // verify reads the unit, its ExecStart and its quoting; it reports every problem on stderr.
        // At debug level it also prints the unit as it understood it, the environment included.
        QProcess verify;
        verify.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SYSTEMD_LOG_LEVEL"), QStringLiteral("debug"));
        verify.setProcessEnvironment(env);
        verify.start(analyze, {QStringLiteral("verify"), unit});
        QVERIFY(verify.waitForFinished(30000));
        const QString verdict = QString::fromUtf8(verify.readAll());
        QStringList complaintsOfUnit;
        for (const QString& line : verdict.split(QLatin1Char('\n')))
            if (line.contains(QStringLiteral("skedo.service:")) &&
                (line.contains(QStringLiteral("rror")) || line.contains(QStringLiteral("gnoring")) ||
                 line.contains(QStringLiteral("nvalid")) || line.contains(QStringLiteral("nknown"))))
                complaintsOfUnit.append(line);
        QVERIFY2(verify.exitCode() == 0 && complaintsOfUnit.isEmpty(),
                 qPrintable(complaintsOfUnit.join(QLatin1Char('\n')) + verdict.right(2000)));
        QVERIFY2(!verdict.contains(QStringLiteral("-> ExecStartPre:")), qPrintable(verdict.right(4000)));
        if (verdict.contains(QStringLiteral("\tEnvironment: ")))
            QVERIFY2(verdict.contains(QStringLiteral("\tEnvironment: SKEDO_DIR=") + QDir(data).absolutePath() +
                                      QLatin1Char('\n')),
                     qPrintable(verdict.right(4000)));
    }
};

QTEST_GUILESS_MAIN(SystemdServiceTest)
#include "test_systemdservice.moc"
