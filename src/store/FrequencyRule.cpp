// Reading and composing frequency texts.
#include "store/FrequencyRule.h"

#include <QHash>

namespace skedo {
namespace {

constexpr qint64 kLargestInterval = 1'000'000;
const QString kMonthEnd = QStringLiteral("Month End");

const std::array<QString, kWeekdayCount>& names()
{
    static const std::array<QString, kWeekdayCount> list = {
        QStringLiteral("mon"), QStringLiteral("tue"), QStringLiteral("wed"), QStringLiteral("thu"),
        QStringLiteral("fri"), QStringLiteral("sat"), QStringLiteral("sun"),
    };
    return list;
}

QString wordOf(FrequencyRule::Kind kind)
{
    switch (kind) {
    case FrequencyRule::Kind::Daily:
        return QStringLiteral("Daily");
    case FrequencyRule::Kind::Weekly:
        return QStringLiteral("Weekly");
    case FrequencyRule::Kind::Monthly:
    case FrequencyRule::Kind::MonthEnd:
        return QStringLiteral("Monthly");
    case FrequencyRule::Kind::Hourly:
        return QStringLiteral("Hourly");
    case FrequencyRule::Kind::Once:
        return QStringLiteral("Once");
    case FrequencyRule::Kind::Minute:
        return QStringLiteral("Minute");
    case FrequencyRule::Kind::Unreadable:
        break;
    }
    return {};
}

FrequencyRule::Kind kindOf(const QString& word)
{
    using Kind = FrequencyRule::Kind;
    for (const Kind kind : {Kind::Daily, Kind::Weekly, Kind::Monthly, Kind::Hourly, Kind::Once, Kind::Minute})
        if (word == wordOf(kind))
            return kind;
    return Kind::Unreadable;
}

// The weekdays whose three-letter names occur in the text, in any letter case: one pass over the
// text without a copy, since the tick and the next-run step read a frequency for every due row.
WeekdaySet namedDays(const QString& text)
{
    WeekdaySet days{};
    const auto lower = [&text](qsizetype i) { return text[i].toLower().unicode(); };
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        const char16_t a = lower(i);
        if (a != u'm' && a != u't' && a != u'w' && a != u'f' && a != u's')
            continue;
        const char16_t b = lower(i + 1);
        const char16_t c = lower(i + 2);
        for (int d = 0; d < kWeekdayCount; ++d) {
            const QString& name = names()[static_cast<size_t>(d)];
            if (name[0] == a && name[1] == b && name[2] == c)
                days[static_cast<size_t>(d)] = true;
        }
    }
    return days;
}

// A whole number from low to high, the whole text; 0 when it is none.
int wholeNumber(const QString& text, qint64 low, qint64 high)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    return ok && n >= low && n <= high ? static_cast<int>(n) : 0;
}

} // namespace

QString weekdayName(int weekday)
{
    return weekday >= 0 && weekday < kWeekdayCount ? names()[static_cast<size_t>(weekday)] : QString();
}

int weekdayOf(const QDate& date)
{
    return date.dayOfWeek() - 1;
}

FrequencyRule FrequencyRule::parse(const QString& text)
{
    // A launch reads its row's rule several times (the tick, the next-start step, the start's
    // place on the time line): the few rule texts in use are read once per thread, bounded.
    thread_local QHash<QString, FrequencyRule> known;
    if (const auto found = known.constFind(text); found != known.cend())
        return *found;
    const FrequencyRule rule = read(text);
    if (known.size() >= 256)
        known.clear();
    known.insert(text, rule);
    return rule;
}

FrequencyRule FrequencyRule::read(const QString& text)
{
    FrequencyRule rule;
    rule.read_ = text;
    rule.days_ = namedDays(text);

    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    const QString word = blank < 0 ? text : text.left(blank);
    const QString parameter = blank < 0 ? QString() : text.mid(blank + 1).trimmed();
    rule.kind_ = kindOf(word);
    switch (rule.kind_) {
    case Kind::Monthly:
        if (parameter == kMonthEnd)
            rule.kind_ = Kind::MonthEnd;
        else
            rule.number_ = wholeNumber(parameter, 1, 31);
        break;
    case Kind::Hourly:
    case Kind::Once:
    case Kind::Minute:
        rule.number_ = wholeNumber(parameter, 1, kLargestInterval);
        break;
    default:
        break;
    }
    return rule;
}

FrequencyRule FrequencyRule::onWeekdays(const WeekdaySet& ticked)
{
    WeekdaySet days = ticked;
    int count = 0;
    for (const bool d : days)
        count += d ? 1 : 0;
    if (count == 0) {
        days[0] = true;
        count = 1;
    }
    QString text = count == 1 ? QStringLiteral("Weekly") : QStringLiteral("Daily");
    for (int d = 0; d < kWeekdayCount; ++d)
        if (days[static_cast<size_t>(d)])
            text += QLatin1Char(' ') + names()[static_cast<size_t>(d)];
    return parse(text);
}

FrequencyRule FrequencyRule::monthly(int dayOfMonth)
{
    return parse(QStringLiteral("Monthly ") + QString::number(dayOfMonth));
}

FrequencyRule FrequencyRule::monthEnd()
{
    return parse(QStringLiteral("Monthly ") + kMonthEnd);
}

FrequencyRule FrequencyRule::hourly(int hours)
{
    return parse(QStringLiteral("Hourly ") + QString::number(hours));
}

FrequencyRule FrequencyRule::once(int hours)
{
    return parse(QStringLiteral("Once ") + QString::number(hours));
}

FrequencyRule FrequencyRule::everyMinutes(int minutes)
{
    return parse(QStringLiteral("Minute ") + QString::number(minutes));
}

QString FrequencyRule::text() const
{
    if (!isReadable())
        return read_;
    QString text = wordOf(kind_);
    switch (kind_) {
    case Kind::Daily:
    case Kind::Weekly:
        for (int d = 0; d < kWeekdayCount; ++d)
            if (days_[static_cast<size_t>(d)])
                text += QLatin1Char(' ') + names()[static_cast<size_t>(d)];
        return text;
    case Kind::MonthEnd:
        return text + QLatin1Char(' ') + kMonthEnd;
    default:
        return text + QLatin1Char(' ') + QString::number(number_);
    }
}

bool FrequencyRule::isReadable() const
{
    switch (kind_) {
    case Kind::Unreadable:
        return false;
    case Kind::Daily:
    case Kind::Weekly:
        for (const bool d : days_)
            if (d)
                return true;
        return false;
    case Kind::MonthEnd:
        return true;
    default:
        return number_ > 0;
    }
}

bool FrequencyRule::namesDay(int weekday) const
{
    return weekday >= 0 && weekday < kWeekdayCount && days_[static_cast<size_t>(weekday)];
}

int FrequencyRule::interval() const
{
    return isClockRule() ? number_ : 0;
}

int FrequencyRule::dayOfMonth() const
{
    return kind_ == Kind::Monthly ? number_ : 0;
}

qint64 FrequencyRule::stepSeconds() const
{
    if (kind_ == Kind::Minute)
        return qint64{number_} * 60;
    if (kind_ == Kind::Hourly || kind_ == Kind::Once)
        return qint64{number_} * 3600;
    return 0;
}

bool operator==(const FrequencyRule& a, const FrequencyRule& b)
{
    return a.kind_ == b.kind_ && a.days_ == b.days_ && a.number_ == b.number_ && (a.isReadable() || a.read_ == b.read_);
}

} // namespace skedo
