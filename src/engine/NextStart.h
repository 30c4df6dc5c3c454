// The pure next-start step: when a rule runs next after a given start, with nothing written.
#pragma once

#include "store/FrequencyRule.h"

#include <QDate>
#include <QList>
#include <QTime>
#include <QTimeZone>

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

// The clock on which local dates and times are read: the program's local time (TZ), or a named
// zone, so that a reading can be tested without depending on the process's zone.
class WallClockZone {
public:
    static WallClockZone local();
    static WallClockZone of(const QTimeZone& zone);
    // Local time minus UTC at an instant, in seconds.
    int offsetAt(qint64 utcMs) const;
    // The local date and time of an instant.
    StartMoment momentAt(qint64 utcMs) const;

private:
    std::optional<QTimeZone> zone_;
};

// The instants a local date and time stand for. Mostly one (first == second). In the hour the
// clock repeats when it goes back, two: first the one before the change, then the one after. In
// the hour it skips when it goes forward, none: the reading is the instant of the jump, the first
// moment after it (both fields, skipped set). Offsets are taken from a day before and after, so
// two changes of the clock within a day are not told apart.
struct WallReading {
    qint64 firstMs = 0;
    qint64 secondMs = 0;
    bool skipped = false;

    bool repeated() const { return secondMs != firstMs; }
};
WallReading readWall(const StartMoment& moment, const WallClockZone& zone);

// How a change of the clock concerns a start.
enum class ClockChange {
    None,
    SkippedTime,    // the clock jumps over the start: it runs at the first moment after the jump
    RepeatedFirst,  // the clock goes back over the start: its first occurrence
    RepeatedSecond, // its occurrence after the clock went back
};

// What is known of a task's last run, to choose between the two occurrences of a repeated time.
struct RunAnchor {
    std::optional<qint64> lastStartMs; // when it began
    std::optional<qint64> lastDueMs;   // the start it was due at
};

// A start on the time line: the local date and time as stored, the instant they stand for (none
// without a readable date and time), and whether a change of the clock concerns it.
struct LocatedStart {
    StartMoment moment;
    std::optional<qint64> instantMs;
    ClockChange change = ClockChange::None;
};

// The instant a start stands for: the one instant; the jump for a time the clock skips; of the two
// occurrences of a repeated time, the first one after the task's last run (for a clock rule, the
// first that lies a whole number of its steps after the last due start, when one does), else the
// later one when the last run is after both, else the first.
LocatedStart locateStart(const StartMoment& moment, const WallReading& reading, const FrequencyRule& rule,
                         const RunAnchor& anchor);
LocatedStart locateStart(const StartMoment& moment, const FrequencyRule& rule, const RunAnchor& anchor,
                         const WallClockZone& zone);
// The reading of a date and time nearest to an instant a step computed (its written text may have
// lost the seconds).
LocatedStart locateNear(const StartMoment& moment, qint64 instantMs, const WallClockZone& zone);

// One step of the rule from a start, holidays aside, on local dates and times:
// - Daily / Weekly: the first of the next seven days whose weekday the rule names; time unchanged.
// - Monthly N: one calendar month on, on day N, or on the last day of a shorter month ("Monthly 31"
//   from Jan 31 gives Feb 28, then Mar 31); an unreadable N keeps the start's day of month.
// - Monthly Month End: one calendar month on; on the 31st when that month has one (a start that is
//   not a month end drifts: Jan 15, Feb 15, Mar 31).
// - Hourly N / Once N / Minute N: N hours or minutes later; the date follows by the days crossed.
// Nothing when the rule cannot step from this start: no weekday named, an interval that does not
// read, a clock rule without a readable time, an unknown rule, an invalid date.
std::optional<StartMoment> ruleStep(const FrequencyRule& rule, const StartMoment& from);

// One step on the time line. The clock rules (Minute, Hourly, Once) keep their real elapsed
// interval: N minutes or hours after the start's instant, whatever the clock does meanwhile, so
// that "Minute 1" from 01:59 runs at 03:00 when the clock jumps from 02:00 to 03:00, and from
// 02:59 at the second 02:00 when it goes back from 03:00 to 02:00. The other rules keep their time
// of day (ruleStep), read after the start they step from: at the jump when the clock skips it, at
// the first occurrence when it repeats it.
std::optional<LocatedStart> locatedStep(const FrequencyRule& rule, const LocatedStart& from, const WallClockZone& zone);
// Whether a step leaves the start where it is (on the time line, for a clock rule), so that a row
// due now would stay due for ever.
bool locatedStepStaysPut(const FrequencyRule& rule, const LocatedStart& from, const WallClockZone& zone);
// The next start: one step, then, when skipHolidays is set, while the date is a holiday, one more
// day for a clock rule (the time is kept) or one more step for every other rule. Nothing when the
// first step is not possible; the holiday passes stop when a step would not move forward.
std::optional<LocatedStart> nextLocatedStart(const FrequencyRule& rule, const LocatedStart& from, bool skipHolidays,
                                             const HolidayTest& isHoliday, const WallClockZone& zone);
// Up to count starts after the given one, each from the one before (fewer when a step fails).
QList<LocatedStart> upcomingLocatedStarts(const FrequencyRule& rule, const LocatedStart& from, bool skipHolidays,
                                          int count, const HolidayTest& isHoliday, const WallClockZone& zone);

// The same on local dates and times, the first start read in the local zone without a last run.
bool stepStaysPut(const FrequencyRule& rule, const StartMoment& from);
std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays,
                                     const HolidayTest& isHoliday);
// The same against the loaded holiday calendar.
std::optional<StartMoment> nextStart(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays);
QList<StartMoment> upcomingStarts(const FrequencyRule& rule, const StartMoment& from, bool skipHolidays, int count,
                                  const HolidayTest& isHoliday);

} // namespace skedo
