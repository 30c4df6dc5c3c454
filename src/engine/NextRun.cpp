// The next-run calculator: one step of a row's frequency rule, then past the holiday calendar.
#include "engine/NextRun.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"
#include "engine/Holidays.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <array>
#include <optional>

namespace skedo {
namespace {

enum class Rule { Daily, Monthly, MonthEnd, Hours, Minutes, Other };

// Three-letter names indexed by QDate::dayOfWeek() - 1. The weekday is computed from the calendar,
// so the rules behave the same under every locale, whatever it calls the days.
const std::array<QString, 7> kDayNames = {
    QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"), QStringLiteral("thu"),
    QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun"),
};

const QString& dayName(const QDate& date)
{
    return kDayNames[static_cast<size_t>(date.dayOfWeek() - 1)];
}

Rule ruleOf(const QString& frequency)
{
    const QString word = frequencyWord(frequency);
    if (word == QLatin1String("Daily") || word == QLatin1String("Weekly"))
        return Rule::Daily;
    if (word == QLatin1String("Monthly"))
        return frequency.mid(8) == QLatin1String("Month End") ? Rule::MonthEnd : Rule::Monthly;
    if (word == QLatin1String("Hourly") || word == QLatin1String("Once"))
        return Rule::Hours;
    if (word == QLatin1String("Minute"))
        return Rule::Minutes;
    return Rule::Other;
}

// The interval after the first blank; nothing when it cannot be read or would not move forward.
std::optional<qint64> intervalOf(const QString& frequency)
{
    const qsizetype blank = frequency.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 n = frequency.mid(blank + 1).trimmed().toLongLong(&ok);
    if (!ok || n < 1 || n > 1'000'000)
        return std::nullopt;
    return n;
}

void stepDaily(TaskTable& t, int row, const QDate& start)
{
    const QString& frequency = t.at(row, Field::frequency);
    for (int i = 1; i <= 7; ++i) {
        const QDate candidate = start.addDays(i);
        if (frequency.contains(dayName(candidate), Qt::CaseInsensitive)) {
            t.at(row, Field::startDate) = datetext::defaultText(candidate);
            return;
        }
    }
}

void stepMonthEnd(TaskTable& t, int row, const QDate& start)
{
    const QDate target = start.addMonths(1);
    switch (target.month()) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        // The 31st of the target month, in the locale's short form rather than a fixed month/day/year
        // text, so that it reads back as the same date under every locale.
        t.at(row, Field::startDate) = datetext::defaultText(QDate(target.year(), target.month(), 31));
        break;
    default:
        t.at(row, Field::startDate) = datetext::defaultText(target);
        break;
    }
}

// Moves the start time on by a number of seconds; the date follows by the days crossed.
void stepClock(TaskTable& t, int row, const QDate& start, qint64 seconds)
{
    const auto time = datetext::parseTime(t.at(row, Field::startTime));
    if (!time)
        return;
    constexpr qint64 kDay = 24 * 60 * 60;
    const qint64 total = time->msecsSinceStartOfDay() / 1000 + seconds;
    const QTime next = QTime::fromMSecsSinceStartOfDay(static_cast<int>((total % kDay) * 1000));
    t.at(row, Field::startTime) = datetext::canonicalTime(next, t.clock24);
    if (const qint64 days = total / kDay; days > 0)
        t.at(row, Field::startDate) = datetext::defaultText(start.addDays(days));
}

// Steps 1 to 5: one step of the rule. An unreadable date, time or interval leaves the row as it is.
void stepRule(TaskTable& t, int row, Rule rule)
{
    const auto start = datetext::parseDate(t.at(row, Field::startDate));
    if (!start)
        return;
    const QString& frequency = t.at(row, Field::frequency);
    switch (rule) {
    case Rule::Daily:
        stepDaily(t, row, *start);
        break;
    case Rule::Monthly:
        t.at(row, Field::startDate) = datetext::defaultText(start->addMonths(1));
        break;
    case Rule::MonthEnd:
        stepMonthEnd(t, row, *start);
        break;
    case Rule::Hours:
        if (const auto n = intervalOf(frequency))
            stepClock(t, row, *start, *n * 3600);
        break;
    case Rule::Minutes:
        if (const auto n = intervalOf(frequency))
            stepClock(t, row, *start, *n * 60);
        break;
    case Rule::Other:
        break;
    }
}

void reloadEditor(const TaskTable& t, int row)
{
    callHook(hooks().reloadEditor, t.at(row, Field::startDate), t.at(row, Field::startTime));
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

QString frequencyWord(const QString& frequency)
{
    const qsizetype blank = frequency.indexOf(QLatin1Char(' '));
    return blank < 0 ? frequency : frequency.left(blank);
}

void advanceTask(int row)
{
    if (row < 1 || row > kMaxTasks)
        return;
    TaskTable& t = taskTable();
    const Rule rule = ruleOf(t.at(row, Field::frequency));

    stepRule(t, row, rule);
    reloadEditor(t, row);

    if (readsAsOne(t.at(row, Field::skipHolidays))) {
        // Every pass moves the date forward and the calendar is finite, so the loop ends; a rule
        // that does not move the date (no day named, unreadable text) ends it at once.
        while (onHoliday(t, row)) {
            const QDate before = *startDateOf(t, row);
            if (rule == Rule::Hours || rule == Rule::Minutes) {
                t.at(row, Field::startDate) = datetext::defaultText(before.addDays(1));
            } else {
                stepRule(t, row, rule);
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
    return t.at(row, Field::frequency).contains(dayName(*date), Qt::CaseInsensitive);
}

} // namespace skedo
