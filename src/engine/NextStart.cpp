// The next-start step over QDate and QTime values; the task row is not touched.
#include "engine/NextStart.h"

#include "engine/Holidays.h"

#include <QDateTime>
#include <QList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>

namespace skedo {
namespace {

constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kEpochJulianDay = 2440588; // 1970-01-01

// A local date and time as milliseconds on a clock that never changes: the instant it would be if
// the zone were UTC.
qint64 wallMs(const StartMoment& moment)
{
    return (moment.date.toJulianDay() - kEpochJulianDay) * kDayMs + moment.time.msecsSinceStartOfDay();
}

StartMoment momentOfWall(qint64 wall)
{
    qint64 days = wall / kDayMs;
    qint64 rest = wall % kDayMs;
    if (rest < 0) {
        rest += kDayMs;
        --days;
    }
    return {QDate::fromJulianDay(days + kEpochJulianDay), QTime::fromMSecsSinceStartOfDay(static_cast<int>(rest))};
}

// The instant at which the offset stops being `before`, between two instants that have the offset
// before and the one after (a zone changes its offset on a whole second).
qint64 jumpBetween(qint64 loMs, qint64 hiMs, int before, const WallClockZone& zone)
{
    qint64 lo = loMs / 1000;
    qint64 hi = (hiMs + 999) / 1000;
    while (hi - lo > 1) {
        const qint64 mid = lo + (hi - lo) / 2;
        if (zone.offsetAt(mid * 1000) == before)
            lo = mid;
        else
            hi = mid;
    }
    return hi * 1000;
}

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

WallClockZone WallClockZone::local()
{
    return {};
}

WallClockZone WallClockZone::of(const QTimeZone& zone)
{
    WallClockZone z;
    z.zone_ = zone;
    return z;
}

int WallClockZone::offsetAt(qint64 utcMs) const
{
    if (zone_)
        return zone_->offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC));
    // The zone as the C library holds it (see core/LocalZone): no tzset here, which with TZ unset
    // looked at /etc/localtime again for each of the few offsets a reading takes and made a step
    // fifty times as slow.
    const time_t seconds = static_cast<time_t>(utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000);
    struct tm local {};
    if (::localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<int>(local.tm_gmtoff);
}

StartMoment WallClockZone::momentAt(qint64 utcMs) const
{
    return momentOfWall(utcMs + offsetAt(utcMs) * 1000LL);
}

WallReading readWall(const StartMoment& moment, const WallClockZone& zone)
{
    const qint64 wall = wallMs(moment);
    const int before = zone.offsetAt(wall - kDayMs);
    const int after = zone.offsetAt(wall + kDayMs);
    // Nearly every reading: the same offset all around.
    if (before == after && zone.offsetAt(wall - before * 1000LL) == before)
        return {wall - before * 1000LL, wall - before * 1000LL, false};
    // Every instant that shows this date and time has one of the offsets around it.
    std::array<qint64, 3> found{};
    size_t count = 0;
    for (const int offset : {before, after, zone.offsetAt(wall)}) {
        const qint64 instant = wall - offset * 1000LL;
        if (zone.offsetAt(instant) == offset &&
            std::find(found.begin(), found.begin() + count, instant) == found.begin() + count)
            found[count++] = instant;
    }
    if (count == 0) {
        // A time the clock skips: between the instant it would be with the offset after the jump
        // and the one with the offset before it lies the jump.
        const qint64 jump = jumpBetween(wall - after * 1000LL, wall - before * 1000LL, before, zone);
        return {jump, jump, true};
    }
    const auto [first, last] = std::minmax_element(found.begin(), found.begin() + count);
    return {*first, *last, false};
}

LocatedStart locateStart(const StartMoment& moment, const WallReading& reading, const FrequencyRule& rule,
                         const RunAnchor& anchor)
{
    if (!moment.date.isValid() || !moment.time.isValid())
        return {moment, std::nullopt, ClockChange::None};
    if (reading.skipped)
        return {moment, reading.firstMs, ClockChange::SkippedTime};
    if (!reading.repeated())
        return {moment, reading.firstMs, ClockChange::None};

    qint64 chosen = reading.firstMs;
    std::optional<qint64> after = anchor.lastStartMs;
    if (anchor.lastDueMs && (!after || *anchor.lastDueMs > *after))
        after = anchor.lastDueMs;
    if (after) {
        const std::array<qint64, 2> both{reading.firstMs, reading.secondMs};
        const qint64 stepMs = rule.isClockRule() ? rule.stepSeconds() * 1000 : 0;
        const auto onStep = [&](qint64 instant) {
            return stepMs > 0 && anchor.lastDueMs && instant > *anchor.lastDueMs &&
                   (instant - *anchor.lastDueMs) % stepMs == 0;
        };
        const auto later = std::find_if(both.begin(), both.end(), [&](qint64 i) { return i > *after; });
        const auto stepped = std::find_if(later, both.end(), onStep);
        if (stepped != both.end())
            chosen = *stepped;
        else if (later != both.end())
            chosen = *later;
        else
            chosen = reading.secondMs;
    }
    return {moment, chosen, chosen == reading.firstMs ? ClockChange::RepeatedFirst : ClockChange::RepeatedSecond};
}

LocatedStart locateStart(const StartMoment& moment, const FrequencyRule& rule, const RunAnchor& anchor,
                         const WallClockZone& zone)
{
    if (!moment.date.isValid() || !moment.time.isValid())
        return {moment, std::nullopt, ClockChange::None};
    return locateStart(moment, readWall(moment, zone), rule, anchor);
}

LocatedStart locateNear(const StartMoment& moment, qint64 instantMs, const WallClockZone& zone)
{
    if (!moment.date.isValid() || !moment.time.isValid())
        return {moment, std::nullopt, ClockChange::None};
    const WallReading reading = readWall(moment, zone);
    if (reading.skipped)
        return {moment, reading.firstMs, ClockChange::SkippedTime};
    if (!reading.repeated())
        return {moment, reading.firstMs, ClockChange::None};
    const bool second = std::abs(reading.secondMs - instantMs) < std::abs(reading.firstMs - instantMs);
    return {moment, second ? reading.secondMs : reading.firstMs,
            second ? ClockChange::RepeatedSecond : ClockChange::RepeatedFirst};
}

std::optional<LocatedStart> locatedStep(const FrequencyRule& rule, const LocatedStart& from, const WallClockZone& zone)
{
    if (!rule.isClockRule()) {
        const std::optional<StartMoment> next = ruleStep(rule, from.moment);
        if (!next)
            return std::nullopt;
        return locateStart(*next, rule, RunAnchor{from.instantMs, std::nullopt}, zone);
    }
    const qint64 seconds = rule.stepSeconds();
    if (!from.moment.date.isValid() || !from.instantMs || seconds <= 0)
        return std::nullopt;
    const qint64 instant = *from.instantMs + seconds * 1000;
    return locateNear(zone.momentAt(instant), instant, zone);
}

bool locatedStepStaysPut(const FrequencyRule& rule, const LocatedStart& from, const WallClockZone& zone)
{
    const std::optional<LocatedStart> next = locatedStep(rule, from, zone);
    if (!next)
        return true;
    if (rule.isClockRule() && from.instantMs && next->instantMs)
        return *next->instantMs <= *from.instantMs;
    if (next->moment.date != from.moment.date)
        return next->moment.date < from.moment.date;
    return !from.moment.time.isValid() || !next->moment.time.isValid() || next->moment.time <= from.moment.time;
}

std::optional<LocatedStart> nextLocatedStart(const FrequencyRule& rule, const LocatedStart& from, bool skipHolidays,
                                             const HolidayTest& isHoliday, const WallClockZone& zone)
{
    std::optional<LocatedStart> next = locatedStep(rule, from, zone);
    if (!next || !skipHolidays || !isHoliday)
        return next;
    // Every pass moves the date forward and a calendar is finite, so the loop ends.
    while (isHoliday(next->moment.date)) {
        const QDate before = next->moment.date;
        if (rule.isClockRule()) {
            next = locateStart({before.addDays(1), next->moment.time}, rule, RunAnchor{next->instantMs, std::nullopt},
                               zone);
        } else {
            const std::optional<LocatedStart> again = locatedStep(rule, *next, zone);
            if (!again)
                break;
            next = again;
        }
        if (next->moment.date <= before)
            break;
    }
    return next;
}

QList<LocatedStart> upcomingLocatedStarts(const FrequencyRule& rule, const LocatedStart& from, bool skipHolidays,
                                          int count, const HolidayTest& isHoliday, const WallClockZone& zone)
{
    QList<LocatedStart> starts;
    LocatedStart at = from;
    while (starts.size() < count) {
        const std::optional<LocatedStart> next = nextLocatedStart(rule, at, skipHolidays, isHoliday, zone);
        if (!next || locatedStepStaysPut(rule, at, zone))
            break;
        starts.append(*next);
        at = *next;
    }
    return starts;
}

namespace {
LocatedStart locatedLocally(const FrequencyRule& rule, const StartMoment& from)
{
    return locateStart(from, rule, RunAnchor{}, WallClockZone::local());
}
} // namespace

bool stepStaysPut(const FrequencyRule& rule, const StartMoment& from)
{
    return locatedStepStaysPut(rule, locatedLocally(rule, from), WallClockZone::local());
}

std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays,
                                     const HolidayTest& isHoliday)
{
    const std::optional<LocatedStart> next =
        nextLocatedStart(rule, locatedLocally(rule, from), skipHolidays, isHoliday, WallClockZone::local());
    if (!next)
        return std::nullopt;
    return next->moment;
}

std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays)
{
    return nextStart(rule, from, skipHolidays, [](const QDate& date) { return isHoliday(date); });
}

QList<StartMoment> upcomingStarts(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays, int count,
                                  const HolidayTest& isHoliday)
{
    QList<StartMoment> starts;
    for (const LocatedStart& start : upcomingLocatedStarts(rule, locatedLocally(rule, from), skipHolidays, count,
                                                           isHoliday, WallClockZone::local()))
        starts.append(start.moment);
    return starts;
}

} // namespace skedo
