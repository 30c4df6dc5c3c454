// The scheduler's timers wait for their events: a due instant, a table change, a run request, a
// file arriving, a child ending, the minute at which a stop-after limit ends a run.
#include "EngineFixture.h"
#include "ScriptedPrompt.h"
#include "TestFolder.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/Scheduler.h"
#include "engine/SchedulerTick.h"
#include "store/TableChanges.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

// The system clock moved by an offset, so that a whole minute can be made to come shortly.
class ShiftedClock final : public Clock {
public:
    qint64 offsetMs = 0;
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
};

QDateTime wholeMinute(const QDateTime& moment)
{
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

// The kernel's timer played by an eventfd: the test makes it readable and chooses what the read
// answers, since a real clock set is not allowed here.
struct PlayedTimerKernel {
    int fd = -1;
    qint64 deadlineNs = 0; // the last absolute deadline armed
    int flags = 0;
    bool cancelNext = false;
    WallClockDeadline::Kernel calls{[this] { return fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC); },
                                    [this](int, int setFlags, const itimerspec& value) {
                                        flags = setFlags;
                                        deadlineNs = value.it_value.tv_sec * 1000000000LL + value.it_value.tv_nsec;
                                        return 0;
                                    },
                                    [this](int readFd, void* buffer, size_t size) -> ssize_t {
                                        std::uint64_t count = 0;
                                        if (::read(readFd, &count, sizeof count) != sizeof count) {
                                            errno = EAGAIN;
                                            return -1;
                                        }
                                        if (cancelNext) {
                                            cancelNext = false;
                                            errno = ECANCELED;
                                            return -1;
                                        }
                                        std::memcpy(buffer, &count, std::min(size, sizeof count));
                                        return static_cast<ssize_t>(sizeof count);
                                    }};

    // The wall clock was set: the kernel wakes every timer armed with TFD_TIMER_CANCEL_ON_SET.
    void setClock()
    {
        cancelNext = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t w = ::write(fd, &one, sizeof one);
    }
};

} // namespace

class SchedulerWakeTest : public QObject {
    Q_OBJECT

    ShiftedClock clock;

    // Shifts the clock so that the next whole minute comes in about aheadMs, and returns it.
    QDateTime minuteIn(int aheadMs)
    {
        clock.offsetMs = 0;
        const QDateTime minute = wholeMinute(clock.now()).addSecs(120);
        clock.offsetMs = minute.toMSecsSinceEpoch() - aheadMs - QDateTime::currentMSecsSinceEpoch();
        return minute;
    }

