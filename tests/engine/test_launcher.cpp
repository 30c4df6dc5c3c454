// The launcher with real child processes: reminders, states, working folder, priority, e-mails,
// the remote hand-off and the retries of a start that fails.
#include "EngineFixture.h"
#include "TestFolder.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/RemoteSeam.h"
#include "engine/SchedulerTick.h"
#include "notify/ActivityLog.h"
#include "notify/Email.h"
#include "store/TaskTable.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>

using namespace skedo;
using namespace skedo::test;

namespace {

struct SentMail {
    QString recipient, subject, body, server;
};

QList<SentMail>& sentMails()
{
    static QList<SentMail> mails;
    return mails;
}

QStringList procArguments(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray raw = f.readAll();
    if (raw.endsWith('\0'))
        raw.chop(1);
    return QString::fromUtf8(raw).split(QLatin1Char('\0'));
}

// Switches CAP_SYS_NICE off or on in the effective set, so that a privileged test run can see a
// refused priority too. False when the capabilities cannot be read or changed.
bool setNiceCapability(bool on)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    const unsigned bit = 1u << CAP_SYS_NICE;
    if (on)
        data[0].effective |= bit & data[0].permitted;
    else
        data[0].effective &= ~bit;
    return ::syscall(SYS_capset, &header, data) == 0;
}

int niceOf(pid_t pid)
{
    errno = 0;
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(pid));
}

} // namespace

