// The installed tree: every file where the desktop expects it, the companions and help found from the
// installed skedo, and the information switches answered without starting a scheduler.
#include "TestFolder.h"

#include "core/DateText.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace skedo;
using namespace skedo::test;

class InstallTest : public QObject {
    Q_OBJECT

    QTemporaryDir destDir_;
    QString prefix() const { return destDir_.path() + QStringLiteral("/usr"); }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The environment of a user's session: nothing that points back into the build tree.
    static QProcessEnvironment userEnvironment(const QString& dataHome)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("SKEDO_BIN_DIR"));
        env.remove(QStringLiteral("SKEDO_DIR"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome + QStringLiteral("/config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }

    struct Run {
        int exitCode = -1;
        QByteArray out;
    };
    static Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, arguments);
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(destDir_.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DESTDIR"), destDir_.path());
        QProcess install;
        install.setProcessEnvironment(env);
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start(QStringLiteral(SKEDO_CMAKE_COMMAND),
                      {QStringLiteral("--install"), QStringLiteral(SKEDO_BUILD_DIR), QStringLiteral("--prefix"),
                       QStringLiteral("/usr")});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
    }

    void everyFileIsInItsPlace_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("executable");
        QTest::newRow("scheduler") << "bin/skedo" << true;
        QTest::newRow("agent") << "bin/ostrel" << true;
        QTest::newRow("reminder window") << "libexec/skedo/skremind" << true;
        QTest::newRow("e-mail-only reminder") << "libexec/skedo/null" << true;
        QTest::newRow("desktop entry") << "share/applications/org.skedo.skedo.desktop" << false;
        QTest::newRow("metainfo") << "share/metainfo/org.skedo.skedo.metainfo.xml" << false;
        QTest::newRow("bash completion") << "share/bash-completion/completions/skedo" << false;
        QTest::newRow("bus interface") << "share/dbus-1/interfaces/org.skedo.Skedo1.xml" << false;
        QTest::newRow("scalable icon") << "share/icons/hicolor/scalable/apps/skedo.svg" << false;
        for (const char* size : {"16x16", "32x32", "48x48", "64x64"})
            QTest::newRow(size) << QStringLiteral("share/icons/hicolor/%1/apps/skedo.png").arg(QLatin1String(size))
                                << false;
        QTest::newRow("restart companion") << "libexec/skedo/restart" << true;
        QTest::newRow("manual page") << "share/man/man1/skedo.1.gz" << false;
        QTest::newRow("agent's manual page") << "share/man/man1/ostrel.1.gz" << false;
        QTest::newRow("agent's socket unit") << "lib/systemd/system/ostrel.socket" << false;
        QTest::newRow("agent's service unit") << "lib/systemd/system/ostrel.service" << false;
        QTest::newRow("agent's example settings") << "share/doc/skedo/examples/ostrel.conf" << false;
        QTest::newRow("agent's manual page") << "share/man/man1/ostrel.1.gz" << false;
        QTest::newRow("agent's socket unit") << "lib/systemd/system/ostrel.socket" << false;
        QTest::newRow("agent's service unit") << "lib/systemd/system/ostrel.service" << false;
        QTest::newRow("agent's account") << "lib/sysusers.d/ostrel.conf" << false;
        QTest::newRow("agent's settings example") << "share/doc/skedo/examples/ostrel.conf" << false;
        QTest::newRow("help page") << "share/doc/skedo/help/index.html" << false;
        QTest::newRow("copyright") << "share/doc/skedo/copyright" << false;
        QTest::newRow("changelog") << "share/doc/skedo/changelog.gz" << false;
    }
    void everyFileIsInItsPlace()
    {
        QFETCH(QString, path);
        QFETCH(bool, executable);
        const QFileInfo info(prefix() + QLatin1Char('/') + path);
        QVERIFY2(info.isFile(), qPrintable(path));
        QCOMPARE(info.isExecutable(), executable);
    }

    void companionsStayOffThePath()
    {
        for (const char* name : {"skremind", "null", "restart"})
            QVERIFY2(!QFileInfo::exists(prefix() + QStringLiteral("/bin/") + QLatin1String(name)), name);
    }

    void desktopFilesValidate_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop entry") << "desktop-file-validate"
                                       << QStringList{prefix() +
                                                      QStringLiteral("/share/applications/org.skedo.skedo.desktop")};
        QTest::newRow("metainfo") << "appstreamcli"
                                  << QStringList{QStringLiteral("validate"), QStringLiteral("--no-net"),
                                                 prefix() +
                                                     QStringLiteral("/share/metainfo/org.skedo.skedo.metainfo.xml")};
    }
    void desktopFilesValidate()
    {
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        const QString program = QStandardPaths::findExecutable(tool);
        if (program.isEmpty())
            QSKIP("the validator is not installed");
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        QVERIFY(p.waitForFinished(60000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
    }

    void informationSwitchesStartNothing_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("--version") << "--version" << QByteArray("skedo 2.0.0\n");
        QTest::newRow("--help") << "--help" << QByteArray("-stop");
        QTest::newRow("-h") << "-h" << QByteArray("--version");
    }
    void informationSwitchesStartNothing()
    {
        QFETCH(QString, word);
        QFETCH(QByteArray, expected);
        QTemporaryDir home;
        const Run r = run(prefix() + QStringLiteral("/bin/skedo"), {word}, userEnvironment(home.path()));
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(expected), r.out.constData());
        // No scheduler ran: it would have made its data folder and written a task file.
        QVERIFY(!QFileInfo::exists(home.path() + QStringLiteral("/skedo")));
    }

    // An e-mail-only reminder starts the null companion: the installed skedo must find it in libexec.
    void installedSchedulerFindsItsCompanions()
    {
        QTemporaryDir home;
        const QString data = home.path() + QStringLiteral("/skedo");
        QVERIFY(QDir().mkpath(data));
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        const QDateTime due = QDateTime::currentDateTime().addSecs(3);
        QStringList fields(26);
        fields[0] = QStringLiteral("1");
        fields[1] = QStringLiteral("** Automated Reminder **");
        fields[2] = datetext::shortDate(due.date());
        fields[3] = datetext::longTime(due.time());
        fields[5] = QStringLiteral("Active");
        fields[6] = QStringLiteral("Daily mon tue wed thu fri sat sun");
        for (int f : {7, 9, 11, 20, 22})
            fields[f] = QStringLiteral("0");
        fields[19] = QStringLiteral("a reminder that is only e-mailed");
        fields[22] = QStringLiteral("1");
        fields[25] = QStringLiteral("n");
        QFile dat(data + QStringLiteral("/sktab.dat"));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(defaultSettingsLine() + taskLine(fields));
        dat.close();

        QProcessEnvironment env = userEnvironment(home.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        QProcess skedo;
        skedo.setProcessEnvironment(env);
        skedo.start(prefix() + QStringLiteral("/bin/skedo"), {});
        QVERIFY(skedo.waitForStarted(10000));
        const QString log = data + QStringLiteral("/sktab.log");
        QTRY_VERIFY_WITH_TIMEOUT(read(log).contains("- Began task 1 "), 60000);
        skedo.terminate();
        QVERIFY(skedo.waitForFinished(20000));
        QVERIFY2(!read(log).contains("Unable to locate"), read(log).constData());
    }

    // Every installed program carries the distribution's hardening: a position-independent
    // executable, relocations made read-only at start (relro, bind now), fortified libc calls.
    void programsAreHardened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("callsFortifiable"); // calls libc where the size is known at build time
        QTest::newRow("scheduler") << "bin/skedo" << true;
        QTest::newRow("agent") << "bin/ostrel" << true;
        QTest::newRow("restart companion") << "libexec/skedo/restart" << true;
        QTest::newRow("reminder window") << "libexec/skedo/skremind" << false;
    }
    void programsAreHardened()
    {
        QFETCH(QString, path);
        QFETCH(bool, callsFortifiable);
        if (!SKEDO_HARDENED)
            QSKIP("built without the hardening flags (a sanitizer or fuzz build, or SKEDO_HARDENING off)");
        const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
        if (readelf.isEmpty())
            QSKIP("readelf is not installed");
        const QString file = prefix() + QLatin1Char('/') + path;
        const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const Run header = run(readelf, {QStringLiteral("--file-header"), file}, env);
        QVERIFY2(header.out.contains("DYN ("), header.out.constData()); // PIE
        const Run segments = run(readelf, {QStringLiteral("--program-headers"), file}, env);
        QVERIFY2(segments.out.contains("GNU_RELRO"), segments.out.constData());
        const Run dynamic = run(readelf, {QStringLiteral("--dynamic"), file}, env);
        QVERIFY2(dynamic.out.contains("BIND_NOW") || dynamic.out.contains("Flags: NOW"), dynamic.out.constData());
        if (callsFortifiable) {
            const Run symbols = run(readelf, {QStringLiteral("--dyn-syms"), QStringLiteral("--wide"), file}, env);
            QVERIFY2(symbols.out.contains("_chk@"), qPrintable(path + QStringLiteral(": no fortified call")));
        }
    }

    // The Debian package holds the same tree under /usr, with its dependencies worked out.
    void debianPackageHoldsTheTree()
    {
        const QString dpkgDeb = QStandardPaths::findExecutable(QStringLiteral("dpkg-deb"));
        if (dpkgDeb.isEmpty())
            QSKIP("dpkg-deb is not installed");
        QTemporaryDir out;
        QProcess cpack;
        cpack.setProcessChannelMode(QProcess::MergedChannels);
        const QString cpackProgram =
            QFileInfo(QStringLiteral(SKEDO_CMAKE_COMMAND)).absolutePath() + QStringLiteral("/cpack");
        cpack.start(cpackProgram,
                    {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                     QStringLiteral(SKEDO_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out.path()});
        QVERIFY(cpack.waitForFinished(300000));
        QVERIFY2(cpack.exitCode() == 0, cpack.readAll().constData());
        const QStringList debs = QDir(out.path()).entryList({QStringLiteral("skedo_2.0.0_*.deb")});
        QCOMPARE(debs.size(), 1);
        const QString deb = out.filePath(debs.first());

        const Run contents =
            run(dpkgDeb, {QStringLiteral("--contents"), deb}, QProcessEnvironment::systemEnvironment());
        QCOMPARE(contents.exitCode, 0);
        for (const char* path : {"./usr/bin/skedo", "./usr/bin/ostrel", "./usr/libexec/skedo/skremind",
                                 "./usr/share/applications/org.skedo.skedo.desktop", "./usr/share/doc/skedo/copyright",
                                 "./usr/share/man/man1/skedo.1.gz"})
            QVERIFY2(contents.out.contains(path), path);
        const Run depends = run(dpkgDeb, {QStringLiteral("--field"), deb, QStringLiteral("Depends")},
                                QProcessEnvironment::systemEnvironment());
        QVERIFY2(depends.out.contains("libqt6widgets6") && depends.out.contains("libcurl4"), depends.out.constData());
    }
};

QTEST_GUILESS_MAIN(InstallTest)
#include "test_install.moc"
