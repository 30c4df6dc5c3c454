// The next-run calculator: the pure next-start step applied to a row, with the editor told and
// the file saved.
#include "engine/NextRun.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Holidays.h"
#include "engine/NextStart.h"
#include "store/FrequencyRule.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <optional>

namespace skedo {
namespace {

// The row's start; the time is read only for a clock rule, the only rules that use it.
StartMoment startOf(const TaskTable& t, int row, const FrequencyRule& rule)
{
    const auto date = datetext::parseDate(t.at(row, Field::startDate));
    if (!date || !rule.isClockRule())
        return {date.value_or(QDate()), QTime()};
    return {*date, datetext::parseTime(t.at(row, Field::startTime)).value_or(QTime())};
}

// Writes one step of the rule into the row: the date when it changed, the time (in its canonical
// form) for a clock rule. An unreadable date, time or rule leaves the row as it is.
void writeRuleStep(TaskTable& t, int row, const FrequencyRule& rule)
{
    const StartMoment from = startOf(t, row, rule);
    const std::optional<StartMoment> next = ruleStep(rule, from);
    if (!next)
        return;
    if (rule.isClockRule())
        t.at(row, Field::startTime) = datetext::canonicalTime(next->time, t.clock24);
    if (next->date != from.date)
        t.at(row, Field::startDate) = datetext::defaultText(next->date);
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

} // namespace

void advanceTask(int row)
{
    if (row < 1 || row > kMaxTasks)
        return;
    TaskTable& t = taskTable();
    const FrequencyRule rule = FrequencyRule::parse(t.at(row, Field::frequency));

    writeRuleStep(t, row, rule);
    reloadEditor(t, row);

    // The same passes as nextStart, on the row's texts, so that the editor hears of every rule
    // step before a holiday pass and a day-by-day move is written in the default date form.
    if (readsAsOne(t.at(row, Field::skipHolidays))) {
        while (onHoliday(t, row)) {
            const QDate before = *startDateOf(t, row);
            if (rule.isClockRule()) {
                t.at(row, Field::startDate) = datetext::defaultText(before.addDays(1));
            } else {
                writeRuleStep(t, row, rule);
                reloadEditor(t, row);
            }
            const auto after = startDateOf(t, row);
            if (!after || *after <= before)
                break;
        }
    }

    if (processFlags().formReady)
        saveTaskFile();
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
