// The whole skedo program, headless: start-up, a task run on time, the log, the saved next start,
// and a clean end on SIGTERM or SIGINT.
#include "TestFolder.h"

#include "core/DateText.h"

#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace skedo;
using namespace skedo::test;

class ProgramTest : public QObject {
    Q_OBJECT

    static QString skedoProgram() { return qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo"); }

    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder");
    }

    void runsADueTaskAndEndsCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("withPlatform");
        QTest::newRow("SIGTERM, offscreen") << int(SIGTERM) << true;
        QTest::newRow("SIGINT, no display and no platform") << int(SIGINT) << false;
    }
    void runsADueTaskAndEndsCleanly()
    {
        QFETCH(int, signal);
        QFETCH(bool, withPlatform);
        QTemporaryDir data;
        QTemporaryDir config;
        const QString marker = data.filePath(QStringLiteral("ran.txt"));
        const QString script = data.filePath(QStringLiteral("job.sh"));
        {
            QFile f(script);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho \"$1\" >> \"" + QFile::encodeName(marker) + "\"\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Due a few seconds after the program starts; the saved start is in whole minutes, so
        // the seconds only keep start-up from seeing it as overdue.
        const QDateTime due = QDateTime::currentDateTime().addSecs(3);
        QStringList fields = {QStringLiteral("1"), script, datetext::shortDate(due.date()),
                              datetext::longTime(due.time()), QString(), QStringLiteral("Active"),
                              QStringLiteral("Daily mon tue wed thu fri sat sun"), QStringLiteral("0"), QString(),
                              QStringLiteral("1"), QStringLiteral("hello")};
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(defaultSettingsLine() + taskLine(fields));
        dat.close();

        QProcess skedo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        if (!withPlatform) {
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
            env.remove(QStringLiteral("DISPLAY"));
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        }
        skedo.setProcessEnvironment(env);
        skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skedo.start(skedoProgram(), {});
        QVERIFY(skedo.waitForStarted(10000));

        const QString logPath = data.filePath(QStringLiteral("sktab.log"));
        QTRY_VERIFY_WITH_TIMEOUT(read(marker) == "hello\n", 90000);
        QTRY_VERIFY_WITH_TIMEOUT(read(logPath).contains("- Completed task 1 "), 30000);
        const QString log = QString::fromUtf8(read(logPath));
        QVERIFY(log.contains(QStringLiteral(" - Skedo was started by user.\r\n")));
        QVERIFY(log.contains(QStringLiteral(" - Began task 1 ") + script + QStringLiteral(".\r\n")));
        QVERIFY(log.indexOf(QStringLiteral("Began task")) < log.indexOf(QStringLiteral("Completed task")));
        // The next start moved a day on and was saved.
        const QByteArray saved = read(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY2(saved.contains("-!-" + datetext::shortDate(due.date().addDays(1)).toUtf8() + "-!-" +
                                datetext::hhmmAmPm(due.time()).toUtf8() + "-!-"),
                 saved.constData());

        ::kill(static_cast<pid_t>(skedo.processId()), signal);
        QVERIFY(skedo.waitForFinished(20000));
        QCOMPARE(skedo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(skedo.exitCode(), 0);
        const QByteArray after = read(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(after.startsWith("Number-!-Task-!-"));
        QVERIFY(after.contains(QFile::encodeName(script) + "-!-"));
        QVERIFY(after.endsWith("\r\n"));
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "test_program.moc"
