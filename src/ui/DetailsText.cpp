// The details view's sentences and next starts, read through the typed rule and limit of a row.
#include "ui/DetailsText.h"

#include "core/DateText.h"
#include "engine/Holidays.h"
#include "engine/NextStart.h"
#include "store/FrequencyRule.h"
#include "store/StopAfter.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>

namespace skedo {
namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("skedo::frmShowDetails", text);
}

QString dayName(int weekday)
{
    static const char* const names[kWeekdayCount] = {
        QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Monday"),    QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Tuesday"),
        QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Wednesday"), QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Thursday"),
        QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Friday"),    QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Saturday"),
        QT_TRANSLATE_NOOP("skedo::frmShowDetails", "Sunday")};
    return tr(names[weekday]);
}

// "Weekly - Every" the last day named; "Daily", or "Daily - Excluding" the days not named.
QString weekdaySentence(const FrequencyRule& rule)
{
    if (rule.kind() == FrequencyRule::Kind::Weekly) {
        QString day;
        for (int d = 0; d < kWeekdayCount; ++d)
            if (rule.namesDay(d))
                day = dayName(d);
        return tr("Weekly - Every ") + day;
    }
    QStringList excluded;
    for (int d = 0; d < kWeekdayCount; ++d)
        if (!rule.namesDay(d))
            excluded << dayName(d);
    if (excluded.isEmpty())
        return tr("Daily");
    // Two days read "A and B"; one or three and more are listed with commas.
    if (excluded.size() == 2)
        return tr("Daily - Excluding ") + excluded[0] + tr(" and ") + excluded[1];
    return tr("Daily - Excluding ") + excluded.join(QStringLiteral(", "));
}

QString ordinal(int n)
{
    switch (n) {
    case 1:
    case 21:
    case 31:
        return QString::number(n) + tr("st");
    case 2:
    case 22:
        return QString::number(n) + tr("nd");
    case 3:
    case 23:
        return QString::number(n) + tr("rd");
    default:
        return QString::number(n) + tr("th");
    }
}

QString startText(const StartMoment& start, const QString& storedTime, bool use24HourClock)
{
    const QString time = start.time.isValid() ? datetext::canonicalTime(start.time, use24HourClock) : storedTime;
    return datetext::format(start.date, QStringLiteral("dddd")) + QStringLiteral(", ") +
           datetext::shortDate(start.date) + tr(" at ") + time;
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
        return tr("Monthly - Every ") + ordinal(rule.dayOfMonth()) + tr(" Day of The Month.");
    case FrequencyRule::Kind::MonthEnd:
        return tr("Monthly - Last Day of The Month");
    case FrequencyRule::Kind::Hourly:
        return rule.interval() == 1 ? tr("Hourly - Once Every Hour")
                                    : tr("Hourly - Every ") + QString::number(rule.interval()) + tr(" Hours");
    case FrequencyRule::Kind::Minute:
        return rule.interval() == 1 ? tr("Minute - Once Every Minute")
                                    : tr("Minute - Every ") + QString::number(rule.interval()) + tr(" Minutes");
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
        return n == QLatin1String("1") ? tr("1 Hour") : n + tr(" Hours");
    case StopAfter::Unit::Minutes:
        return n == QLatin1String("1") ? tr("1 Minute") : n + tr(" Minutes");
    case StopAfter::Unit::None:
        break;
    }
    return tr("Don't Stop Task");
}

QStringList nextStartTexts(int row, int count)
{
    const TaskTable& t = taskTable();
    const FrequencyRule rule = FrequencyRule::parse(t.at(row, Field::frequency));
    const std::optional<QDate> date = datetext::parseDate(t.at(row, Field::startDate));
    if (!date || count < 1)
        return {};
    const std::optional<QTime> time = datetext::parseTime(t.at(row, Field::startTime));
    const bool skipHolidays = readsAsOne(t.at(row, Field::skipHolidays));
    // The tick passes over a start on a weekday the rule does not name and on a holiday the row
    // skips: it moves the row on instead of launching.
    const auto launchesAt = [&](const StartMoment& start) {
        if (rule.isWeekdayRule() && !rule.namesDayOf(start.date))
            return false;
        return !(skipHolidays && isHoliday(start.date));
    };
    const int wanted = rule.isOnce() ? 1 : count;
    QStringList texts;
    std::optional<StartMoment> at = StartMoment{*date, time.value_or(QTime())};
    // Skipped starts are passed over too; a rule that never reaches a launch ends the search.
    for (int steps = 0; at && texts.size() < wanted && steps < 400; ++steps) {
        if (launchesAt(*at))
            texts << startText(*at, t.at(row, Field::startTime), t.clock24);
        if (stepStaysPut(rule, *at))
            break;
        at = nextStart(rule, *at, skipHolidays);
    }
    return texts;
}

} // namespace skedo
