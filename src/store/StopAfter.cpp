// Reading and composing stop-after limits.
#include "store/StopAfter.h"

#include "store/TextNumber.h"

namespace skedo {
namespace {

constexpr qsizetype kHoursAmountAt = 5;   // "Hours " is six characters
constexpr qsizetype kMinutesAmountAt = 7; // "Minutes " is eight

} // namespace

StopAfter StopAfter::parse(const QString& text)
{
    StopAfter limit;
    limit.read_ = text;
    const QString lower = text.toLower();
    qsizetype at = 0;
    if (lower.contains(QLatin1String("hours"))) {
        limit.unit_ = Unit::Hours;
        at = kHoursAmountAt;
    } else if (lower.contains(QLatin1String("minutes"))) {
        limit.unit_ = Unit::Minutes;
        at = kMinutesAmountAt;
    } else {
        return limit;
    }
    limit.amount_ = leadingNumber(QStringView(text).mid(at));
    limit.amountText_ = text.mid(at).trimmed();
    return limit;
}

StopAfter StopAfter::hours(int n)
{
    return parse(QStringLiteral("Hours ") + QString::number(n));
}

StopAfter StopAfter::minutes(int n)
{
    return parse(QStringLiteral("Minutes ") + QString::number(n));
}

QString StopAfter::text() const
{
    if (!isReadable())
        return read_;
    switch (unit_) {
    case Unit::Hours:
        return QStringLiteral("Hours ") + QString::number(static_cast<int>(amount_));
    case Unit::Minutes:
        return QStringLiteral("Minutes ") + QString::number(static_cast<int>(amount_));
    case Unit::None:
        break;
    }
    return {};
}

bool StopAfter::isReadable() const
{
    if (unit_ == Unit::None)
        return read_.isEmpty();
    const int highest = unit_ == Unit::Hours ? 23 : 59;
    const int whole = static_cast<int>(amount_);
    return whole == amount_ && whole >= 1 && whole <= highest && amountText_ == QString::number(whole);
}

bool StopAfter::reached(qint64 minutes) const
{
    switch (unit_) {
    case Unit::Hours:
        return static_cast<double>(minutes) >= 60.0 * amount_;
    case Unit::Minutes:
        return static_cast<double>(minutes) >= amount_;
    case Unit::None:
        break;
    }
    return false;
}

} // namespace skedo
