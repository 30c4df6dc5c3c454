// The pure next-start step: when a rule runs next after a given start, with nothing written.
#pragma once

#include "store/FrequencyRule.h"

#include <QDate>
#include <QTime>

#include <functional>
#include <optional>

namespace skedo {

// A start date and time of day. The time may be invalid (a start time that does not read): the
// date rules step without it, the clock rules cannot step at all.
struct StartMoment {
    QDate date;
    QTime time;

    friend bool operator==(const StartMoment&, const StartMoment&) = default;
};

using HolidayTest = std::function<bool(const QDate&)>;

// One step of the rule from a start, holidays aside:
// - Daily / Weekly: the first of the next seven days whose weekday the rule names; time unchanged.
// - Monthly N: one calendar month on, on day N, or on the last day of a shorter month ("Monthly 31"
//   from Jan 31 gives Feb 28, then Mar 31); an unreadable N keeps the start's day of month.
// - Monthly Month End: one calendar month on; on the 31st when that month has one (a start that is
//   not a month end drifts: Jan 15, Feb 15, Mar 31).
// - Hourly N / Once N / Minute N: N hours or minutes later; the date follows by the days crossed.
// Nothing when the rule cannot step from this start: no weekday named, an interval that does not
// read, a clock rule without a readable time, an unknown rule, an invalid date.
std::optional<StartMoment> ruleStep(const FrequencyRule& rule, const StartMoment& from);

// Whether a step leaves the start where it is, so that a row due now would stay due for ever.
bool stepStaysPut(const FrequencyRule& rule, const StartMoment& from);

// The next start: one rule step, then, when skipHolidays is set, while the date is a holiday, one
// more day for a clock rule (the time is kept) or one more rule step for every other rule. Nothing
// when the first step is not possible; the holiday passes stop when a step would not move forward.
std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays,
                                     const HolidayTest& isHoliday);
// The same against the loaded holiday calendar.
std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays);

// Up to count starts after the given one, each from the one before (fewer when a step fails).
QList<StartMoment> upcomingStarts(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays, int count,
                                  const HolidayTest& isHoliday);

} // namespace skedo
