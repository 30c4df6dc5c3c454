// tmrMain and tmrDependentFiles: the due test, the skip rules, the file wait and the hand-off to the launcher.
#include "engine/SchedulerTick.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Holidays.h"
#include "engine/Launcher.h"
#include "engine/NextRun.h"
#include "engine/NextStart.h"
#include "engine/PolicyHooks.h"
#include "engine/RemoteSeam.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "store/FrequencyRule.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <array>
#include <glob.h>

namespace skedo {
namespace {

// What the start date and time texts of a row mean, worked out again only when a text or the
// instant the last step meant changes: the tick runs 2.5 times a second over up to 500 rows.
struct ParsedStart {
    QString dateText;
    QString timeText;
    KnownStart known;
    std::optional<QDate> date;
    LocatedStart start; // the start on the time line; no instant unless both parts read
    bool filled = false;
};

std::array<ParsedStart, kMaxTasks + 1>& startCache()
{
    static std::array<ParsedStart, kMaxTasks + 1> cache;
    return cache;
}

const ParsedStart& parsedStart(int row)
{
    ParsedStart& p = startCache()[static_cast<size_t>(row)];
    const QString& dateText = taskTable().at(row, Field::startDate);
    const QString& timeText = taskTable().at(row, Field::startTime);
    const KnownStart& known = taskTable().state(row).knownStart;
    if (p.filled && p.dateText == dateText && p.timeText == timeText && p.known == known)
        return p;
    p.dateText = dateText;
    p.timeText = timeText;
    p.known = known;
    p.date = datetext::parseDate(dateText);
    p.start = rowStart(row);
    p.filled = true;
    return p;
}

std::optional<qint64>& earliestDue()
{
    static std::optional<qint64> instant;
    return instant;
}

bool tickEndedEarly = false;

// Every row counts, whatever its status: the start of an inactive or a running row moves on when
// it comes, as the occurrence is skipped.
void noteDue(std::optional<qint64>& earliest, int row, qint64 nowMs)
{
    const std::optional<qint64>& start = parsedStart(row).start.instantMs;
    // A random delay puts the occurrence later than its start.
    const std::optional<qint64> due = start ? std::optional<qint64>(policyDueOf(row, *start)) : std::nullopt;
    if (due && *due > nowMs && (!earliest || *due < *earliest))
        earliest = *due;
    const std::optional<qint64> wake = policyWakeInstant(row);
    if (wake && *wake > nowMs && (!earliest || *wake < *earliest))
        earliest = *wake;
}

// A start is due from its instant on: a start the clock skips from the jump, a repeated time from
// the occurrence its step meant. A start whose time does not read is due from the next day.
bool dueByStart(const ParsedStart& p, const QDate& today, qint64 nowMs)
{
    if (!p.date)
        return false;
    if (today > *p.date)
        return true;
    return p.start.instantMs && nowMs >= *p.start.instantMs;
}

bool hasWildcard(const QString& name)
{
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

bool isFileNotFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool anyMatch(const QString& pattern)
{
    // Only "*" and "?" are wildcards in a required-file name; a "[" stands for itself.
    QString escaped = pattern;
    escaped.replace(QLatin1Char('['), QStringLiteral("[[]"));
    glob_t found{};
    const int rc = ::glob(QFile::encodeName(escaped).constData(), GLOB_NOESCAPE | GLOB_NOSORT, nullptr, &found);
    bool any = false;
    if (rc == 0)
        for (size_t i = 0; i < found.gl_pathc && !any; ++i)
            any = isFileNotFolder(QFile::decodeName(found.gl_pathv[i]));
    globfree(&found);
    return any;
}

// The required-file tests of the current tick: many tasks waiting for the same file test it once
// per tick, not once per task.
QHash<QString, bool>& fileTestsOfTick()
{
    static QHash<QString, bool> tests;
    return tests;
}

bool requiredFileExistsThisTick(const QString& name)
{
    QHash<QString, bool>& tests = fileTestsOfTick();
    const auto found = tests.constFind(name);
    if (found != tests.cend())
        return *found;
    const bool exists = requiredFileExists(name);
    tests.insert(name, exists);
    return exists;
}

enum class RowOutcome { Continue, EndTick };

// A row due by its start whose rule gives no later start would stay due at every tick: moving it
// changes nothing, and the weekday rule would end every tick at it. It is made inactive instead.
void makeInactiveWithoutNextStart(int row)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    t.at(row, Field::status) = statustext::inactive;
    rt.runNowRequested = false;
    rt.waitLogged = false;
    rt.ranWithoutNextStart = false;
    reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" was made inactive: its frequency \"") +
                t.at(row, Field::frequency) + QStringLiteral("\" gives no next start."));
    saveTaskFile();
}

// What the tick knows of a due row before it handles it.
struct DueRow {
    std::optional<QDate> sd;
    bool dueByStart = false; // due by its start date and time, not only by a wait or a request
    bool staysPut = false;   // a step of its rule would not move the start
};