class LauncherTest : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0))};

    void stopRow(int row)
    {
        const pid_t pid = taskTable().state(row).processId;
        if (pid > 0) {
            KillProcess(pid, 0);
            waitChildEnd(pid);
            monitorTick();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setLaunchRetryWaitMs(30);
        setKillGraceMs(500);
        setEmailTransport([](const QString& r, const QString& s, const QString& b, const QString& server) {
            sentMails().append({r, s, b, server});
        });
    }

    void init()
    {
        clock.set(QDateTime(today, QTime(10, 0)));
        setClock(&clock);
        sentMails().clear();
        resetPane();
    }

    void localStartStatesAndFolder()
    {
        TestFolder folder;
        QDir().mkpath(folder.file(QStringLiteral("prog dir")));
        const QString script =
            writeScript(folder.file(QStringLiteral("prog dir/where.sh")), "pwd > ../where.txt; sleep 30");
        putTask(1, QLatin1Char('"') + script + QLatin1Char('"'), QDateTime(today, QTime(10, 0)));
        QStringList statuses;
        QList<bool> busy;
        QObject::connect(&hooks(), &WindowHooks::setBusyCursor, [&](bool on) {
            busy.append(on);
            statuses.append(taskTable().at(1, Field::status));
        });
        const QString before = QDir::currentPath();
        launchRow(1);
        const pid_t pid = taskTable().state(1).processId;
        QVERIFY(pid > 0);
        QCOMPARE(busy, (QList<bool>{true, false}));
        QCOMPARE(statuses, (QStringList{statustext::starting, statustext::running}));
        QCOMPARE(taskTable().state(1).startedAt, datetext::defaultText(clock.now()));
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QVERIFY(logText(folder).contains(QStringLiteral(" - Began task 1 \"") + script + QStringLiteral("\".\r\n")));
        // The program runs in its own folder; the scheduler stays where it was.
        QTRY_VERIFY_WITH_TIMEOUT(folder.exists(QStringLiteral("where.txt")), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(folder.read(QStringLiteral("where.txt")).trimmed(),
                                  QFile::encodeName(folder.file(QStringLiteral("prog dir"))), 10000);
        QCOMPARE(QDir::currentPath(), before);
        // Its own process group.
        QCOMPARE(::getpgid(pid), pid);

        // A second launch of a running task does nothing.
        launchRow(1);
        QCOMPARE(taskTable().state(1).processId, pid);
        stopRow(1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
    }

    // The folder comes from the program once the command is split; an argument holding "/" names
    // no folder, and a program found on the path runs where the scheduler is.
    void workingFolderIsTheProgramsOwn_data()
    {
        QTest::addColumn<QString>("task");      // "%1" stands for the test folder
        QTest::addColumn<QString>("arguments"); // with argsCheck 1 when not empty
        QTest::addColumn<QString>("folder");    // expected, "%1" the test folder, "." the scheduler's
        QTest::newRow("argument with slashes in the task text") << "%1/bin/where.sh /srv/data/x"
                                                                << ""
                                                                << "%1/bin";
        QTest::newRow("argument with slashes in the arguments") << "%1/bin/where.sh"
                                                                << "/srv/data/x"
                                                                << "%1/bin";
        QTest::newRow("quoted program with a blank") << "\"%1/my bin/where.sh\" /srv/x"
                                                     << ""
                                                     << "%1/my bin";
        QTest::newRow("program on the path") << "sh %1/bin/where.sh"
                                             << "/srv/data/x"
                                             << ".";
    }
    void workingFolderIsTheProgramsOwn()
    {
        QFETCH(QString, task);
        QFETCH(QString, arguments);
        QFETCH(QString, folder);
        TestFolder data;
        for (const char* sub : {"bin", "my bin"}) {
            QDir().mkpath(data.file(QString::fromLatin1(sub)));
            writeScript(data.file(QString::fromLatin1(sub) + QStringLiteral("/where.sh")),
                        "pwd > \"" + QFile::encodeName(data.file(QStringLiteral("where.txt"))) + "\"");
        }
        putTask(1, task.arg(data.path()), QDateTime(today, QTime(10, 0)));
        if (!arguments.isEmpty())
            putArguments(1, arguments);
        QString commandLine = commandLineOf(1);
        launchTask(QStringLiteral("1"), commandLine);
        const pid_t pid = taskTable().state(1).processId;
        QVERIFY2(pid > 0, qPrintable(logText(data)));
        QVERIFY(waitChildEnd(pid));
        monitorTick();
        const QString expected = folder == QLatin1String(".") ? QDir::currentPath() : folder.arg(data.path());
        QCOMPARE(QString::fromUtf8(data.read(QStringLiteral("where.txt"))).trimmed(), expected);
    }

    void priority_data()
    {
        QTest::addColumn<QString>("priority");
        QTest::addColumn<int>("niceness");
        QTest::newRow("high") << "h" << -10;
        QTest::newRow("normal") << "n" << 0;
        QTest::newRow("low") << "l" << 10;
        QTest::newRow("anything else") << "x" << 0;
    }
    void priority()
    {
        QFETCH(QString, priority);
        QFETCH(int, niceness);
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/sleep 30"), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::priority) = priority;
        launchRow(1);
        const pid_t pid = taskTable().state(1).processId;
        QVERIFY(pid > 0);
        // A class is a fixed nice value, not one relative to the scheduler's own: a scheduler that
        // runs niced still starts a low task at 10. Normal leaves the child at the scheduler's value.
        const int base = niceOf(::getpid());
        if (niceness != 0 && niceness < base && ::geteuid() != 0) {
            // Without the privilege the task runs at normal priority and the log says so.
            QCOMPARE(niceOf(pid), base);
            QVERIFY(logText(folder).contains(QStringLiteral("runs at normal priority")));
        } else {
            QCOMPARE(niceOf(pid), niceness == 0 ? base : niceness);
        }
        stopRow(1);
    }

    void refusedPriorityRunsAtNormal()
    {
        TestFolder folder;
        if (::geteuid() == 0 && !setNiceCapability(false))
            QSKIP("cannot drop CAP_SYS_NICE here");
        putTask(1, QStringLiteral("/bin/sleep 30"), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::priority) = QStringLiteral("h");
        launchRow(1);
        setNiceCapability(true);
        const pid_t pid = taskTable().state(1).processId;
        QVERIFY(pid > 0);
        QCOMPARE(taskTable().at(1, Field::status), statustext::running); // still tracked
        if (niceOf(::getpid()) == 0) {
            QCOMPARE(niceOf(pid), 0);
            QVERIFY(
                logText(folder).contains(QStringLiteral("- Task 1 /bin/sleep 30 runs at normal priority: the system "
                                                        "refused its priority.")));
        }
        stopRow(1);
    }

    void reminders_data()
    {
        QTest::addColumn<QString>("emailOnComplete");
        QTest::addColumn<QString>("program");
        QTest::newRow("shown") << "0"
                               << "skremind";
        QTest::newRow("e-mail only") << "1"
                                     << "null";
    }
    void reminders()
    {
        QFETCH(QString, emailOnComplete);
        QFETCH(QString, program);
        TestFolder folder;
        putTask(1, QStringLiteral("** automated REMINDER **"), QDateTime(today, QTime(10, 0)));
        // Quotes and runs of blanks reach the reminder program as they stand.
        const QString message = QStringLiteral("Call \"Dr. Who\"  at 3");
        taskTable().at(1, Field::description) = message;
        taskTable().at(1, Field::emailOnComplete) = emailOnComplete;
        taskTable().at(1, Field::emailOnLaunch) = QStringLiteral("1");
        taskTable().at(1, Field::launchMessage) = QStringLiteral("  Dentist  ");
        taskTable().at(1, Field::launchAddresses) = QStringLiteral("a@example.org  b@example.org");
        taskTable().smtpServer = QStringLiteral("mail.example.org");
        QString commandLine = QStringLiteral("ignored");
        launchTask(QStringLiteral("1"), commandLine);
        QCOMPARE(commandLine, companionProgramPath(program) + QStringLiteral(" \"Call \"\"\"Dr. Who\"\"\"  at 3\""));
        const pid_t pid = taskTable().state(1).processId;
        QVERIFY(pid > 0);
        if (program == QLatin1String("skremind"))
            QTRY_COMPARE_WITH_TIMEOUT(procArguments(pid), (QStringList{companionProgramPath(program), message}), 10000);
        // Reminder launch e-mail: subject from the launch message, body the reminder text; two
        // blanks give one empty recipient.
        QCOMPARE(sentMails().size(), 3);
        QCOMPARE(sentMails()[1].recipient, QString());
        for (const SentMail& mail : sentMails()) {
            QCOMPARE(mail.subject, QStringLiteral("Dentist"));
            QCOMPARE(mail.body, message);
            QCOMPARE(mail.server, QStringLiteral("mail.example.org"));
        }
        stopRow(1);
    }

    void missingCompanionIsLogged()
    {
        TestFolder folder;
        const QByteArray binBefore = qgetenv("SKEDO_BIN_DIR");
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(folder.file(QStringLiteral("nowhere"))));
        putTask(1, kReminderMarker, QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::description) = QStringLiteral("hello");
        launchRow(1);
        QVERIFY(waitLaunchEnd(1));
        const QString remind = folder.file(QStringLiteral("nowhere/skremind"));
        QVERIFY(
            logText(folder).contains(QStringLiteral("- Error. Unable to locate ") + remind +
                                     QStringLiteral(". This program is required to send automated email reminders. "
                                                    "To correct this problem, you will need to re-install Skedo.")));
        // The unchanged command line fails too; the pane (not the log) says so.
        QVERIFY(paneText().contains(QStringLiteral("- Unable to locate ") + remind +
                                    QStringLiteral(". This program is required for the automated reminder message.")));
        QVERIFY(!logText(folder).contains(QStringLiteral("required for the automated reminder message")));
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);

        taskTable().at(1, Field::emailOnComplete) = QStringLiteral("1");
        launchRow(1);
        QVERIFY(waitLaunchEnd(1));
        QVERIFY(logText(folder).contains(QStringLiteral("- Unable to locate ") +
                                         folder.file(QStringLiteral("nowhere/null")) +
                                         QStringLiteral(". This program is required in order to send automated email "
                                                        "reminder messages. To correct this problem, you will need to "
                                                        "re-install Skedo.")));
        qputenv("SKEDO_BIN_DIR", binBefore);
    }

    void taskLaunchEmail()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::emailOnLaunch) = QStringLiteral("1");
        taskTable().at(1, Field::launchMessage) = QStringLiteral(" started ");
        taskTable().at(1, Field::launchAddresses) = QStringLiteral(" ops@example.org ");
        launchRow(1);
        QCOMPARE(sentMails().size(), 1);
        QCOMPARE(sentMails()[0].recipient, QStringLiteral("ops@example.org"));
        QCOMPARE(sentMails()[0].subject, QStringLiteral("** Auto Email from Skedo! **"));
        QCOMPARE(sentMails()[0].body, QStringLiteral("started"));
        stopRow(1);
    }

    void failedStartRetriesThenGivesUp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("missing") << "missing-program";
        QTest::newRow("not executable") << "plain.txt";
        QTest::newRow("a folder") << "";
    }
    void failedStartRetriesThenGivesUp()
    {
        QFETCH(QString, program);
        TestFolder folder;
        folder.write(QStringLiteral("plain.txt"), "not a program");
        const QString task = folder.path() + QLatin1Char('/') + program;
        putTask(1, task, QDateTime(today, QTime(10, 0)));
        int ticksDuringRetries = 0;
        QTimer other;
        connect(&other, &QTimer::timeout, [&] { ++ticksDuringRetries; });
        other.start(5);
        QElapsedTimer elapsed;
        elapsed.start();
        launchRow(1);
        // The launch returns to the event loop after its first attempt; the row waits for its
        // retries "Starting", and nothing is reported yet.
        QVERIFY(isLaunching(1));
        QCOMPARE(taskTable().at(1, Field::status), statustext::starting);
        QVERIFY(!logText(folder).contains(QStringLiteral("did not execute")));
        QVERIFY(waitLaunchEnd(1));
        // Four retries, each after the wait, with events running meanwhile.
        QVERIFY(elapsed.elapsed() >= 4 * launchRetryWaitMs());
        QVERIFY(ticksDuringRetries > 0);
        const QString line = QStringLiteral("- Task 1 ") + task +
                             QStringLiteral(" did not execute. Please verify that the task is a valid executable "
                                            "(e.g. a program or a shell script) and that you have the appropriate "
                                            "system rights to run the program.");
        QCOMPARE(logText(folder).count(line), 1);
        QVERIFY(paneText().contains(line));
        QVERIFY(!logText(folder).contains(QStringLiteral("Began task")));
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QCOMPARE(taskTable().state(1).processId, 0);
        // The occurrence is spent: the next run is the next day's.
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QCOMPARE(zombieChildren(), 0);
    }

    // A program that cannot start is tried once per occurrence, not again at every tick; a manual
    // run that fails leaves the next start where it was.
    void failedStartIsNotRepeatedByTheNextTicks()
    {
        TestFolder folder;
        putTask(1, folder.file(QStringLiteral("missing-program")), QDateTime(today, QTime(10, 0)));
        schedulerTick();
        schedulerTick();
        QVERIFY(waitLaunchEnd(1));
        clock.set(QDateTime(today, QTime(10, 0, 30)));
        schedulerTick();
        QVERIFY(waitLaunchEnd(1));
        QCOMPARE(logText(folder).count(QStringLiteral("did not execute")), 1);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));

        clock.set(QDateTime(today, QTime(12, 0)));
        taskTable().state(1).runNowRequested = true;
        launchRow(1);
        QVERIFY(waitLaunchEnd(1));
        QCOMPARE(logText(folder).count(QStringLiteral("did not execute")), 2);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
    }

    void waitingTaskIsNotStartedAgainDuringItsRetries()
    {
        TestFolder folder;
        folder.write(QStringLiteral("ready.flag"), "x");
        putTask(1, folder.file(QStringLiteral("missing-program")), QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::fileCheck) = QStringLiteral("1");
        taskTable().at(1, Field::requiredFiles) = folder.file(QStringLiteral("ready.flag"));
        // The tick keeps running while the launcher waits between its retries; the task stays
        // "Waiting" all along and must not be started a second time inside the first start.
        int nestedTicks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] {
            ++nestedTicks;
            schedulerTick();
        });
        ticker.start(5);
        schedulerTick();
        QVERIFY(waitLaunchEnd(1));
        ticker.stop();
        QVERIFY(nestedTicks > 0);
        QCOMPARE(logText(folder).count(QStringLiteral("did not execute")), 1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        // Moved once, when the wait began; the failed start does not spend the next day too.
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
    }

    void unwritableLogDoesNotStopALaunch()
    {
        TestFolder folder;
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("sktab.log"))));
        putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        launchRow(1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        QVERIFY(paneText().contains(QStringLiteral("- Began task 1 /bin/true.")));
        stopRow(1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
    }

    void retryWaitDefaultsToTwoSeconds()
    {
        const int shortened = launchRetryWaitMs();
        setLaunchRetryWaitMs(2000);
        TestFolder folder;
        putTask(1, QStringLiteral("/nonexistent/program"), QDateTime(today, QTime(10, 0)));
        QElapsedTimer elapsed;
        elapsed.start();
        launchRow(1);
        QVERIFY(waitLaunchEnd(1));
        QVERIFY(elapsed.elapsed() >= 8000);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        setLaunchRetryWaitMs(shortened);
    }

    // The retries hold up no other task: a row due meanwhile starts at once, and the retrying
    // row is not started a second time. The failing row's lines come in the order of a launch
    // that waited through its retries.
    void retriesHoldUpNoOtherTask()
    {
        TestFolder folder;
        putTask(1, folder.file(QStringLiteral("missing-program")), QDateTime(today, QTime(10, 0)));
        putTask(2, QStringLiteral("/bin/sleep 30"), QDateTime(today, QTime(10, 0)));
        QList<bool> busy;
        QObject::connect(&hooks(), &WindowHooks::setBusyCursor, [&](bool on) { busy.append(on); });
        launchRow(1);
        QVERIFY(isLaunching(1));
        launchRow(1); // between its attempts: nothing happens
        QVERIFY(launchRow(2) > 0);
        QCOMPARE(taskTable().at(2, Field::status), statustext::running);
        QCOMPARE(busy, (QList<bool>{true, true, false}));
        QVERIFY(waitLaunchEnd(1));
        QObject::disconnect(&hooks(), &WindowHooks::setBusyCursor, nullptr, nullptr);
        QCOMPARE(busy, (QList<bool>{true, true, false, false}));
        const QString log = logText(folder);
        QVERIFY(log.indexOf(QStringLiteral("- Began task 2")) < log.indexOf(QStringLiteral("- Task 1 ")));
        QCOMPARE(log.count(QStringLiteral(" did not execute.")), 1);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        stopRow(2);
    }

    // A program that is there by the time of a retry starts then: one start line, no failure line,
    // and the occurrence moves on as after a start at the first attempt.
    void retryStartsAProgramThatAppeared()
    {
        TestFolder folder;
        const QString program = folder.file(QStringLiteral("late.sh"));
        putTask(1, program, QDateTime(today, QTime(10, 0)));
        launchRow(1);
        QVERIFY(isLaunching(1));
        QCOMPARE(taskTable().at(1, Field::status), statustext::starting);
        writeScript(program, "sleep 30");
        QVERIFY(waitLaunchEnd(1));
        QVERIFY(taskTable().state(1).processId > 0);
        QCOMPARE(taskTable().at(1, Field::status), statustext::running);
        const QString log = logText(folder);
        QCOMPARE(log.count(QStringLiteral("- Began task 1 ") + program + QLatin1Char('.')), 1);
        QVERIFY(!log.contains(QStringLiteral("did not execute")));
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        stopRow(1);
    }

    // The tick is not held up by a start waiting for its retry: a task that comes due meanwhile
    // starts at the next tick, and the waiting row is neither started again nor given up early.
    void ticksGoOnDuringARetryWait()
    {
        TestFolder folder;
        putTask(1, folder.file(QStringLiteral("missing-program")), QDateTime(today, QTime(10, 0)));
        putTask(2, QStringLiteral("/bin/sleep 30"), QDateTime(today, QTime(10, 1)));
        schedulerTick();
        QVERIFY(isLaunching(1));
        QCOMPARE(taskTable().at(2, Field::status), statustext::active);
        clock.set(QDateTime(today, QTime(10, 1)));
        schedulerTick();
        QVERIFY(isLaunching(1));
        QCOMPARE(taskTable().at(2, Field::status), statustext::running);
        QVERIFY(taskTable().state(2).processId > 0);
        QVERIFY(waitLaunchEnd(1));
        const QString log = logText(folder);
        QVERIFY(log.indexOf(QStringLiteral("- Began task 2")) < log.indexOf(QStringLiteral("- Task 1 ")));
        QCOMPARE(log.count(QStringLiteral(" did not execute.")), 1);
        QVERIFY(!log.contains(QStringLiteral("- Began task 1")));
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        stopRow(2);
    }

    // A row that no longer holds the launch when its retry comes (stopped, or another task put in
    // its place) is not started and gets no failure line.
    void retryOfARowThatMovedOnIsDropped_data()
    {
        QTest::addColumn<bool>("otherTask");
        QTest::newRow("status back to Active") << false;
        QTest::newRow("another task in the row") << true;
    }
    void retryOfARowThatMovedOnIsDropped()
    {
        QFETCH(bool, otherTask);
        TestFolder folder;
        putTask(1, folder.file(QStringLiteral("missing-program")), QDateTime(today, QTime(10, 0)));
        launchRow(1);
        QVERIFY(isLaunching(1));
        if (otherTask)
            putTask(1, QStringLiteral("/bin/true"), QDateTime(today, QTime(11, 0)));
        else
            taskTable().at(1, Field::status) = statustext::active;
        QVERIFY(waitLaunchEnd(1));
        QCOMPARE(taskTable().state(1).processId, 0);
        QVERIFY(!logText(folder).contains(QStringLiteral("did not execute")));
        QVERIFY(!logText(folder).contains(QStringLiteral("Began task")));
    }

    void remoteHandOff()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/opt/job"), QDateTime(today, QTime(10, 0)));
        putArguments(1, QStringLiteral("-x"));
        taskTable().at(1, Field::runTaskOn) = QStringLiteral("build-host");
        QList<std::tuple<int, QString, QString>> handed;
        QObject listening;
        connect(&remoteSeam(), &RemoteSeam::executeRemoteTask, &listening,
                [&](int row, const QString& machine, const QString& line) {
                    handed.append({row, machine, line});
                });
        QString commandLine = QStringLiteral(" /opt/job -x ");
        launchTask(QStringLiteral("1"), commandLine);
        disconnect(&remoteSeam(), nullptr, &listening, nullptr);
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed[0], std::make_tuple(1, QStringLiteral("build-host"), QStringLiteral("/opt/job -x")));
        QCOMPARE(taskTable().at(1, Field::status), statustext::starting);
        QCOMPARE(taskTable().state(1).processId, 0);
        QCOMPARE(taskTable().at(1, Field::startDate), datetext::shortDate(today.addDays(1)));
        QVERIFY(!logText(folder).contains(QStringLiteral("Began task")));
    }
};

QTEST_GUILESS_MAIN(LauncherTest)
#include "test_launcher.moc"
