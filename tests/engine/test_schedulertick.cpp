// The scheduler tick's rules: due test, skips, the weekday and holiday rules, command lines and file waits.
#include "EngineFixture.h"
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Holidays.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/Scheduler.h"
#include "engine/SchedulerTick.h"
#include "notify/ActivityLog.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QTest>

using namespace skedo;
using namespace skedo::test;

class SchedulerTickTest : public QObject {
    Q_OBJECT

    // A Thursday.
    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0))};

    // Ends whatever the tick started, so that no child outlives its case.
    void finishChildren()
    {
        for (int row = 1; row <= kMaxTasks; ++row) {
            const pid_t pid = taskTable().state(row).processId;
            if (pid > 0) {
                KillProcess(pid, 0);
                waitChildEnd(pid);
            }
        }
        monitorTick();
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setLaunchRetryWaitMs(20);
        setKillGraceMs(500);
    }

    void init()
    {
        clock.set(QDateTime(today, QTime(10, 0)));
        setClock(&clock);
        resetWaitingReminderCounter();
    }

    void dueFromItsMinuteOn()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        clock.set(QDateTime(today, QTime(9, 59, 59)));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QCOMPARE(taskTable().state(1).processId, 0);
        QCOMPARE(nextDueInstant(), QDateTime(today, QTime(10, 0)).toMSecsSinceEpoch());

        clock.set(QDateTime(today, QTime(10, 0)));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QVERIFY(taskTable().state(1).processId > 0);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QCOMPARE(taskTable().at(1, Field::startTime), QStringLiteral("10:00 AM"));
        QVERIFY(logText(folder).contains(QStringLiteral(" - Began task 1 /bin/true.\r\n")));
        QVERIFY(paneText().contains(QStringLiteral("- Began task 1 /bin/true.")));
        finishChildren();
    }

    void dueYesterdayMovesTwoSteps()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today.addDays(-1), QTime(10, 0)));
        clock.set(QDateTime(today, QTime(12, 0)));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        // One step by the launcher (to today 10:00), one by the tick's second move (to tomorrow).
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QVERIFY(!taskTable().state(1).startedAt.isEmpty());
        finishChildren();
    }

    void skippedRowsMoveOn_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("runNow");
        QTest::newRow("inactive") << statustext::inactive << true;
        QTest::newRow("inactive lower case") << QStringLiteral("inactive") << false;
        QTest::newRow("running") << statustext::running << false;
        QTest::newRow("starting") << statustext::starting << false;
    }
    void skippedRowsMoveOn()
    {
        QFETCH(QString, status);
        QFETCH(bool, runNow);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 0)));
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today.addDays(1), QTime(9, 0)));
        taskTable().at(1, Field::status) = status;
        taskTable().state(1).runNowRequested = runNow;
        taskTable().state(1).waitLogged = true;
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), status);
        QCOMPARE(taskTable().state(1).processId, 0);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        if (status.compare(QLatin1String("inactive"), Qt::CaseInsensitive) == 0) {
            QVERIFY(!taskTable().state(1).runNowRequested);
            QVERIFY(!taskTable().state(1).waitLogged);
        }
        QVERIFY(!logText(folder).contains(QStringLiteral("Began task")));
    }

    void weekdayRuleEndsTheTick()
    {
        TestFolder folder;
        const QDate saturday(2026, 12, 26);
        clock.set(QDateTime(saturday, QTime(12, 0)));
        putTask(1, QStringLiteral("/bin/true"), QDateTime(saturday, QTime(9, 0)),
                QStringLiteral("Daily mon tue wed thu fri"));
        putTask(2, QStringLiteral("/bin/true"), QDateTime(saturday, QTime(9, 0)));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(QDate(2026, 12, 28)));
        // The rest of the table waits for the next tick.
        QCOMPARE(taskTable().at(2, Field::status), statustext::active);
        QCOMPARE(taskTable().state(2).processId, 0);
        schedulerTick();
        QCOMPARE(taskTable().at(2, Field::status), statustext::running);
        finishChildren();
    }

    void holidayRuleEndsTheTick()
    {
        TestFolder folder;
        folder.write(QStringLiteral("holiday.inf"),
                     today.toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + "-!-Christmas Eve\r\n");
        loadHolidays();
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 0)));
        taskTable().at(1, Field::skipHolidays) = QStringLiteral("1");
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 0)));
        schedulerTick();
        QCOMPARE(taskTable().state(1).processId, 0);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QCOMPARE(taskTable().state(2).processId, 0);
        folder.write(QStringLiteral("holiday.inf"), QByteArray());
        loadHolidays();
    }

    void commandLine_data()
    {
        QTest::addColumn<QString>("argsCheck");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("expected");
        QTest::newRow("angle segment dropped") << "1"
                                               << "-a <x>b -c"
                                               << "/bin/prog -a b -c";
        QTest::newRow("no closing bracket") << "1"
                                            << "a<b"
                                            << "/bin/prog aa<b";
        QTest::newRow("arguments off") << "0"
                                       << "-a"
                                       << "/bin/prog";
        QTest::newRow("arguments empty") << "1"
                                         << ""
                                         << "/bin/prog";
        QTest::newRow("blanks around") << "1"
                                       << "  x  "
                                       << "/bin/prog x";
        QTest::newRow("flag read as a number") << " 1.0"
                                               << "y"
                                               << "/bin/prog y";
    }
    void commandLine()
    {
        QFETCH(QString, argsCheck);
        QFETCH(QString, arguments);
        QFETCH(QString, expected);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/prog"), QDateTime(today, QTime(9, 0)));
        taskTable().at(1, Field::argsCheck) = argsCheck;
        taskTable().at(1, Field::arguments) = arguments;
        QCOMPARE(commandLineOf(1), expected);
    }

    void argumentsReachTheProgram()
    {
        TestFolder folder;
        const QString script = writeScript(folder.file(QStringLiteral("args.sh")),
                                           "printf '%s|' \"$@\" > \"" + folder.file("args.txt").toUtf8() + "\"");
        putTask(1, script, QDateTime(today, QTime(9, 0)));
        putArguments(1, QStringLiteral("one <dropped>two \"three four\""));
        schedulerTick();
        const pid_t pid = taskTable().state(1).processId;
        QVERIFY(pid > 0);
        QVERIFY(waitChildEnd(pid));
        QCOMPARE(folder.read(QStringLiteral("args.txt")), QByteArray("one|two|three four|"));
        finishChildren();
    }

    void waitsForFiles()
    {
        TestFolder folder;
        const QString a = folder.file(QStringLiteral("a.txt"));
        const QString pattern = folder.file(QStringLiteral("b*.dat"));
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::fileCheck) = QStringLiteral("1");
        taskTable().at(1, Field::requiredFiles) = a + QLatin1Char(' ') + pattern;

        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::waiting);
        QVERIFY(taskTable().state(1).waitLogged);
        QCOMPARE(taskTable().state(1).startedAt, datetext::defaultText(clock.now()));
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        const QString line = QStringLiteral("- Waiting to receive \"") + a + QLatin1Char(' ') + pattern +
                             QStringLiteral("\" for task number 1 (/bin/true).");
        QCOMPARE(logText(folder).count(line), 1);
        QVERIFY(paneText().contains(line));

        // Still waiting: no second line, the next run does not move again.
        clock.advanceSeconds(1);
        schedulerTick();
        QCOMPARE(logText(folder).count(line), 1);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));

        // The 20th minute repeats the line.
        for (int minute = 1; minute < 20; ++minute)
            waitingReminderTick();
        QCOMPARE(logText(folder).count(line), 1);
        waitingReminderTick();
        QCOMPARE(logText(folder).count(line), 2);

        folder.write(QStringLiteral("a.txt"), "x");
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::waiting); // b*.dat still missing
        QDir().mkpath(folder.file(QStringLiteral("b-folder.dat")));      // a folder is no file
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::waiting);
        folder.write(QStringLiteral("b17.dat"), "x");
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QVERIFY(!taskTable().state(1).waitLogged);
        // A task that waited keeps the start that the wait's first tick gave it.
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QVERIFY(folder.exists(QStringLiteral("sktab.dat"))); // saved after the launch
        waitingReminderTick();
        finishChildren();
    }

    void filesAlreadyPresentStillWaitOneTick()
    {
        TestFolder folder;
        folder.write(QStringLiteral("here.txt"), "x");
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::fileCheck) = QStringLiteral("1");
        taskTable().at(1, Field::requiredFiles) = folder.file(QStringLiteral("here.txt"));
        schedulerTick();
        // Set "Waiting" before the count: the launcher neither marks it "Starting" nor moves it;
        // the next tick finds it due and "Running" and moves it then.
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QVERIFY(!logText(folder).contains(QStringLiteral("Waiting to receive")));
        finishChildren();
    }

    void requiredFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("plain") << "data.csv" << true;
        QTest::newRow("missing") << "nothing.csv" << false;
        QTest::newRow("star") << "*.csv" << true;
        QTest::newRow("question mark") << "dat?.csv" << true;
        QTest::newRow("no match") << "*.xls" << false;
        QTest::newRow("bracket is literal") << "r[1].txt" << true;
        QTest::newRow("bracket pattern not a class") << "r[12].txt" << false;
        QTest::newRow("folder") << "sub" << false;
        QTest::newRow("empty name: any file here") << "" << true;
    }
    void requiredFileNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        TestFolder folder;
        folder.write(QStringLiteral("data.csv"), "x");
        folder.write(QStringLiteral("r[1].txt"), "x");
        folder.write(QStringLiteral("r1.txt"), "x");
        QDir().mkpath(folder.file(QStringLiteral("sub")));
        const QString before = QDir::currentPath();
        QDir::setCurrent(folder.path());
        QCOMPARE(requiredFileExists(name), exists);
        QDir::setCurrent(before);
        QCOMPARE(skedo::requiredFileNames(QStringLiteral(" a<x>b  c ")), (QStringList{"ab", "", "c"}));
    }

    void rowsAfterAnEmptyNumberAreNotExamined()
    {
        TestFolder folder;
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 0)));
        schedulerTick();
        QCOMPARE(taskTable().at(2, Field::status), statustext::active);
        QCOMPARE(taskTable().at(2, Field::startDate), datetext::shortDate(today));
    }

    // A weekday rule that names no day can never run: the row is made inactive at once, and the
    // rows behind it are handled in the same tick.
    // A tick of the scheduler's timer that launches many tasks writes the task file once, at its
    // end: the backup then holds the file as it was before the tick, and the file every new start.
    void aTickOfManyLaunchesSavesOnce()
    {
        TestFolder folder;
        constexpr int kTasks = 5;
        for (int row = 1; row <= kTasks; ++row)
            putTask(row, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        processFlags().formReady = true;
        QVERIFY(saveTaskFile());
        const QByteArray before = folder.read(QStringLiteral("sktab.dat"));
        {
            Scheduler scheduler;
            scheduler.enableTimers();
            QTRY_VERIFY_WITH_TIMEOUT(taskTable().state(kTasks).processId > 0, 30000);
            scheduler.disableTimers();
        }
        processFlags().formReady = false;
        QCOMPARE(folder.read(QStringLiteral("sktab.bak")), before);
        const QByteArray saved = folder.read(QStringLiteral("sktab.dat"));
        QCOMPARE(saved, composeTaskFile(taskTable()));
        QCOMPARE(saved.count("-!-12/25/2026-!-10:00 AM-!-"), kTasks);
        finishChildren();
    }

    void ruleWithoutADayHoldsNoRowUp()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 0)), QStringLiteral("Weekly"));
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 0)));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::inactive);
        QCOMPARE(taskTable().state(1).processId, 0);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today));
        QCOMPARE(taskTable().at(2, Field::status), statustext::running);
        QVERIFY(logText(folder).contains(QStringLiteral(
            " - Task 1 /bin/true was made inactive: its frequency \"Weekly\" gives no next start.\r\n")));
        QVERIFY(!logText(folder).contains(QStringLiteral("Began task 1 ")));
        finishChildren();
    }

    // A rule whose step would not move the start runs once, then is made inactive; it neither
    // relaunches nor holds up the row behind it.
    void ruleThatCannotMoveRunsOnce_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDate>("startDate");
        QTest::newRow("minute 0") << "Minute 0" << today;
        QTest::newRow("hourly x") << "Hourly x" << today;
        QTest::newRow("unknown rule") << "Yearly" << today;
        QTest::newRow("minute 0, due since yesterday") << "Minute 0" << today.addDays(-1);
    }

    void ruleThatCannotMoveRunsOnce()
    {
        QFETCH(QString, frequency);
        QFETCH(QDate, startDate);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(startDate, QTime(9, 0)), frequency);
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today, QTime(9, 30)), QStringLiteral("Minute 1"));
        schedulerTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QCOMPARE(taskTable().at(2, Field::status), statustext::running);
        const QString began = taskTable().state(1).startedAt;
        for (int tick = 0; tick < 5; ++tick) {
            clock.set(clock.now().addSecs(1));
            schedulerTick(); // still running: the stamp of the launch stays, so a limit can pass
        }
        QCOMPARE(taskTable().state(1).startedAt, began);
        finishChildren();
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        for (int tick = 0; tick < 10; ++tick) {
            clock.set(clock.now().addSecs(2));
            schedulerTick();
            if (const pid_t pid = taskTable().state(2).processId; pid > 0) {
                waitChildEnd(pid);
                monitorTick();
            }
        }
        QCOMPARE(taskTable().at(1, Field::status), statustext::inactive);
        QCOMPARE(taskTable().at(1, Field::frequency), frequency);
        const QString log = logText(folder);
        QCOMPARE(log.count(QStringLiteral("Began task 1 ")), 1);
        QCOMPARE(log.count(QStringLiteral("- Task 1 /bin/true was made inactive: its frequency \"") + frequency +
                           QStringLiteral("\" gives no next start.")),
                 1);
        QVERIFY(log.count(QStringLiteral("Began task 2 ")) >= 1);
        finishChildren();
    }

    // A run the user asked for outside the schedule leaves the next start where it was; only an
    // occurrence whose start has come is used up. The row is kept after the run, a "Once" one too.
    void runNowLeavesTheScheduleAlone_data()
    {
        QTest::addColumn<QString>("frequency");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("launched");
        QTest::addColumn<QDateTime>("nextStart");
        const QDateTime monday(today.addDays(4), QTime(9, 0));
        const QDateTime later(today, QTime(11, 0));
        const QDateTime due(today, QTime(10, 0));
        const QString weekdays = QStringLiteral("Daily mon tue wed thu fri");
        QTest::newRow("weekday task on a Thursday") << weekdays << monday << "Active" << true << monday;
        QTest::newRow("minute task before its start") << "Minute 15" << later << "Active" << true << later;
        QTest::newRow("once reminder before its time") << "Once 1" << later << "Active" << true << later;
        QTest::newRow("asked when its start has come")
            << weekdays << due << "Active" << true << QDateTime(today.addDays(1), QTime(10, 0));
        QTest::newRow("another instance of a running task") << weekdays << monday << "Running" << false << monday;
    }
    void runNowLeavesTheScheduleAlone()
    {
        QFETCH(QString, frequency);
        QFETCH(QDateTime, start);
        QFETCH(QString, status);
        QFETCH(bool, launched);
        QFETCH(QDateTime, nextStart);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), start, frequency);
        taskTable().at(1, Field::status) = status;
        taskTable().state(1).runNowRequested = true;
        for (int tick = 0; tick < 3; ++tick)
            schedulerTick();
        QCOMPARE(taskTable().state(1).processId > 0, launched);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(nextStart.date()));
        QCOMPARE(taskTable().at(1, Field::startTime), datetext::hhmmAmPm(nextStart.time()));
        if (launched) {
            QCOMPARE(taskTable().at(1, Field::status), statustext::running);
            QVERIFY(!taskTable().state(1).runNowRequested);
            finishChildren();
            QCOMPARE(taskTable().at(1, Field::status), statustext::active);
            QCOMPARE(taskTable().taskCount, 1);
            QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(nextStart.date()));
        }
        taskTable().state(1) = TaskRuntime{};
    }
};

QTEST_GUILESS_MAIN(SchedulerTickTest)
#include "test_schedulertick.moc"
