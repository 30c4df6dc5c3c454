// The whole skedo program, headless: start-up, a task run on time, the log, the saved next start,
// and a clean end on SIGTERM or SIGINT.
#include "../notify/SmtpTestServer.h"
#include "TestFolder.h"

#include "core/DateText.h"
#include "store/TaskTable.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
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

    // Starts skedo headless on the data folder under the locale, waits until start-up is over
    // (its log line), ends it with SIGTERM and returns what it wrote to standard error.
    static QByteArray startAndEnd(const QString& dataFolder, const QString& configFolder, const QString& locale)
    {
        const QString logPath = dataFolder + QStringLiteral("/sktab.log");
        const QByteArray started = "Skedo was started by user.";
        const qsizetype before = read(logPath).count(started);
        QProcess skedo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), dataFolder);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configFolder);
        env.insert(QStringLiteral("LC_ALL"), locale);
        skedo.setProcessEnvironment(env);
        skedo.start(skedoProgram(), {});
        if (!skedo.waitForStarted(10000))
            return {};
        for (int waited = 0; waited < 300 && read(logPath).count(started) == before; ++waited)
            QTest::qWait(100);
        ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
        skedo.waitForFinished(20000);
        return skedo.readAllStandardError();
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
        QStringList fields = {QStringLiteral("1"),
                              script,
                              datetext::shortDate(due.date()),
                              datetext::longTime(due.time()),
                              QString(),
                              QStringLiteral("Active"),
                              QStringLiteral("Daily mon tue wed thu fri sat sun"),
                              QStringLiteral("0"),
                              QString(),
                              QStringLiteral("1"),
                              QStringLiteral("hello")};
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

    // SIGTERM while a launch's e-mails are on their way to a server that takes them and never
    // confirms them: the program stops its scheduler, waits one send's time limit (30 s) for all
    // of them together, not one per message, and writes each one's failure line before it ends.
    void mailOnItsWayAtTheEndIsBoundedAndLogged()
    {
        SmtpTestServer stalling({QString(), false, false, true});
        QVERIFY2(stalling.start(), qPrintable(stalling.error()));
        QTemporaryDir data;
        QTemporaryDir config;
        const QDateTime due = QDateTime::currentDateTime().addSecs(3);
        QStringList fields(26);
        fields[Field::number] = QStringLiteral("1");
        fields[Field::task] = QStringLiteral("/bin/true");
        fields[Field::startDate] = datetext::shortDate(due.date());
        fields[Field::startTime] = datetext::longTime(due.time());
        fields[Field::status] = QStringLiteral("Active");
        fields[Field::frequency] = QStringLiteral("Daily mon tue wed thu fri sat sun");
        fields[Field::emailOnLaunch] = QStringLiteral("1");
        fields[Field::launchAddresses] = QStringLiteral("a@example.org b@example.org");
        QStringList row0 = QString::fromUtf8(defaultSettingsLine().chopped(2)).split(QStringLiteral("-!-"));
        row0[SettingsField::mailServer] = stalling.server();
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(row0.join(QStringLiteral("-!-")).toUtf8() + "\r\n" + taskLine(fields));
        dat.close();

        QProcess skedo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        skedo.setProcessEnvironment(env);
        skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        skedo.start(skedoProgram(), {});
        QVERIFY(skedo.waitForStarted(10000));
        const QString logPath = data.filePath(QStringLiteral("sktab.log"));
        QTRY_VERIFY_WITH_TIMEOUT(read(logPath).contains("- Began task 1 "), 90000);
        QVERIFY(!read(logPath).contains("was not sent"));

        QElapsedTimer ending;
        ending.start();
        ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
        QVERIFY(skedo.waitForFinished(120000));
        const qint64 took = ending.elapsed();
        QCOMPARE(skedo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(skedo.exitCode(), 0);
        constexpr qint64 sendLimitMs = 30000;
        // Waiting for the messages one after the other would take a limit each.
        QVERIFY2(took < 2 * sendLimitMs, qPrintable(QString::number(took)));
        const QString log = QString::fromUtf8(read(logPath));
        const qsizetype first = log.indexOf(QStringLiteral("- Your email message to a@example.org was not sent."));
        const qsizetype second = log.indexOf(QStringLiteral("- Your email message to b@example.org was not sent."));
        QVERIFY2(first >= 0 && second > first, qPrintable(log));
        QVERIFY(log.contains(QStringLiteral(" Reason: the program ended before the message could be sent.\r\n")));
    }

    // A damaged task file met by a headless start (which takes the first answer): the original is
    // kept beside it, and the question and the log say where.
    void damagedFileIsKept()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        QByteArray damaged = defaultSettingsLine();
        for (int i = 1; i <= 501; ++i)
            damaged += taskLine({QString::number(i), QStringLiteral("/bin/true"), QStringLiteral("1/1/2099"),
                                 QStringLiteral("09:00 AM")});
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(damaged);
        dat.close();

        const QByteArray errors = startAndEnd(data.path(), config.path(), QStringLiteral("en_US.UTF-8"));
        const QStringList kept = QDir(data.path()).entryList({QStringLiteral("sktab.dat.invalid-*")}, QDir::Files);
        QCOMPARE(kept.size(), 1);
        const QString keptPath = data.filePath(kept[0]);
        QCOMPARE(read(keptPath), damaged);
        QVERIFY2(errors.contains(("The file has been kept as " + keptPath + ".").toUtf8()), errors.constData());
        QVERIFY(read(data.filePath(QStringLiteral("sktab.log")))
                    .contains(("- sktab.dat was kept as " + keptPath).toUtf8()));
        QCOMPARE(read(data.filePath(QStringLiteral("sktab.dat"))), defaultSettingsLine());
    }

    // A user service and a desktop session with different locales run the same files: a date
    // saved by one is the same day for the other.
    void localeSwitchKeepsTheDay()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(defaultSettingsLine() +
                  taskLine({"1", "/bin/true", "01/02/2099", "14:30", "",  "Active", "Daily mon tue wed thu fri sat sun",
                            "0", "",          "0",          "",      "0", "",       "",
                            "",  "",          "",           "",      "",  "",       "0",
                            "",  "0",         "",           "",      "n"}));
        dat.close();
        startAndEnd(data.path(), config.path(), QStringLiteral("en_GB.UTF-8"));
        QVERIFY(read(dat.fileName()).contains("-!-01/02/2099-!-14:30-!-"));
        startAndEnd(data.path(), config.path(), QStringLiteral("en_US.UTF-8"));
        const QByteArray saved = read(dat.fileName());
        QVERIFY2(saved.contains("-!-2/1/2099-!-02:30 PM-!-"), saved.constData());
        startAndEnd(data.path(), config.path(), QStringLiteral("en_GB.UTF-8"));
        QVERIFY(read(dat.fileName()).contains("-!-01/02/2099-!-14:30-!-"));
    }
};

QTEST_GUILESS_MAIN(ProgramTest)
#include "test_program.moc"
