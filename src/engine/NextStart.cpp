// The next-start step over QDate and QTime values; the task row is not touched.
#include "engine/NextStart.h"

#include "engine/Holidays.h"

#include <QList>

namespace skedo {
namespace {

std::optional<StartMoment> stepWeekdays(const FrequencyRule& rule, const StartMoment& from)
{
    for (int i = 1; i <= kWeekdayCount; ++i) {
        const QDate candidate = from.date.addDays(i);
        if (rule.namesDayOf(candidate))
            return StartMoment{candidate, from.time};
    }
    return std::nullopt;
}

StartMoment stepMonthly(const FrequencyRule& rule, const StartMoment& from)
{
    const QDate target = from.date.addMonths(1);
    const int wanted = rule.dayOfMonth() > 0 ? rule.dayOfMonth() : from.date.day();
    return {QDate(target.year(), target.month(), std::min(wanted, target.daysInMonth())), from.time};
}

StartMoment stepMonthEnd(const StartMoment& from)
{
    const QDate target = from.date.addMonths(1);
    switch (target.month()) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return {QDate(target.year(), target.month(), 31), from.time};
    default:
        return {target, from.time};
    }
}

std::optional<StartMoment> stepClock(const FrequencyRule& rule, const StartMoment& from)
{
    const qint64 seconds = rule.stepSeconds();
    if (seconds <= 0 || !from.time.isValid())
        return std::nullopt;
    constexpr qint64 kDay = 24 * 60 * 60;
    const qint64 total = from.time.msecsSinceStartOfDay() / 1000 + seconds;
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>((total % kDay) * 1000));
    return StartMoment{from.date.addDays(total / kDay), time};
}

} // namespace

std::optional<StartMoment> ruleStep(const FrequencyRule& rule, const StartMoment& from)
{
    if (!from.date.isValid())
        return std::nullopt;
    switch (rule.kind()) {
    case FrequencyRule::Kind::Daily:
    case FrequencyRule::Kind::Weekly:
        return stepWeekdays(rule, from);
    case FrequencyRule::Kind::Monthly:
        return stepMonthly(rule, from);
    case FrequencyRule::Kind::MonthEnd:
        return stepMonthEnd(from);
    case FrequencyRule::Kind::Hourly:
    case FrequencyRule::Kind::Once:
    case FrequencyRule::Kind::Minute:
        return stepClock(rule, from);
    case FrequencyRule::Kind::Unreadable:
        break;
    }
    return std::nullopt;
}

bool stepStaysPut(const FrequencyRule& rule, const StartMoment& from)
{
    const std::optional<StartMoment> next = ruleStep(rule, from);
    if (!next)
        return true;
    if (next->date != from.date)
        return next->date < from.date;
    return !from.time.isValid() || !next->time.isValid() || next->time <= from.time;
}

std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays,
                                     const HolidayTest& isHoliday)
{
    std::optional<StartMoment> next = ruleStep(rule, from);
    if (!next || !skipHolidays || !isHoliday)
        return next;
    // Every pass moves the date forward and a calendar is finite, so the loop ends.
    while (isHoliday(next->date)) {
        const QDate before = next->date;
        if (rule.isClockRule()) {
            next->date = before.addDays(1);
        } else {
            const std::optional<StartMoment> again = ruleStep(rule, *next);
            if (!again)
                break;
            next = again;
        }
        if (next->date <= before)
            break;
    }
    return next;
}

std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays)
{
    return nextStart(rule, from, skipHolidays, [](const QDate& date) { return isHoliday(date); });
}

QList<StartMoment> upcomingStarts(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays, int count,
                                  const HolidayTest& isHoliday)
{
    QList<StartMoment> starts;
    StartMoment at = from;
    while (starts.size() < count) {
        const std::optional<StartMoment> next = nextStart(rule, at, skipHolidays, isHoliday);
        if (!next || stepStaysPut(rule, at))
            break;
        starts.append(*next);
        at = *next;
    }
    return starts;
}

} // namespace skedo
