// The start-up sequence of the scheduler.
#include "lifecycle/Startup.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Holidays.h"
#include "engine/NextRun.h"
#include "engine/PolicyHooks.h"
#include "engine/Scheduler.h"
#include "lifecycle/CommandLine.h"
#include "lifecycle/ServiceControl.h"
#include "lifecycle/ServiceInstall.h"
#include "notify/ActivityLog.h"
#include "store/FrequencyRule.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <exception>
#include <functional>

namespace skedo {
namespace {

// A row whose rule cannot move it (an unreadable date, a rule that does not advance) must not
// hold start-up in a loop: the advances stop once the start no longer changes or after more
// steps than any real rule needs to reach today.
constexpr int kMaxAdvances = 200000;

bool advanceChanged(int row)
{
    const TaskTable& t = taskTable();
    const QString date = t.at(row, Field::startDate);
    const QString time = t.at(row, Field::startTime);
    advanceTask(row);
    return t.at(row, Field::startDate) != date || t.at(row, Field::startTime) != time;
}

class StartupRun {
public:
    StartupRun(const QString& commandLine, Scheduler& scheduler) : commandLine_(commandLine), scheduler_(scheduler) {}

    bool run()
    {
        // The holiday path is holidayFilePath(); every system here takes the NT family's branches.
        if (!runCommandLineSteps(commandLine_))
            return false;
        // The service's start event minimises the window, which the tray timer then hides.
        const bool minimised = startsMinimised(commandLine_) || runsAsService();

        bool keepGoing = true;
        if (!step([&] { keepGoing = loadTaskFile(); }))
            return finishShort();
        if (!keepGoing)
            return false;
        if (!step([] { loadHolidays(); }))
            return finishShort();
        if (!step([] { emit hooks().addTrayIcon(); }))
            return finishShort();
        if (!step([] { applyLogonStartStep(); }))
            return finishShort();
        if (!step([] { applyServiceSteps(); }))
            return finishShort();
        if (!step([] {
                for (int row = 1; row <= kMaxTasks && !taskTable().at(row, Field::number).isEmpty(); ++row)
                    bringTaskForward(row);
            }))
            return finishShort();
        if (!step([] { saveTaskFile(); }))
            return finishShort();
        if (!step([] {
                emit hooks().refillTaskChoosers();
                refreshTaskList();
                if (taskTable().taskCount >= 1)
                    emit hooks().showSelectedTask();
            }))
            return finishShort();
        if (!step([&] {
                if (commandLine_ != QLatin1String("-m") && commandLine_ != QLatin1String("-start") &&
                    commandLine_ != QLatin1String("-restart"))
                    writeLog(QStringLiteral("- Skedo was started by user."));
            }))
            return finishShort();
        processFlags().formReady = true;
        emit hooks().showMainWindow(minimised);
        scheduler_.enableTimers();
        return !processFlags().closingByProgram;
    }

private:
    // Runs a step; an error goes to the one recovery, after which the step runs again when the
    // table holds tasks. False when start-up must end in its short form.
    bool step(const std::function<void()>& work)
    {
        if (attempt(work))
            return true;
        if (!recovered_) {
            recovered_ = true;
            const bool keep = attempt([] { recoverInvalidTaskFile(); });
            if (!keep || processFlags().closingByProgram)
                return false;
        }
        if (taskTable().taskCount < 1)
            return false;
        attempt(work); // a second failure of the same step is passed over
        return true;
    }

    static bool attempt(const std::function<void()>& work)
    {
        try {
            work();
            return true;
        } catch (const std::exception& e) {
            writeLog(QStringLiteral("- Start-up step failed: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            writeLog(QStringLiteral("- Start-up step failed."));
        }
        return false;
    }

    bool finishShort()
    {
        if (processFlags().closingByProgram)
            return false;
        refreshTaskList();
        processFlags().formReady = true;
        scheduler_.enableTimers();
        emit hooks().showMainWindow(startsMinimised(commandLine_));
        return true;
    }

    QString commandLine_;
    Scheduler& scheduler_;
    bool recovered_ = false;
};

} // namespace

QString commandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

bool startsMinimised(const QString& commandLine)
{
    return commandLine == QLatin1String("-m") || commandLine == QLatin1String("-start");
}

void bringTaskForward(int row)
{
    TaskTable& t = taskTable();
    const QDateTime moment = now();
    const QDate today = moment.date();
    // Whether today's start has passed, on the time line: a time the clock repeats is read with the
    // row's own rule (its interval picks the occurrence after the last run), before the rule is
    // replaced below.
    const auto startPassed = [&] {
        const std::optional<qint64> start = startInstantOf(row);
        return start && moment.toMSecsSinceEpoch() > *start;
    };
    const bool passedBefore = startPassed();
    std::optional<qint64> missed; // the last start passed over, for a task that runs once for it

    QString& frequency = t.at(row, Field::frequency);
    const bool wholeDays = FrequencyRule::parse(frequency).isClockRule();
    const QString remembered = frequency;
    if (wholeDays)
        t.at(row, Field::frequency) = QStringLiteral("Daily mon tue wed thu fri sat sun");

    int steps = 0;
    // Advances while the start date reads and passes the test.
    const auto advanceWhile = [&](auto test) {
        while (steps++ < kMaxAdvances) {
            const std::optional<QDate> date = datetext::parseDate(t.at(row, Field::startDate));
            if (!date || !test(*date))
                break;
            if (const std::optional<qint64> passed = missedStartOf(row))
                missed = passed;
            if (!advanceChanged(row))
                break;
        }
    };
    const QString dateBefore = t.at(row, Field::startDate);
    advanceWhile([&](const QDate& date) { return date < today; });
    const bool moved = t.at(row, Field::startDate) != dateBefore;
    const std::optional<QDate> date = datetext::parseDate(t.at(row, Field::startDate));
    if (date && *date == today && (moved ? startPassed() : passedBefore))
        advanceWhile([&](const QDate& current) { return current <= today; });
    if (wholeDays)
        t.at(row, Field::frequency) = remembered;
    if (missed)
        noteMissedStart(row, *missed);
}

bool runStartup(const QString& commandLine, Scheduler& scheduler)
{
    return StartupRun(commandLine, scheduler).run();
}

} // namespace skedo
