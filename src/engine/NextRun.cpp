// The next-run calculator: the pure next-start step applied to a row, with the editor told and
// the file saved.
#include "engine/NextRun.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Holidays.h"
#include "engine/NextStart.h"
#include "engine/RunHistory.h"
#include "store/FrequencyRule.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <optional>

namespace skedo {
namespace {

StartMoment storedMoment(const TaskTable& t, int row)
{
    return {datetext::parseDate(t.at(row, Field::startDate)).value_or(QDate()),
            datetext::parseTime(t.at(row, Field::startTime)).value_or(QTime())};
}

// Writes one step into the row: the date when it changed, the time (in its canonical form) for a
// clock rule.
void writeStep(TaskTable& t, int row, const FrequencyRule& rule, const StartMoment& from, const StartMoment& next)
{
    if (rule.isClockRule())
        t.at(row, Field::startTime) = datetext::canonicalTime(next.time, t.clock24);
    if (next.date != from.date)
        t.at(row, Field::startDate) = datetext::defaultText(next.date);
}

void reloadEditor(const TaskTable& t, int row)
{
    emit hooks().reloadEditor(row, t.at(row, Field::startDate), t.at(row, Field::startTime));
}

std::optional<QDate> startDateOf(const TaskTable& t, int row)
{
    return datetext::parseDate(t.at(row, Field::startDate));
}

bool onHoliday(const TaskTable& t, int row)
{
    const auto date = startDateOf(t, row);
    return date && isHoliday(*date);
}

// What the texts now say, tied to the instant the step meant: the written time may have lost the
// seconds the step kept, but never an hour.
void rememberStart(TaskTable& t, int row, const FrequencyRule& rule, const LocatedStart& meant)
{
    KnownStart& known = t.state(row).knownStart;
    if (!meant.instantMs) {
        known = {};
        return;
    }
    // A time without seconds is written as it is read back (a date rule's time is not written).
    if (!rule.isClockRule() || (meant.moment.time.second() == 0 && meant.moment.time.msec() == 0)) {
        known = {meant.moment.date, meant.moment.time, *meant.instantMs, static_cast<int>(meant.change)};
        return;
    }
    const StartMoment written = storedMoment(t, row);
    if (!written.date.isValid() || !written.time.isValid()) {
        known = {};
        return;
    }
    const LocatedStart located = locateNear(written, *meant.instantMs, WallClockZone::local());
    known = {written.date, written.time, *located.instantMs, static_cast<int>(located.change)};
}

RunAnchor lastRunOf(const TaskTable& t, int row)
{
    const QList<RunRecord> runs = recentRuns(row, t.at(row, Field::task), 1);
    if (runs.isEmpty())
        return {};
    const RunRecord& last = runs.first();
    RunAnchor anchor;
    if (last.start.isValid())
        anchor.lastStartMs = last.start.toMSecsSinceEpoch();
    if (last.due.isValid())
        anchor.lastDueMs = last.due.toMSecsSinceEpoch();
    return anchor;
}

} // namespace

LocatedStart rowStart(int row)
{
    if (row < 0 || row > kMaxTasks)
        return {};
    TaskTable& t = taskTable();
    const StartMoment moment = storedMoment(t, row);
    if (!moment.date.isValid() || !moment.time.isValid())
        return {moment, std::nullopt, ClockChange::None};
    const WallClockZone zone = WallClockZone::local();
    const KnownStart& known = t.state(row).knownStart;
    if (known.date == moment.date && known.time == moment.time)
        return {moment, known.instantMs, static_cast<ClockChange>(known.clockChange)};
    const WallReading reading = readWall(moment, zone);
    // Only a repeated time needs the last run; it is looked up for nothing else.
    const RunAnchor anchor = reading.repeated() ? lastRunOf(t, row) : RunAnchor{};
    return locateStart(moment, reading, FrequencyRule::parse(t.at(row, Field::frequency)), anchor);
}

std::optional<qint64> startInstantOf(int row)
{
    return rowStart(row).instantMs;
}

void advanceTask(int row)
{
    if (row < 1 || row > kMaxTasks)
        return;
    TaskTable& t = taskTable();
    const FrequencyRule rule = FrequencyRule::parse(t.at(row, Field::frequency));
    const WallClockZone zone = WallClockZone::local();

    LocatedStart at = rowStart(row);
    if (const std::optional<LocatedStart> next = locatedStep(rule, at, zone)) {
        writeStep(t, row, rule, at.moment, next->moment);
        at = *next;
    }
    reloadEditor(t, row);

    // The same passes as nextLocatedStart, on the row's texts, so that the editor hears of every
    // rule step before a holiday pass and a day-by-day move is written in the default date form.
    if (readsAsOne(t.at(row, Field::skipHolidays))) {
        while (onHoliday(t, row)) {
            const QDate before = *startDateOf(t, row);
            if (rule.isClockRule()) {
                t.at(row, Field::startDate) = datetext::defaultText(before.addDays(1));
                at =
                    locateStart({before.addDays(1), at.moment.time}, rule, RunAnchor{at.instantMs, std::nullopt}, zone);
            } else if (const std::optional<LocatedStart> next = locatedStep(rule, at, zone)) {
                writeStep(t, row, rule, at.moment, next->moment);
                at = *next;
                reloadEditor(t, row);
            } else {
                reloadEditor(t, row);
            }
            const auto after = startDateOf(t, row);
            if (!after || *after <= before)
                break;
        }
    }
    rememberStart(t, row, rule, at);

    if (processFlags().formReady)
        saveTaskRow(row);
}

bool isScheduledDay(int row)
{
    if (row < 0 || row > kMaxTasks)
        return false;
    const TaskTable& t = taskTable();
    const auto date = datetext::parseDate(t.at(row, Field::startDate));
    if (!date)
        return true; // no weekday to test, as for a day name that is none of the seven
    return FrequencyRule::parse(t.at(row, Field::frequency)).namesDayOf(*date);
}

} // namespace skedo
