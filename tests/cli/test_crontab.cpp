// Crontab lines read as tasks: each mappable form with the rule and first start cron's own times
// give, each other form refused with its reason; and the import itself, which a dry run leaves
// undone.
#include "CommandRun.h"

#include "cli/CrontabLine.h"
#include "store/TaskFileFormat.h"

#include <QFile>
#include <QTemporaryDir>

using namespace commandrun;
using namespace skedo;
using skedo::cli::CrontabLine;

class CrontabTest : public QObject {
    Q_OBJECT

    // Friday 25 December 2026, 18:37:20.
    const QDateTime now_{QDate(2026, 12, 25), QTime(18, 37, 20)};

private Q_SLOTS:
    void mappableLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("args");
        QTest::newRow("every 15 minutes") << "*/15 * * * * /bin/true"
                                          << "Minute 15"
                                          << "2026-12-25 18:45"
                                          << "/bin/true"
                                          << "";
        QTest::newRow("every minute") << "* * * * * /bin/true"
                                      << "Minute 1"
                                      << "2026-12-25 18:38"
                                      << "/bin/true"
                                      << "";
        QTest::newRow("working days") << "30 10 * * 1-5 /bin/echo hi there"
                                      << "Daily mon tue wed thu fri"
                                      << "2026-12-28 10:30"
                                      << "/bin/echo"
                                      << "hi there";
        QTest::newRow("weekday names") << "0 19 * * sat,sun /bin/true"
                                       << "Daily sat sun"
                                       << "2026-12-26 19:00"
                                       << "/bin/true"
                                       << "";
        QTest::newRow("one weekday, Sunday as 7") << "0 8 * * 7 /bin/true"
                                                  << "Weekly sun"
                                                  << "2026-12-27 08:00"
                                                  << "/bin/true"
                                                  << "";
        QTest::newRow("first of the month") << "0 3 1 * * /bin/true"
                                            << "Monthly 1"
                                            << "2027-01-01 03:00"
                                            << "/bin/true"
                                            << "";
        QTest::newRow("every other hour") << "5 */2 * * * /bin/true"
                                          << "Hourly 2"
                                          << "2026-12-25 20:05"
                                          << "/bin/true"
                                          << "";
        QTest::newRow("@daily") << "@daily /bin/true"
                                << "Daily mon tue wed thu fri sat sun"
                                << "2026-12-26 00:00"
                                << "/bin/true"
                                << "";
        QTest::newRow("@hourly") << "@hourly /bin/true"
                                 << "Hourly 1"
                                 << "2026-12-25 19:00"
                                 << "/bin/true"
                                 << "";
        QTest::newRow("@weekly") << "@weekly /bin/true"
                                 << "Weekly sun"
                                 << "2026-12-27 00:00"
                                 << "/bin/true"
                                 << "";
        QTest::newRow("@monthly") << "@monthly /bin/true"
                                  << "Monthly 1"
                                  << "2027-01-01 00:00"
                                  << "/bin/true"
                                  << "";
        QTest::newRow("program found on PATH") << "0 1 * * * true"
                                               << "Daily mon tue wed thu fri sat sun"
                                               << "2026-12-26 01:00"
                                               << "/bin/true"
                                               << "";
        QTest::newRow("a pipe runs in the shell") << "0 1 * * * ls /tmp | wc -l"
                                                  << "Daily mon tue wed thu fri sat sun"
                                                  << "2026-12-26 01:00"
                                                  << "/bin/sh"
                                                  << "-c \"ls /tmp | wc -l\"";
    }
    void mappableLines()
    {
        QFETCH(QString, line);
        QFETCH(QString, rule);
        QFETCH(QString, start);
        QFETCH(QString, program);
        QFETCH(QString, args);
        const CrontabLine read = cli::readCrontabLine(line, now_, QStringLiteral("/bin:/usr/bin"));
        QCOMPARE(read.reason, QString());
        QCOMPARE(read.kind, CrontabLine::Kind::Task);
        QCOMPARE(read.fields.value("rule").toString(), rule);
        QCOMPARE(read.fields.value("start").toString(), start);
        QCOMPARE(read.fields.value("program").toString(), program);
        QCOMPARE(read.fields.value("args").toString(), args);
    }

    void linesNoRuleRunsExactly_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("range of hours") << "0 9-17 * * * /bin/true"
                                        << "several hours of the day";
        QTest::newRow("list of minutes") << "0,30 * * * * /bin/true"
                                         << "several minutes of the hour";
        QTest::newRow("step inside a range") << "0 0 * * 1-5/2 /bin/true"
                                             << "a step inside a range";
        QTest::newRow("minute step not dividing the hour") << "*/7 * * * * /bin/true"
                                                           << "does not divide the hour";
        QTest::newRow("hour step not dividing the day") << "0 */5 * * * /bin/true"
                                                        << "does not divide the day";
        QTest::newRow("minutes within hours") << "*/5 9 * * * /bin/true"
                                              << "within chosen hours";
        QTest::newRow("chosen months") << "0 12 1 6 * /bin/true"
                                       << "chosen months";
        QTest::newRow("day and weekday") << "0 12 1 * 1 /bin/true"
                                         << "which cron runs on either";
        QTest::newRow("a day not in every month") << "0 0 31 * * /bin/true"
                                                  << "without a day 31";
        QTest::newRow("@reboot") << "@reboot /bin/true"
                                 << "start-up";
        QTest::newRow("@yearly") << "@yearly /bin/true"
                                 << "no Skedo rule";
        QTest::newRow("percent sign") << "0 0 * * * /bin/date +%F"
                                      << "standard input";
        QTest::newRow("redirection") << "0 0 * * * /bin/true >/dev/null"
                                     << "redirections";
        QTest::newRow("value out of range") << "61 0 * * * /bin/true"
                                            << "not a value from 0 to 59";
        QTest::newRow("no command") << "0 0 * * *"
                                    << "no command";
        QTest::newRow("program not on PATH") << "0 0 * * * no-such-program-here"
                                             << "not in the crontab's PATH";
    }
    void linesNoRuleRunsExactly()
    {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        const CrontabLine read = cli::readCrontabLine(line, now_, QStringLiteral("/bin:/usr/bin"));
        QCOMPARE(read.kind, CrontabLine::Kind::Refused);
        QVERIFY2(read.reason.contains(reason), qPrintable(read.reason));
    }

    void environmentLines()
    {
        const CrontabLine mail = cli::readCrontabLine(QStringLiteral("MAILTO=\"me@example.org\""), now_, {});
        QCOMPARE(mail.kind, CrontabLine::Kind::Environment);
        QCOMPARE(mail.name, QStringLiteral("MAILTO"));
        QCOMPARE(mail.value, QStringLiteral("me@example.org"));
        QCOMPARE(cli::readCrontabLine(QStringLiteral("  # nothing"), now_, {}).kind, CrontabLine::Kind::Blank);
    }

    void importsTheLinesItCanAndDryRunChangesNothing()
    {
        QTemporaryDir data;
        QTemporaryDir config;
        const QProcessEnvironment env =
            environment(data.path(), config.path(), QStringLiteral("unix:path=") + config.filePath("no-bus"));
        // An e-mail server set up: MAILTO becomes the completion address.
        auto table = std::make_unique<TaskTable>();
        const QStringList header = kTaskFileHeader.split(kFieldSeparator);
        for (int f = 0; f < header.size(); ++f)
            table->at(0, f) = header[f];
        table->at(0, SettingsField::mailServer) = QStringLiteral("smtp.example.org");
        QFile f(data.filePath("sktab.dat"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(composeTaskFile(*table));
        f.close();
        QFile crontab(config.filePath("crontab"));
        QVERIFY(crontab.open(QIODevice::WriteOnly));
        crontab.write("SHELL=/bin/bash\nMAILTO=me@example.org\n*/15 * * * * /bin/true\n0 9-17 * * * /bin/true\n"
                      "@daily /bin/echo nightly\n");
        crontab.close();
        const QByteArray before = [&] {
            QFile file(data.filePath("sktab.dat"));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();

        Run r = command(env, {QStringLiteral("import-crontab"), crontab.fileName(), QStringLiteral("--dry-run")});
        QCOMPARE(r.exitCode, 1); // a line was left out
        QVERIFY2(r.out.contains("line 1: SHELL is not carried over"), r.out.constData());
        QVERIFY2(r.out.contains("line 4: not imported, it runs at several hours of the day"), r.out.constData());
        QVERIFY2(r.out.contains("line 3: would add Minute 15"), r.out.constData());
        QFile after(data.filePath("sktab.dat"));
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), before);
        after.close();

        QProcess p;
        p.setProcessEnvironment(env);
        p.start(skedoProgram(), {QStringLiteral("import-crontab"), QStringLiteral("-")});
        p.write(crontab.open(QIODevice::ReadOnly) ? crontab.readAll() : QByteArray());
        p.closeWriteChannel();
        r = finish(p);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.contains("line 5: added as task 2"), r.out.constData());
        QVERIFY(after.open(QIODevice::ReadOnly));
        const std::optional<TaskFileRows> rows = parseTaskFile(after.readAll());
        QVERIFY(rows);
        QCOMPARE(rows->size(), size_t(3));
        QCOMPARE((*rows)[1][Field::frequency], QStringLiteral("Minute 15"));
        QCOMPARE((*rows)[1][Field::completeAddresses], QStringLiteral("me@example.org"));
        QCOMPARE((*rows)[1][Field::emailOnComplete], QStringLiteral("1"));
        QCOMPARE((*rows)[2][Field::task], QStringLiteral("/bin/echo"));
        QCOMPARE((*rows)[2][Field::arguments], QStringLiteral("nightly"));
    }
};

QTEST_GUILESS_MAIN(CrontabTest)
#include "test_crontab.moc"
