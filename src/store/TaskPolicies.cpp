// Reading and composing the policy text of a task row.
#include "store/TaskPolicies.h"

#include <QSet>
#include <QStringList>
#include <algorithm>

namespace skedo {
namespace {

const QString kOn = QStringLiteral("on");
const QString kOff = QStringLiteral("off");

QString overlapWord(OverlapPolicy overlap)
{
    switch (overlap) {
    case OverlapPolicy::QueueOne:
        return QStringLiteral("queue-one");
    case OverlapPolicy::StopAndRestart:
        return QStringLiteral("stop-and-restart");
    case OverlapPolicy::Skip:
        break;
    }
    return QStringLiteral("skip");
}

std::optional<bool> readSwitch(const QString& value)
{
    if (value == kOn)
        return true;
    if (value == kOff)
        return false;
    return std::nullopt;
}

// A whole number of plain digits from `low` to `high`; no sign, no blanks, no leading zeros.
std::optional<int> readNumber(const QString& value, int low, int high)
{
    if (value.isEmpty() || value.size() > 6 || (value.size() > 1 && value.front() == u'0'))
        return std::nullopt;
    int n = 0;
    for (QChar c : value) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        n = n * 10 + (c.unicode() - u'0');
    }
    if (n < low || n > high)
        return std::nullopt;
    return n;
}

// Reads one pair into the policies; false when the key is unknown or the value does not read.
bool readPair(const QString& key, const QString& value, TaskPolicies& p)
{
    auto setSwitch = [&value](bool& target) {
        const std::optional<bool> on = readSwitch(value);
        if (on)
            target = *on;
        return on.has_value();
    };
    auto setNumber = [&value](int& target, int low, int high) {
        const std::optional<int> n = readNumber(value, low, high);
        if (n)
            target = *n;
        return n.has_value();
    };
    if (key == QLatin1String("missed")) {
        if (value == QLatin1String("once"))
            p.runMissedOnce = true;
        else if (value != QLatin1String("skip"))
            return false;
        return true;
    }
    if (key == QLatin1String("retry"))
        return setNumber(p.retryCount, 0, kMaxRetryCount);
    if (key == QLatin1String("retry-delay"))
        return setNumber(p.retryDelayMinutes, 1, kMaxRetryDelayMinutes);
    if (key == QLatin1String("retry-doubling"))
        return setSwitch(p.retryDoubling);
    if (key == QLatin1String("overlap")) {
        for (OverlapPolicy o : {OverlapPolicy::Skip, OverlapPolicy::QueueOne, OverlapPolicy::StopAndRestart})
            if (value == overlapWord(o)) {
                p.overlap = o;
                return true;
            }
        return false;
    }
    if (key == QLatin1String("wait-ac"))
        return setSwitch(p.waitForAcPower);
    if (key == QLatin1String("wait-network"))
        return setSwitch(p.waitForNetwork);
    if (key == QLatin1String("wait-deadline"))
        return setNumber(p.waitDeadlineMinutes, 0, kMaxWaitDeadlineMinutes);
    if (key == QLatin1String("random-delay"))
        return setNumber(p.randomDelayMinutes, 0, kMaxRandomDelayMinutes);
    return false;
}

} // namespace

bool TaskPolicies::isDefault() const
{
    return *this == TaskPolicies{};
}

int TaskPolicies::retryDelayBefore(int attempt) const
{
    if (!retryDoubling || attempt <= 1)
        return retryDelayMinutes;
    // At most 10 retries: the ninth doubling of 1440 minutes still fits an int.
    return retryDelayMinutes << std::min(attempt - 1, kMaxRetryCount - 1);
}

QString policyText(const TaskPolicies& p)
{
    const TaskPolicies d;
    QStringList pairs;
    auto add = [&pairs](const char* key, const QString& value) { pairs << QLatin1String(key) + u'=' + value; };
    if (p.runMissedOnce != d.runMissedOnce)
        add("missed", QStringLiteral("once"));
    if (p.retryCount != d.retryCount)
        add("retry", QString::number(p.retryCount));
    if (p.retryDelayMinutes != d.retryDelayMinutes)
        add("retry-delay", QString::number(p.retryDelayMinutes));
    if (p.retryDoubling != d.retryDoubling)
        add("retry-doubling", p.retryDoubling ? kOn : kOff);
    if (p.overlap != d.overlap)
        add("overlap", overlapWord(p.overlap));
    if (p.waitForAcPower != d.waitForAcPower)
        add("wait-ac", p.waitForAcPower ? kOn : kOff);
    if (p.waitForNetwork != d.waitForNetwork)
        add("wait-network", p.waitForNetwork ? kOn : kOff);
    if (p.waitDeadlineMinutes != d.waitDeadlineMinutes)
        add("wait-deadline", QString::number(p.waitDeadlineMinutes));
    if (p.randomDelayMinutes != d.randomDelayMinutes)
        add("random-delay", QString::number(p.randomDelayMinutes));
    return pairs.join(u' ');
}

std::optional<TaskPolicies> parsePolicyText(const QString& text)
{
    TaskPolicies p;
    QSet<QString> seen;
    for (const QString& pair : text.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype at = pair.indexOf(u'=');
        if (at <= 0)
            return std::nullopt;
        const QString key = pair.left(at);
        if (seen.contains(key) || !readPair(key, pair.mid(at + 1), p))
            return std::nullopt;
        seen.insert(key);
    }
    return p;
}

std::optional<TaskPolicies> readPolicies(const TaskRow& row)
{
    return parsePolicyText(row[static_cast<size_t>(kPolicyField)]);
}

TaskPolicies effectivePolicies(const TaskRow& row)
{
    return readPolicies(row).value_or(TaskPolicies{});
}

void writePolicies(TaskRow& row, const TaskPolicies& policies)
{
    row[static_cast<size_t>(kPolicyField)] = policyText(policies);
}

} // namespace skedo
