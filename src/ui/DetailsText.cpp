// The details view's sentences and next starts, read through the typed rule, limit and policies of a row.
#include "ui/DetailsText.h"

#include "core/DateText.h"
#include "engine/Holidays.h"
#include "engine/NextRun.h"
#include "engine/NextStart.h"
#include "store/FrequencyRule.h"
#include "store/StopAfter.h"
#include "store/TaskPolicies.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>

namespace skedo {
namespace {

// The details window's texts, found by lupdate under the "DetailsText" context.
struct DetailsTextText {
    Q_DECLARE_TR_FUNCTIONS(DetailsText)
};

QString dayName(int weekday)
{
    static const char* const names[kWeekdayCount] = {
        QT_TRANSLATE_NOOP("DetailsText", "Monday"),    QT_TRANSLATE_NOOP("DetailsText", "Tuesday"),
        QT_TRANSLATE_NOOP("DetailsText", "Wednesday"), QT_TRANSLATE_NOOP("DetailsText", "Thursday"),
        QT_TRANSLATE_NOOP("DetailsText", "Friday"),    QT_TRANSLATE_NOOP("DetailsText", "Saturday"),
        QT_TRANSLATE_NOOP("DetailsText", "Sunday")};
    return QCoreApplication::translate("DetailsText", names[weekday]);
}

// "Weekly - Every" the last day named; "Daily", or "Daily - Excluding" the days not named.
QString weekdaySentence(const FrequencyRule& rule)
{
    if (rule.kind() == FrequencyRule::Kind::Weekly) {
        QString day;
        for (int d = 0; d < kWeekdayCount; ++d)
            if (rule.namesDay(d))
                day = dayName(d);
        return DetailsTextText::tr("Weekly - Every ") + day;
    }
    QStringList excluded;
    for (int d = 0; d < kWeekdayCount; ++d)
        if (!rule.namesDay(d))
            excluded << dayName(d);
    if (excluded.isEmpty())
        return DetailsTextText::tr("Daily");
    // Two days read "A and B"; one or three and more are listed with commas.
    if (excluded.size() == 2)
        return DetailsTextText::tr("Daily - Excluding ") + excluded[0] + DetailsTextText::tr(" and ") + excluded[1];
    return DetailsTextText::tr("Daily - Excluding ") + excluded.join(QStringLiteral(", "));
}

QString ordinal(int n)
{
    switch (n) {
    case 1:
    case 21:
    case 31:
        return QString::number(n) + DetailsTextText::tr("st");
    case 2:
    case 22:
        return QString::number(n) + DetailsTextText::tr("nd");
    case 3:
    case 23:
        return QString::number(n) + DetailsTextText::tr("rd");
    default:
        return QString::number(n) + DetailsTextText::tr("th");
    }
}

QString minutesText(int minutes)
{
    return minutes == 1 ? DetailsTextText::tr("1 minute") : DetailsTextText::tr("%1 minutes").arg(minutes);
}

// The end of a random delay's window: as the wall clock will show it, a change of the clock
// inside the window included.
QTime windowEnd(const LocatedStart& start, const StartMoment& shown, int randomMinutes)
{
    const qint64 delayMs = qint64(randomMinutes) * 60 * 1000;
    if (start.instantMs)
        return WallClockZone::local().momentAt(*start.instantMs + delayMs).time;
    return shown.time.addMSecs(static_cast<int>(delayMs));
}

// A start the clock skips is shown at the moment it runs, the jump; a change of the clock that
// concerns a start is named after it. A random delay shows the window the launch falls in.
QString startText(const LocatedStart& start, const QString& storedTime, bool use24HourClock, int randomMinutes)
{
    const StartMoment shown = start.change == ClockChange::SkippedTime && start.instantMs
                                  ? WallClockZone::local().momentAt(*start.instantMs)
                                  : start.moment;
    QString time = shown.time.isValid() ? datetext::canonicalTime(shown.time, use24HourClock) : storedTime;
    if (randomMinutes > 0 && shown.time.isValid())
        time += QChar(0x2013) + datetext::canonicalTime(windowEnd(start, shown, randomMinutes), use24HourClock);
    QString text = datetext::format(shown.date, QStringLiteral("dddd")) + QStringLiteral(", ") +
                   datetext::shortDate(shown.date) + DetailsTextText::tr(" at ") + time;
    switch (start.change) {
    case ClockChange::SkippedTime:
        return text + QLatin1Char(' ') + DetailsTextText::tr("(clock goes forward)");
    case ClockChange::RepeatedFirst:
        return text + QLatin1Char(' ') + DetailsTextText::tr("(clock goes back: first time)");
    case ClockChange::RepeatedSecond:
        return text + QLatin1Char(' ') + DetailsTextText::tr("(clock goes back: second time)");
    case ClockChange::None:
        break;
    }
    return text;
}

} // namespace

QString frequencySentence(const QString& frequency)
{
    const FrequencyRule rule = FrequencyRule::parse(frequency);
    // A rule that does not read is shown as stored rather than as a sentence it does not mean.
    if (!rule.isReadable())
        return frequency;
    switch (rule.kind()) {
    case FrequencyRule::Kind::Daily:
    case FrequencyRule::Kind::Weekly:
        return weekdaySentence(rule);
    case FrequencyRule::Kind::Monthly:
        return DetailsTextText::tr("Monthly - Every ") + ordinal(rule.dayOfMonth()) +
               DetailsTextText::tr(" Day of The Month.");
    case FrequencyRule::Kind::MonthEnd:
        return DetailsTextText::tr("Monthly - Last Day of The Month");
    case FrequencyRule::Kind::Hourly:
        return rule.interval() == 1 ? DetailsTextText::tr("Hourly - Once Every Hour")
                                    : DetailsTextText::tr("Hourly - Every ") + QString::number(rule.interval()) +
                                          DetailsTextText::tr(" Hours");
    case FrequencyRule::Kind::Minute:
        return rule.interval() == 1 ? DetailsTextText::tr("Minute - Once Every Minute")
                                    : DetailsTextText::tr("Minute - Every ") + QString::number(rule.interval()) +
                                          DetailsTextText::tr(" Minutes");
    case FrequencyRule::Kind::Once:
    case FrequencyRule::Kind::Unreadable:
        break;
    }
    return {};
}

QString stopSentence(const QString& stopAfter)
{
    const StopAfter limit = StopAfter::parse(stopAfter);
    const QString n = limit.amountText();
    switch (limit.unit()) {
    case StopAfter::Unit::Hours:
        return n == QLatin1String("1") ? DetailsTextText::tr("1 Hour") : n + DetailsTextText::tr(" Hours");
    case StopAfter::Unit::Minutes:
        return n == QLatin1String("1") ? DetailsTextText::tr("1 Minute") : n + DetailsTextText::tr(" Minutes");
    case StopAfter::Unit::None:
        break;
    }
    return DetailsTextText::tr("Don't Stop Task");
}

QStringList policySentences(const std::optional<TaskPolicies>& policies)
{
    if (!policies)
        return {DetailsTextText::tr("Unreadable: the stored policies are kept as they are.")};
    const TaskPolicies& p = *policies;
    QStringList sentences;
    if (p.runMissedOnce)
        sentences << DetailsTextText::tr("Runs once at start-up when a start was missed while Skedo was not running.");
    if (p.retryCount == 1)
        sentences
            << DetailsTextText::tr("Tries a failed run once more, after %1.").arg(minutesText(p.retryDelayMinutes));
    else if (p.retryCount > 1)
        sentences << (p.retryDoubling
                          ? DetailsTextText::tr("Tries a failed run up to %1 more times, first after %2, doubling the "
                                                "delay each time.")
                          : DetailsTextText::tr("Tries a failed run up to %1 more times, every %2."))
                         .arg(p.retryCount)
                         .arg(minutesText(p.retryDelayMinutes));
    switch (p.overlap) {
    case OverlapPolicy::QueueOne:
        sentences << DetailsTextText::tr("A start that comes while the last run still goes on runs once right "
                                         "after it ends.");
        break;
    case OverlapPolicy::StopAndRestart:
        sentences << DetailsTextText::tr("A start that comes while the last run still goes on stops that run and "
                                         "starts the task again.");
        break;
    case OverlapPolicy::Skip:
        break;
    }
    if (p.waitForAcPower && p.waitForNetwork)
        sentences << DetailsTextText::tr("Waits for AC power and for the network before each launch.");
    else if (p.waitForAcPower)
        sentences << DetailsTextText::tr("Waits for AC power before each launch.");
    else if (p.waitForNetwork)
        sentences << DetailsTextText::tr("Waits for the network before each launch.");
    if ((p.waitForAcPower || p.waitForNetwork) && p.waitDeadlineMinutes > 0)
        sentences << DetailsTextText::tr("Skips the start when the wait lasts longer than %1.")
                         .arg(minutesText(p.waitDeadlineMinutes));
    if (p.randomDelayMinutes > 0)
        sentences << DetailsTextText::tr("Starts at a random moment up to %1 after each start time.")
                         .arg(minutesText(p.randomDelayMinutes));
    return sentences;
}

QStringList nextStartTexts(int row, int count)
{
    const TaskTable& t = taskTable();
    const FrequencyRule rule = FrequencyRule::parse(t.at(row, Field::frequency));
    const std::optional<QDate> date = datetext::parseDate(t.at(row, Field::startDate));
    if (!date || count < 1)
        return {};
    const bool skipHolidays = readsAsOne(t.at(row, Field::skipHolidays));
    const int randomMinutes =
        readPolicies(t.rows[static_cast<size_t>(row)]).value_or(TaskPolicies{}).randomDelayMinutes;
    // The tick passes over a start on a weekday the rule does not name and on a holiday the row
    // skips: it moves the row on instead of launching.
    const auto launchesAt = [&](const StartMoment& start) {
        if (rule.isWeekdayRule() && !rule.namesDayOf(start.date))
            return false;
        return !(skipHolidays && isHoliday(start.date));
    };
    const HolidayTest holidays = [](const QDate& day) { return isHoliday(day); };
    const WallClockZone zone = WallClockZone::local();
    const int wanted = rule.isOnce() ? 1 : count;
    QStringList texts;
    // The stored start as the scheduler reads it: at the instant its last step meant.
    std::optional<LocatedStart> at = rowStart(row);
    // Skipped starts are passed over too; a rule that never reaches a launch ends the search.
    for (int steps = 0; at && texts.size() < wanted && steps < 400; ++steps) {
        if (launchesAt(at->moment))
            texts << startText(*at, t.at(row, Field::startTime), t.clock24, randomMinutes);
        if (locatedStepStaysPut(rule, *at, zone))
            break;
        at = nextLocatedStart(rule, *at, skipHolidays, holidays, zone);
    }
    return texts;
}

} // namespace skedo