// A due row: the skip rules, then the file wait or the launch. An occurrence is skipped only when
// its start has come: a Run Task request alone must not use up a scheduled one.
RowOutcome handleDueRow(int row, const DueRow& due)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    const QString status = t.at(row, Field::status);
    const std::optional<QDate>& sd = due.sd;

    if (status.compare(QLatin1String("inactive"), Qt::CaseInsensitive) == 0) {
        rt.runNowRequested = false;
        rt.waitLogged = false;
        dropPolicyRequests(row);
        if (due.dueByStart && !due.staysPut)
            advanceTask(row); // the occurrence is skipped
        return RowOutcome::Continue;
    }
    if (status == statustext::running || status == statustext::starting) {
        if (due.dueByStart && !due.staysPut) {
            const std::optional<qint64> start = startInstantOf(row);
            advanceTask(row); // an occurrence that falls while the task still runs is skipped
            if (start)
                overlapWhileRunning(row, *start); // unless the task queues it or restarts
        }
        // A remote run's end is only known from its machine's word, which may have been lost.
        if (due.dueByStart && !t.at(row, Field::runTaskOn).isEmpty())
            emit remoteSeam().askWhetherAlive(row, t.at(row, Field::runTaskOn));
        return RowOutcome::Continue;
    }
    const FrequencyRule rule = FrequencyRule::parse(t.at(row, Field::frequency));
    if (due.staysPut) {
        // At most one launch (a wait for files still ends in it); a weekday rule that names no day
        // has no day to run on at all.
        const bool namesNoDay = rule.isWeekdayRule() && !rule.isReadable();
        if (namesNoDay || (due.dueByStart && rt.ranWithoutNextStart && status != statustext::waiting)) {
            makeInactiveWithoutNextStart(row);
            return RowOutcome::Continue;
        }
        if (due.dueByStart)
            rt.ranWithoutNextStart = true;
    }
    // A retry, a missed or a queued start belongs to an occurrence that has passed these rules.
    const bool byPolicy = !due.dueByStart && !rt.runNowRequested && policyRequested(row, now().toMSecsSinceEpoch());
    if (!byPolicy && rule.isWeekdayRule() && !isScheduledDay(row)) {
        advanceTask(row);
        return RowOutcome::EndTick;
    }
    if (!byPolicy && readsAsOne(t.at(row, Field::skipHolidays)) && sd && isHoliday(*sd)) {
        advanceTask(row);
        return RowOutcome::EndTick;
    }
    if (holdForPolicy(row, due.dueByStart))
        return RowOutcome::Continue;

    QString commandLine = commandLineOf(row);
    const QString numberText = t.at(row, Field::number).trimmed();
    if (readsAsOne(t.at(row, Field::fileCheck)) && !t.at(row, Field::requiredFiles).isEmpty()) {
        const QStringList names = requiredFileNames(t.at(row, Field::requiredFiles));
        if (t.at(row, Field::status) != statustext::waiting) {
            t.at(row, Field::status) = statustext::waiting;
            refreshTaskList();
        }
        qsizetype present = 0;
        for (const QString& name : names)
            present += requiredFileExistsThisTick(name.trimmed()) ? 1 : 0;
        if (present == names.size()) {
            beforePolicyLaunch(row, due.dueByStart);
            launchTask(numberText, commandLine);
            saveTaskRow(row);
        } else if (!t.state(row).waitLogged) {
            reportEvent(waitingLine(row));
            t.state(row).waitLogged = true;
        }
    } else {
        beforePolicyLaunch(row, due.dueByStart);
        launchTask(numberText, commandLine);
    }
    return RowOutcome::Continue;
}

} // namespace

QString dropAngleSegment(const QString& token)
{
    const qsizetype open = token.indexOf(QLatin1Char('<'));
    if (open < 0)
        return token;
    const qsizetype close = token.indexOf(QLatin1Char('>'));
    return token.left(open) + (close < 0 ? token : token.mid(close + 1));
}

QString commandLineOf(int row)
{
    const TaskTable& t = taskTable();
    const QString& arguments = t.at(row, Field::arguments);
    if (!readsAsOne(t.at(row, Field::argsCheck)) || arguments.isEmpty())
        return t.at(row, Field::task).trimmed();
    QString line = t.at(row, Field::task);
    for (const QString& token : arguments.trimmed().split(QLatin1Char(' ')))
        line += QLatin1Char(' ') + dropAngleSegment(token);
    return line;
}

QStringList requiredFileNames(const QString& requiredFiles)
{
    QStringList names = requiredFiles.trimmed().split(QLatin1Char(' '));
    for (QString& name : names)
        name = dropAngleSegment(name);
    return names;
}