    static void endChildren()
    {
        for (int row = 1; row <= kMaxTasks; ++row)
            if (const pid_t pid = taskTable().state(row).processId; pid > 0) {
                KillProcess(pid, 0);
                waitChildEnd(pid);
            }
        monitorTick();
    }

private Q_SLOTS:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setKillGraceMs(500);
    }
    void init()
    {
        // The test folder puts the system clock back when it goes.
        clock.offsetMs = 0;
        setClock(&clock);
    }

    // Nothing due soon and nothing running: no timer polls, only the single shot waits.
    void nothingDueLeavesNoPoll()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), clock.now().addDays(3));
        Scheduler scheduler;
        scheduler.enableTimers();
        QTest::qWait(100); // the first tick
        QVERIFY(scheduler.timersEnabled());
        QVERIFY(!scheduler.fileWaitPoll().isActive());
        QVERIFY(!scheduler.runWatch().isActive());
        QVERIFY(!scheduler.waitingLineRepeat().isActive());
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        scheduler.disableTimers();
        QVERIFY(!scheduler.timersEnabled());
    }

    // A task saved for a minute that comes shortly starts at that minute; the monitor polls only
    // while its process runs, and the end arrives by SIGCHLD.
    void aTaskPutInTheTableStartsAtItsMinute()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), clock.now().addDays(3));
        Scheduler scheduler;
        scheduler.enableTimers();
        QTest::qWait(100); // the first tick

        const QDateTime minute = minuteIn(700);
        const QString script = writeScript(folder.file(QStringLiteral("job.sh")), "sleep 0.3");
        putTask(2, script, minute);
        refreshTaskList(); // as a save does
        QTest::qWait(100);
        QCOMPARE(taskTable().state(2).processId, 0); // not before its minute
        QVERIFY(!scheduler.fileWaitPoll().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(taskTable().state(2).processId > 0, 30000);
        QVERIFY(clock.now() >= minute);
        QVERIFY(scheduler.runWatch().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Completed task 2")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!scheduler.runWatch().isActive(), 30000);
        QCOMPARE(taskTable().at(2, Field::startDate), datetext::shortDate(minute.date().addDays(1)));
        scheduler.disableTimers();
    }

    // The wait for a start is the start's own instant on the wall clock, not a monotonic span with
    // a safety look every minute: when the clock is set past it, the kernel's word (a read that
    // fails with ECANCELED) runs the tick at once, the task starts, the scheduler says the clock
    // changed, and the next start is armed anew.
    void aSetClockRunsTheDueTaskAtOnce()
    {
        TestFolder folder;
        PlayedTimerKernel kernel;
        WallClockDeadline::setKernel(&kernel.calls);
        // Mid-morning, so that the next midnight is not the nearer instant.
        clock.offsetMs =
            QDateTime(QDate::currentDate(), QTime(10, 0, 30)).toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
        const QDateTime minute = wholeMinute(clock.now()).addSecs(3600);
        // The armed deadline in the program's clock.
        const auto armedAt = [&] { return kernel.deadlineNs / 1000000 + clock.offsetMs; };
        const QString script = writeScript(folder.file(QStringLiteral("job.sh")), "exit 0");
        putTask(1, script, minute, QStringLiteral("Hourly 1"));
        Scheduler scheduler;
        WallClockDeadline::setKernel(nullptr);
        QSignalSpy changes(&scheduler, &Scheduler::clockChanged);
        scheduler.enableTimers();
        QTRY_VERIFY_WITH_TIMEOUT(kernel.deadlineNs != 0, 5000);
        QVERIFY(scheduler.dueDeadline().usesKernelTimer());
        QCOMPARE(kernel.flags, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET);
        // The deadline is the minute itself (the clock seam and the C library's clock agree here
        // to a millisecond), an hour ahead: no safety tick in between.
        QVERIFY(qAbs(armedAt() - minute.toMSecsSinceEpoch()) <= 5);
        QTest::qWait(50);
        QCOMPARE(taskTable().state(1).processId, 0);

        clock.offsetMs = minute.toMSecsSinceEpoch() + 2000 - QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer sinceSet;
        sinceSet.start();
        kernel.setClock();
        QTRY_VERIFY_WITH_TIMEOUT(taskTable().state(1).processId > 0, 5000);
        QVERIFY2(sinceSet.elapsed() < 1000, qPrintable(QString::number(sinceSet.elapsed())));
        QCOMPARE(changes.count(), 1);
        // Armed again, for the next hour.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(armedAt() - minute.addSecs(3600).toMSecsSinceEpoch()) <= 5, 5000);
        endChildren();
        scheduler.disableTimers();
    }

    // The real timerfd: an instant a moment ahead on the program's clock is reached, not before.
    void theKernelTimerReachesItsInstant()
    {
        TestFolder folder;
        WallClockDeadline deadline;
        QVERIFY(deadline.usesKernelTimer());
        QSignalSpy reached(&deadline, &WallClockDeadline::reached);
        clock.offsetMs = 7LL * 24 * 3600 * 1000; // the seam's clock a week ahead of the kernel's
        const qint64 instant = clock.now().toMSecsSinceEpoch() + 150;
        deadline.arm(instant);
        QVERIFY(deadline.isArmed());
        QVERIFY(reached.wait(5000));
        QVERIFY(clock.now().toMSecsSinceEpoch() >= instant);
        QVERIFY(!deadline.isArmed());

        // A past instant is reached at once; a disarmed one never.
        deadline.arm(instant - 1000);
        QVERIFY(reached.wait(5000));
        deadline.arm(clock.now().toMSecsSinceEpoch() + 100);
        deadline.disarm();
        QVERIFY(!reached.wait(400));
        QCOMPARE(reached.count(), 2);
    }

    // Run Task on a task that is not due runs it without waiting for a poll.
    void aRunRequestWakesTheTick()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), clock.now().addDays(3));
        ScriptedPrompt boxes;
        boxes.answers = {PromptAnswer::Yes};
        Scheduler scheduler;
        scheduler.enableTimers();
        QTest::qWait(100); // the first tick
        requestRunNow(1);
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Began task 1")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Completed task 1")), 30000);
        scheduler.disableTimers();
    }

    // A tick never begins inside another: a window that runs an event loop of its own while it
    // hears the launcher (a modal box) sees no second tick in it, although the table changed and
    // the tick's wake-up came due meanwhile; the run asked for there still starts.
    void aTickIsNeverEnteredTwice()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), clock.now().addDays(3));
        putTask(2, QStringLiteral("/bin/true"), clock.now().addDays(3));
        Scheduler scheduler;
        scheduler.enableTimers();
        QTest::qWait(100); // the first tick
        int depth = 0;
        int deepest = 0;
        int boxes = 0;
        QObject listening;
        connect(&hooks(), &WindowHooks::setBusyCursor, &listening, [&](bool on) {
            if (!on)
                return;
            ++depth;
            deepest = std::max(deepest, depth);
            if (boxes++ == 0) {
                taskTable().state(2).runNowRequested = true;
                notifyTableChanged();
                QEventLoop box;
                QTimer::singleShot(3 * Scheduler::kMainInterval, &box, &QEventLoop::quit);
                box.exec();
            }
            --depth;
        });
        taskTable().state(1).runNowRequested = true;
        notifyTableChanged();
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Began task 2")), 30000);
        QCOMPARE(deepest, 1);
        QVERIFY(logText(folder).contains(QStringLiteral("- Began task 1")));
        disconnect(&hooks(), nullptr, &listening, nullptr);
        endChildren();
        scheduler.disableTimers();
    }

    // A task waiting for its file is looked at on the 400 ms interval, its folder is watched, and
    // the interval stops once nothing waits.
    void aFileWaitPollsUntilTheFileComes()
    {
        TestFolder folder;
        QVERIFY(QDir().mkpath(folder.file(QStringLiteral("inbox"))));
        const QString required = folder.file(QStringLiteral("inbox/data.csv"));
        putTask(1, QStringLiteral("/bin/true"), wholeMinute(clock.now()).addSecs(-60));
        taskTable().at(1, Field::fileCheck) = QStringLiteral("1");
        taskTable().at(1, Field::requiredFiles) = required;
        Scheduler scheduler;
        scheduler.enableTimers();
        QTRY_COMPARE_WITH_TIMEOUT(taskTable().at(1, Field::status), statustext::waiting, 30000);
        QVERIFY(scheduler.fileWaitPoll().isActive());
        QCOMPARE(scheduler.fileWaitPoll().interval(), 400);
        QVERIFY(fileWaits().folders.contains(folder.file(QStringLiteral("inbox"))));
        QVERIFY(logText(folder).contains(QStringLiteral("- Waiting to receive")));
        folder.write(QStringLiteral("inbox/data.csv"), "1,2\n");
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Began task 1")), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!scheduler.fileWaitPoll().isActive(), 30000);
        scheduler.disableTimers();
        endChildren();
    }

    // A weekday rule on another day ends the tick at its row; the rows behind it are handled one
    // interval later, with nothing else to wake the tick.
    void rowsBehindAnEndedTickAreNotLeftWaiting()
    {
        TestFolder folder;
        const QDateTime due = wholeMinute(clock.now()).addSecs(-60);
        const QString otherDay =
            QLocale(QLocale::English).dayName(due.date().addDays(1).dayOfWeek(), QLocale::ShortFormat);
        putTask(1, QStringLiteral("/bin/true"), due, QStringLiteral("Weekly ") + otherDay.toLower());
        putTask(2, QStringLiteral("/bin/true"), due);
        Scheduler scheduler;
        scheduler.enableTimers();
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Began task 2")), 30000);
        QCOMPARE(taskTable().state(1).processId, 0);
        scheduler.disableTimers();
        endChildren();
    }

    void limitBoundary_data()
    {
        QTest::addColumn<QString>("stopAfter");
        QTest::addColumn<QDateTime>("started");
        QTest::addColumn<QDateTime>("after");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(2026, 3, 10);
        QTest::newRow("minutes") << "Minutes 5" << QDateTime(d, QTime(10, 0, 30)) << QDateTime(d, QTime(10, 1, 10))
                                 << QDateTime(d, QTime(10, 5));
        QTest::newRow("hours") << "Hours 2" << QDateTime(d, QTime(10, 0, 30)) << QDateTime(d, QTime(10, 0, 40))
                               << QDateTime(d, QTime(12, 0));
        QTest::newRow("across midnight") << "Minutes 5" << QDateTime(d, QTime(23, 58, 10))
                                         << QDateTime(d, QTime(23, 59)) << QDateTime(d.addDays(1), QTime(0, 3));
        QTest::newRow("already reached: the next minute")
            << "Minutes 5" << QDateTime(d, QTime(10, 0, 30)) << QDateTime(d, QTime(10, 7, 20))
            << QDateTime(d, QTime(10, 8));
        QTest::newRow("hours 0: the next minute") << "Hours x" << QDateTime(d, QTime(10, 0, 30))
                                                  << QDateTime(d, QTime(10, 0, 40)) << QDateTime(d, QTime(10, 1));
        QTest::newRow("no limit") << "" << QDateTime(d, QTime(10, 0)) << QDateTime(d, QTime(10, 1)) << QDateTime();
    }
    void limitBoundary()
    {
        QFETCH(QString, stopAfter);
        QFETCH(QDateTime, started);
        QFETCH(QDateTime, after);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> boundary = skedo::limitBoundary(stopAfter, started, after);
        QCOMPARE(boundary.has_value(), expected.isValid());
        if (boundary) {
            QCOMPARE(*boundary, expected);
            // The boundary found is the one at which the monitor's own count reaches the limit.
            QVERIFY(stopAfterReached(stopAfter, minuteBoundaries(started, *boundary)));
            QVERIFY(!stopAfterReached(stopAfter, minuteBoundaries(started, boundary->addSecs(-60))) ||
                    boundary->addSecs(-60) <= after);
        }
    }

    // A task waiting for files with a stop-after limit is ended at its minute without a poll of
    // the monitor; the waiting reminder runs only while a task waits.
    void aWaitingTaskEndsAtItsLimitMinute()
    {
        TestFolder folder;
        const QDateTime minute = minuteIn(400);
        putTask(1, QStringLiteral("/bin/true"), minute.addSecs(-60));
        taskTable().at(1, Field::fileCheck) = QStringLiteral("1");
        taskTable().at(1, Field::requiredFiles) = folder.file(QStringLiteral("never.txt"));
        taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 1");
        Scheduler scheduler;
        scheduler.enableTimers();
        QTRY_COMPARE_WITH_TIMEOUT(taskTable().at(1, Field::status), statustext::waiting, 30000);
        QVERIFY(!scheduler.runWatch().isActive());
        QTRY_VERIFY_WITH_TIMEOUT(logText(folder).contains(QStringLiteral("- Terminated task 1")), 30000);
        QVERIFY(clock.now() >= minute);
        QCOMPARE(taskTable().at(1, Field::status), statustext::active);
        QTRY_VERIFY_WITH_TIMEOUT(!scheduler.fileWaitPoll().isActive(), 30000);
        QVERIFY(!scheduler.waitingLineRepeat().isActive());
        scheduler.disableTimers();
    }
};

QTEST_GUILESS_MAIN(SchedulerWakeTest)
#include "test_schedulerwake.moc"
