// The monitor with real processes: completion and failure lines, stop-after limits in minute
// boundaries, group termination, "Once" deletion, and the Run Task and Stop commands.
#include "EngineFixture.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/RemoteSeam.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/Email.h"
#include "store/TaskTable.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace skedo;
using namespace skedo::test;

class MonitorTest : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};
    QList<QStringList> mails;

    // Monitor ticks until the row leaves progress.
    bool completes(int row, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            monitorTick();
            if (taskTable().at(row, Field::status) == statustext::active ||
                taskTable().at(row, Field::number).isEmpty())
                return true;
            QTest::qWait(20);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setLaunchRetryWaitMs(20);
        setKillGraceMs(700);
        setEmailTransport([this](const QString& r, const QString& s, const QString& b, const QString&) {
            mails.append({r, s, b});
        });
    }

    void init()
    {
        clock.set(QDateTime(today, QTime(10, 0, 30)));
        setClock(&clock);
        mails.clear();
    }

    void completion_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("extraLine");
        QTest::newRow("exit 0") << "exit 0"
                                << "";
        QTest::newRow("exit 3") << "exit 3"
                                << " ended with exit code 3.";
        QTest::newRow("killed by a signal") << "kill -SEGV $$"
                                            << " ended by signal SIGSEGV.";
    }
    void completion()
    {
        QFETCH(QString, script);
        QFETCH(QString, extraLine);
        TestFolder folder;
        const QString program = writeScript(folder.file(QStringLiteral("job.sh")), script.toUtf8());
        putTask(1, program, QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::emailOnComplete) = QStringLiteral("1");
        taskTable().at(1, Field::completeMessage) = QStringLiteral(" done ");
        taskTable().at(1, Field::completeAddresses) = QStringLiteral("a@example.org b@example.org");
        const pid_t pid = launchRow(1);
        QVERIFY(pid > 0);
        QVERIFY(completes(1));
        QCOMPARE(taskTable().state(1).processId, 0);
        QVERIFY(taskTable().state(1).startedAt.isEmpty());
        const QString completed = QStringLiteral("- Completed task 1 ") + program + QLatin1Char('.');
        const QString text = logText(folder);
        QCOMPARE(text.count(completed), 1);
        if (extraLine.isEmpty()) {
            QVERIFY(!text.contains(QStringLiteral(" ended ")));
        } else {
            const QString failure = QStringLiteral("- Task 1 ") + program + extraLine;
            QVERIFY(text.indexOf(failure) > text.indexOf(completed));
            QVERIFY(paneText().indexOf(failure) < paneText().indexOf(completed)); // newest first
        }
        QCOMPARE(mails.size(), 2);
        QCOMPARE(mails[0], (QStringList{"a@example.org", "** Auto Email from Skedo! **", "done"}));
        flushRunHistory(); // the file thread has finished with the run
        QCOMPARE(zombieChildren(), 0);
    }

    void stopAfterCountsMinuteBoundaries_data()
    {
        QTest::addColumn<QString>("stopAfter");
        QTest::addColumn<int>("minutesBefore"); // boundaries crossed when it must still run
        QTest::newRow("minutes") << "Minutes 5" << 4;
        QTest::newRow("hours") << "Hours 1" << 59;
    }
    void stopAfterCountsMinuteBoundaries()
    {
        QFETCH(QString, stopAfter);
        QFETCH(int, minutesBefore);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/sleep 300"), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::stopAfter) = stopAfter;
        taskTable().at(1, Field::emailOnComplete) = QStringLiteral("1");
        taskTable().at(1, Field::completeAddresses) = QStringLiteral("ops@example.org");
        const pid_t pid = launchRow(1); // started at 10:00:30
        QVERIFY(pid > 0);
        clock.set(QDateTime(today, QTime(10, minutesBefore, 59)));
        monitorTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        // The next minute boundary, not 30 seconds after it.
        clock.set(QDateTime(today, QTime(10, 0)).addSecs(60LL * (minutesBefore + 1)));
        monitorTick();
        // The stop finishes on a later tick, once the group has gone.
        QVERIFY(waitChildEnd(pid));
        monitorTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        const QString text = logText(folder);
        const qsizetype terminated = text.indexOf(QStringLiteral("- Terminated task 1 /bin/sleep 300.\r\n"));
        QVERIFY(terminated > 0);
        QVERIFY(text.indexOf(QStringLiteral("- Completed task 1 /bin/sleep 300.")) > terminated);
        QVERIFY(!paneText().contains(QStringLiteral("Terminated"))); // the limit's line goes to the log only
        QVERIFY(!text.contains(QStringLiteral("ended by signal")));  // the scheduler's own stop is no failure
        QCOMPARE(mails.size(), 1);
        QVERIFY(!groupAlive(pid));
    }

    void minuteBoundaries_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<qint64>("minutes");
        const QDate d(2026, 3, 8);
        QTest::newRow("same minute") << QDateTime(d, QTime(10, 0, 1)) << QDateTime(d, QTime(10, 0, 59)) << 0LL;
        QTest::newRow("one boundary") << QDateTime(d, QTime(10, 0, 59)) << QDateTime(d, QTime(10, 1, 0)) << 1LL;
        QTest::newRow("over midnight") << QDateTime(d, QTime(23, 59, 30)) << QDateTime(d.addDays(1), QTime(0, 1))
                                       << 2LL;
    }
    void minuteBoundaries()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(qint64, minutes);
        QCOMPARE(skedo::minuteBoundaries(from, to), minutes);
        QVERIFY(!stopAfterReached(QString(), 100000));
        QVERIFY(stopAfterReached(QStringLiteral("HOURS 2"), 120));
        QVERIFY(!stopAfterReached(QStringLiteral("Hours 2"), 119));
    }

    void groupIsStoppedAsAWhole()
    {
        TestFolder folder;
        // A task whose children outlive a plain kill of the parent, and that ignores SIGTERM.
        const QString program =
            writeScript(folder.file(QStringLiteral("forks.sh")), "trap '' TERM\n/bin/sleep 300 &\n/bin/sleep 300 &\n"
                                                                 "echo started > \"" +
                                                                     folder.file("started").toUtf8() + "\"\nwait");
        putTask(1, program, QDateTime(today, QTime(10, 0)));
        const pid_t pid = launchRow(1);
        QVERIFY(pid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(folder.exists(QStringLiteral("started")), 10000);
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::Yes};
        QElapsedTimer elapsed;
        elapsed.start();
        skedo::stopTaskByUser(1);
        // The command does not wait out the grace: the group, deaf to SIGTERM, is still there.
        QVERIFY(groupAlive(pid));
        QCOMPARE(ChildProcesses::instance().pendingStops(), 1);
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(prompt.last().icon, PromptIcon::Exclamation);
        QCOMPARE(prompt.last().buttons, PromptButtons::YesNo);
        QCOMPARE(prompt.last().caption, QStringLiteral("Skedo"));
        QCOMPARE(prompt.last().text,
                 QStringLiteral("Task number 1 (") + program +
                     QStringLiteral(") is currently running! Do you wish to run stop this process?"));
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QVERIFY(waitChildEnd(pid));
        QVERIFY(!groupAlive(pid));
        QVERIFY(elapsed.elapsed() >= 600); // the grace passed before SIGKILL
        QVERIFY(
            logText(folder).contains(QStringLiteral("- User terminated task 1 ") + program + QStringLiteral(".\r\n")));
        monitorTick();
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QVERIFY(logText(folder).contains(QStringLiteral("- Completed task 1 ") + program + QLatin1Char('.')));
        QVERIFY(!logText(folder).contains(QStringLiteral("ended by signal")));
        flushRunHistory(); // the file thread has finished with the run
        QCOMPARE(zombieChildren(), 0);
    }

    // Limits that pass in one tick for tasks of every shape a stop meets: the tick sends the stops
    // and returns; later ticks finish them, SIGKILL included, and nothing of the groups is left.
    void severalStopsInOneTick()
    {
        TestFolder folder;
        const QList<QByteArray> shapes = {
            "setsid /bin/sleep 600 & echo $! > escaped1",
            "/bin/sleep 600 & /bin/sleep 600",
            "trap '' TERM; /bin/sleep 600 & /bin/sleep 600",
            "nohup /bin/sleep 600 >/dev/null 2>&1 & /bin/sleep 600",
            "(setsid /bin/sleep 600 & echo $! > escaped5); /bin/sleep 600",
        };
        // The sleeps that leave their group on purpose are out of reach of a group stop; they must
        // not outlive the case (they would hold the test's output open), pass or fail.
        struct KillEscaped {
            const TestFolder& folder;
            ~KillEscaped()
            {
                for (const char* name : {"escaped1", "escaped5"})
                    if (const pid_t pid = folder.read(QString::fromLatin1(name)).trimmed().toInt(); pid > 0)
                        ::kill(pid, SIGKILL);
            }
        } killEscaped{folder};
        QList<pid_t> groups;
        for (int row = 1; row <= shapes.size(); ++row) {
            const QString script = writeScript(folder.file(QStringLiteral("shape%1.sh").arg(row)),
                                               "echo up > up" + QByteArray::number(row) + "\n" + shapes[row - 1]);
            putTask(row, script, QDateTime(today, QTime(10, 0)));
            taskTable().at(row, Field::stopAfter) = QStringLiteral("Minutes 1");
            groups.append(launchRow(row));
            QVERIFY(groups.last() > 0);
        }
        for (int row = 1; row <= shapes.size(); ++row)
            QTRY_VERIFY_WITH_TIMEOUT(folder.exists(QStringLiteral("up%1").arg(row)), 10000);
        QTest::qWait(100); // the background sleeps are started too

        clock.set(QDateTime(today, QTime(10, 2)));
        monitorTick();
        // The tick sent the stops and returned: the group that ignores SIGTERM waits for its SIGKILL.
        QVERIFY2(groupAlive(groups[2]), "the tick waited for a stop to finish");
        for (int row = 1; row <= shapes.size(); ++row)
            QVERIFY2(completes(row), qPrintable(QStringLiteral("row %1 never completed").arg(row)));
        for (const pid_t group : groups)
            QVERIFY(!groupAlive(group));
        QCOMPARE(ChildProcesses::instance().pendingStops(), 0);
        // One stop per task, however many ticks it took to finish.
        for (int row = 1; row <= shapes.size(); ++row)
            QVERIFY(logText(folder).count(QStringLiteral("- Terminated task %1 ").arg(row)) <= 1);
        QCOMPARE(logText(folder).count(QStringLiteral("- Completed task ")), shapes.size());
        flushRunHistory(); // the file thread has finished with the run
        QCOMPARE(zombieChildren(), 0);
    }

    // "Running" belongs to a row with a process. Should the monitor see the end while the launch is
    // still under way (a hook that the launch reaches lets it run), the row stays as the monitor
    // left it; and a local row found "Running" without a process goes back to "Active".
    void runningOnlyWithAProcess()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        pid_t pid = 0;
        QObject::connect(&hooks(), &WindowHooks::reloadEditor, [&pid](int, const QString&, const QString&) {
            pid = taskTable().state(1).processId;
            QVERIFY(waitChildEnd(pid));
            monitorTick();
        });
        launchRow(1);
        QObject::disconnect(&hooks(), &WindowHooks::reloadEditor, nullptr, nullptr);
        QVERIFY(pid > 0);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QCOMPARE(taskTable().state(1).processId, 0);
        QCOMPARE(logText(folder).count(QStringLiteral("- Completed task 1 /bin/true.")), 1);

        putTask(2, QStringLiteral("/opt/job"), QDateTime(today, QTime(10, 0)));
        putTask(3, QStringLiteral("/opt/job"), QDateTime(today, QTime(10, 0)));
        putTask(4, QStringLiteral("/opt/job"), QDateTime(today, QTime(10, 0)));
        taskTable().at(2, Field::status) = statustext::running; // local, no process
        taskTable().at(2, Field::stopAfter) = QStringLiteral("Minutes 1");
        taskTable().state(2).startedAt = datetext::defaultText(QDateTime(today, QTime(9, 0)));
        taskTable().at(3, Field::status) = statustext::running; // remote: its run is on the machine
        taskTable().at(3, Field::runTaskOn) = QStringLiteral("far");
        taskTable().at(4, Field::status) = statustext::waiting; // waiting for files: no process yet
        monitorTick();
        QCOMPARE(taskTable().at(2, Field::status), statustext::active);
        QVERIFY(taskTable().state(2).startedAt.isEmpty());
        QCOMPARE(taskTable().at(3, Field::status), statustext::running);
        QCOMPARE(taskTable().at(4, Field::status), statustext::waiting);
        QVERIFY(!logText(folder).contains(QStringLiteral("Terminated task 2")));
    }

    void onceTaskIsDeletedAfterCompletion()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)), QStringLiteral("Once"));
        putTask(2, QStringLiteral("/bin/sleep 300"), QDateTime(today.addDays(1), QTime(10, 0)));
        putTask(3, QStringLiteral("/bin/echo third"), QDateTime(today.addDays(1), QTime(10, 0)));
        const pid_t pid = launchRow(1);
        QVERIFY(waitChildEnd(pid));
        ScriptedPrompt prompt;
        monitorTick();
        QCOMPARE(prompt.shown.size(), 0); // no question for a "Once" task
        QCOMPARE(taskTable().taskCount, 2);
        QCOMPARE(taskTable().at(1, Field::task), QStringLiteral("/bin/sleep 300"));
        QCOMPARE(taskTable().at(2, Field::number), QStringLiteral("2"));
        QVERIFY(logText(folder).contains(QStringLiteral("- Completed task 1 /bin/true.")));
        QVERIFY(folder.read(QStringLiteral("sktab.dat")).contains("/bin/echo third"));
        QVERIFY(!folder.read(QStringLiteral("sktab.dat")).contains("/bin/true"));
    }

    void waitingTaskPastItsLimit()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(8, 0)));
        taskTable().at(1, Field::status) = statustext::waiting;
        taskTable().at(1, Field::stopAfter) = QStringLiteral("Hours 2");
        taskTable().state(1).waitLogged = true;
        taskTable().state(1).startedAt = datetext::defaultText(QDateTime(today, QTime(8, 0, 10)));
        monitorTick();
        QCOMPARE(logText(folder).count(QStringLiteral("- Terminated task 1 /bin/true.")), 1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QVERIFY(!taskTable().state(1).waitLogged);
        QVERIFY(taskTable().state(1).startedAt.isEmpty());
        monitorTick();
        QCOMPARE(logText(folder).count(QStringLiteral("Terminated")), 1);
    }

    void remoteTaskPastItsLimit()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/opt/job"), QDateTime(today, QTime(8, 0)));
        taskTable().at(1, Field::runTaskOn) = QStringLiteral("far");
        taskTable().at(1, Field::status) = statustext::running;
        taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 10");
        taskTable().state(1).startedAt = datetext::defaultText(QDateTime(today, QTime(9, 0)));
        QStringList stopped;
        QObject listening;
        connect(&remoteSeam(), &RemoteSeam::stopRemoteTask, &listening,
                [&](int row, const QString& machine) { stopped << QString::number(row) + QLatin1Char('@') + machine; });
        monitorTick();
        disconnect(&remoteSeam(), nullptr, &listening, nullptr);
        QCOMPARE(stopped, QStringList{QStringLiteral("1@far")});
        QVERIFY(paneText().contains(QStringLiteral("- Terminated task 1 /opt/job on far.")));
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
    }

    void requestRunNow_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("requested");
        const QString inactive =
            "In order for you to execute task number 1 (/bin/true) you must first activate the task. "
            "To activate the task, right mouse click the task you wish to execute and then from "
            "the menu, select 'Enable Task'.";
        const QString execute = "Execute task number 1 (/bin/true) now?";
        const QString again = "Task number 1 (/bin/true) is already running! Do you wish to run another instance of "
                              "the same task?";
        QTest::newRow("inactive") << "Inactive" << int(PromptAnswer::Ok) << int(PromptIcon::Information) << "Skedo"
                                  << inactive << false;
        QTest::newRow("active yes") << "Active" << int(PromptAnswer::Yes) << int(PromptIcon::Question)
                                    << "Execute Task?" << execute << true;
        QTest::newRow("active no") << "Active" << int(PromptAnswer::No) << int(PromptIcon::Question) << "Execute Task?"
                                   << execute << false;
        QTest::newRow("running yes") << "Running" << int(PromptAnswer::Yes) << int(PromptIcon::Exclamation) << "Skedo"
                                     << again << true;
        QTest::newRow("starting no") << "Starting" << int(PromptAnswer::No) << int(PromptIcon::Exclamation) << "Skedo"
                                     << again << false;
        QTest::newRow("waiting") << "Waiting" << -1 << 0 << ""
                                 << "" << false;
    }
    void requestRunNow()
    {
        QFETCH(QString, status);
        QFETCH(int, answer);
        QFETCH(int, icon);
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(bool, requested);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(12, 0)));
        taskTable().at(1, Field::status) = status;
        ScriptedPrompt prompt;
        if (answer >= 0)
            prompt.answers = {PromptAnswer(answer)};
        skedo::requestRunNow(1);
        QCOMPARE(taskTable().state(1).runNowRequested, requested);
        if (answer < 0) {
            QCOMPARE(prompt.shown.size(), 0);
            return;
        }
        QCOMPARE(prompt.shown.size(), 1);
        QCOMPARE(int(prompt.last().icon), icon);
        QCOMPARE(prompt.last().caption, caption);
        QCOMPARE(prompt.last().text, text);
        QCOMPARE(prompt.unexpected, 0);
    }

    void stopTaskByUser_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("machine");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("statusAfter");
        const QString local = "Task number 1 (/opt/job) is currently running! Do you wish to run stop this process?";
        const QString remote =
            "Task number 1 (/opt/job) is currently running on far! Do you wish to run stop this process?";
        QTest::newRow("waiting local") << "Waiting"
                                       << "" << true << local << "- User terminated task 1 /opt/job."
                                       << "Active";
        QTest::newRow("waiting remote") << "Waiting"
                                        << "far" << true << remote << "- User terminated task 1 /opt/job on far."
                                        << "Active";
        QTest::newRow("remote starting") << "Starting"
                                         << "far" << false << remote << "- User terminated task 1 /opt/job on far."
                                         << "Active";
        QTest::newRow("remote running") << "Running"
                                        << "far" << false << remote << "- User terminated task 1 /opt/job on far."
                                        << "Running";
        QTest::newRow("local starting without a process")
            << "Starting"
            << "" << false << local << "- Failed to terminate task 1 /opt/job."
            << "Active";
    }
    void stopTaskByUser()
    {
        QFETCH(QString, status);
        QFETCH(QString, machine);
        QFETCH(bool, waiting);
        QFETCH(QString, question);
        QFETCH(QString, line);
        QFETCH(QString, statusAfter);
        TestFolder folder;
        putTask(1, QStringLiteral("/opt/job"), QDateTime(today, QTime(12, 0)));
        taskTable().at(1, Field::status) = status;
        taskTable().at(1, Field::runTaskOn) = machine;
        taskTable().state(1).waitLogged = waiting;
        QStringList stopped;
        QObject listening;
        connect(&remoteSeam(), &RemoteSeam::stopRemoteTask, &listening, [&](int, const QString& m) { stopped << m; });
        ScriptedPrompt prompt;
        prompt.answers = {PromptAnswer::No};
        skedo::stopTaskByUser(1);
        QCOMPARE(prompt.last().text, question);
        QCOMPARE(taskTable().at(1, Field::status), status); // No changes nothing
        prompt.answers = {PromptAnswer::Yes};
        bool pendingRan = false;
        QTimer::singleShot(0, [&] { pendingRan = true; });
        skedo::stopTaskByUser(1);
        QVERIFY(!pendingRan); // the command runs no event pass of its own
        disconnect(&remoteSeam(), nullptr, &listening, nullptr);
        QCOMPARE(taskTable().at(1, Field::status), statusAfter);
        // A remote stop writes its line from the next pass, once the events pending have run.
        QTRY_VERIFY(logText(folder).contains(line));
        QVERIFY(paneText().contains(line));
        QCOMPARE(stopped.size(), (!waiting && status == QLatin1String("Running")) ? 1 : 0);
    }

    void stopOnAnIdleTaskAsksNothing()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/opt/job"), QDateTime(today, QTime(12, 0)));
        ScriptedPrompt prompt;
        skedo::stopTaskByUser(1);
        QCOMPARE(prompt.shown.size(), 0);
        QVERIFY(!KillProcess(0, 0));
        QVERIFY(!KillProcess(1, 0)); // not our child: never signalled
    }
};

QTEST_GUILESS_MAIN(MonitorTest)
#include "test_monitor.moc"