bool requiredFileExists(const QString& name)
{
    if (name.isEmpty()) {
        // The empty name stands for "any file of the current folder".
        return !QDir::current().entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty();
    }
    return hasWildcard(name) ? anyMatch(name) : isFileNotFolder(name);
}

QString waitingLine(int row)
{
    const TaskTable& t = taskTable();
    return QStringLiteral("- Waiting to receive \"") + t.at(row, Field::requiredFiles) +
           QStringLiteral("\" for task number ") + taskLabelInParentheses(row) + QLatin1Char('.');
}

void schedulerTick()
{
    const LaunchBurst burst;
    const ActivityLogBatch lines;
    // A file that appears during this tick is seen by the next one, 400 ms later at most.
    fileTestsOfTick().clear();
    TaskTable& t = taskTable();
    QDateTime moment = now();
    QDate today = moment.date();
    qint64 nowMs = moment.toMSecsSinceEpoch();
    std::optional<qint64> earliest;
    tickEndedEarly = false;

    for (int row = 1; row <= kMaxTasks; ++row) {
        if (t.at(row, Field::number).isEmpty())
            break;
        const ParsedStart& p = parsedStart(row);
        const TaskRuntime& rt = t.state(row);
        const bool waiting = t.at(row, Field::status).compare(QLatin1String("waiting"), Qt::CaseInsensitive) == 0;
        const bool byStart =
            dueByStart(p, today, nowMs) && (!p.start.instantMs || policyStartReached(row, *p.start.instantMs, nowMs));
        if (!waiting && !rt.runNowRequested && !byStart && !policyRequested(row, nowMs)) {
            noteDue(earliest, row, nowMs);
            continue;
        }
        // SD and its instant as they were when the row came due, even after the next run has moved.
        const std::optional<QDate> sd = p.date;
        const std::optional<qint64> due = p.start.instantMs;
        const bool staysPut =
            locatedStepStaysPut(FrequencyRule::parse(t.at(row, Field::frequency)), p.start, WallClockZone::local());
        if (handleDueRow(row, {sd, byStart, staysPut}) == RowOutcome::EndTick) {
            earliestDue() = earliest;
            tickEndedEarly = true;
            return;
        }
        moment = now();
        today = moment.date();
        nowMs = moment.toMSecsSinceEpoch();
        if (t.at(row, Field::number).isEmpty())
            break; // the row went away while the launcher let events run
        const bool sameDayWaiting =
            sd && today == *sd && due && nowMs >= *due && t.at(row, Field::status) == statustext::waiting;
        if (((sd && today > *sd) || sameDayWaiting) && !staysPut) {
            advanceTask(row);
            t.state(row).startedAt = datetext::stampText(now());
        } else if (staysPut && t.at(row, Field::status) == statustext::waiting && t.state(row).startedAt.isEmpty()) {
            // Nothing to move; the wait still counts from its first tick, not from every tick.
            t.state(row).startedAt = datetext::stampText(now());
        }
        afterPolicyLaunch(row);
        noteDue(earliest, row, nowMs);
    }
    earliestDue() = earliest;
}

std::optional<qint64> nextDueInstant()
{
    return earliestDue();
}

bool lastTickEndedEarly()
{
    return tickEndedEarly;
}

namespace {
int& reminderCounter()
{
    static int counter = 0;
    return counter;
}
} // namespace

void waitingReminderTick()
{
    if (++reminderCounter() < 20)
        return;
    for (int row = 0; row <= kMaxTasks; ++row)
        if (taskTable().state(row).waitLogged)
            reportEvent(waitingLine(row));
    reminderCounter() = 0;
}

void resetWaitingReminderCounter()
{
    reminderCounter() = 0;
}

void setWaitingReminderCounter(int calls)
{
    reminderCounter() = calls;
}

int waitingReminderCounter()
{
    return reminderCounter();
}

FileWaits fileWaits()
{
    FileWaits waits;
    TaskTable& t = taskTable();
    for (int row = 0; row <= kMaxTasks; ++row)
        waits.logged = waits.logged || t.state(row).waitLogged;
    for (int row = 1; row <= kMaxTasks; ++row) {
        if (t.at(row, Field::number).isEmpty())
            break;
        if (t.at(row, Field::status).compare(QLatin1String("waiting"), Qt::CaseInsensitive) != 0)
            continue;
        if (isPolicyWait(row))
            continue; // its wait ends at an instant or a bus signal, both of which wake the tick
        waits.any = true;
        if (!readsAsOne(t.at(row, Field::fileCheck)))
            continue;
        for (const QString& name : requiredFileNames(t.at(row, Field::requiredFiles))) {
            const QString trimmed = name.trimmed();
            const QString folder = trimmed.isEmpty() ? QDir::currentPath() : QFileInfo(trimmed).absolutePath();
            if (!hasWildcard(folder) && !waits.folders.contains(folder))
                waits.folders.append(folder);
        }
    }
    return waits;
}

} // namespace skedo
