// Reading the rule texts a terminal or a bus client gives; every form ends as one of the file's rules.
#include "bus/RuleText.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace skedo {
namespace {

struct RuleTextText {
    Q_DECLARE_TR_FUNCTIONS(RuleText)
};

// A weekday's number (Monday 0) from its name or its first three letters.
int weekdayNumber(const QString& word)
{
    for (int d = 0; d < kWeekdayCount; ++d) {
        const QString name = weekdayName(d);
        if (word.size() >= 3 && word.startsWith(name))
            return d;
    }
    return -1;
}

std::optional<WeekdaySet> weekdayList(const QStringList& words)
{
    WeekdaySet days{};
    bool any = false;
    for (const QString& word : words) {
        const int d = weekdayNumber(word);
        if (d < 0)
            return std::nullopt;
        days[static_cast<size_t>(d)] = true;
        any = true;
    }
    if (!any)
        return std::nullopt;
    return days;
}

std::optional<int> wholeNumber(const QString& word, int low, int high)
{
    bool ok = false;
    const int n = word.toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

std::optional<FrequencyRule> friendlyRule(const QString& typed)
{
    const QString text = typed.simplified().toLower();
    QStringList words = text.split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return std::nullopt;
    if (text == QLatin1String("daily") || text == QLatin1String("every day"))
        return FrequencyRule::onWeekdays({true, true, true, true, true, true, true});
    if (text == QLatin1String("weekdays") || text == QLatin1String("every weekday"))
        return FrequencyRule::onWeekdays({true, true, true, true, true, false, false});
    if (text == QLatin1String("weekends"))
        return FrequencyRule::onWeekdays({false, false, false, false, false, true, true});
    if (text == QLatin1String("hourly") || text == QLatin1String("every hour"))
        return FrequencyRule::hourly(1);
    if (text == QLatin1String("every minute"))
        return FrequencyRule::everyMinutes(1);
    if (text == QLatin1String("month end") || text == QLatin1String("monthly on last") ||
        text == QLatin1String("monthly month end"))
        return FrequencyRule::monthEnd();
    // "every N minutes", "every N hours"
    if (const std::optional<int> n = words.size() == 3 && words[0] == QLatin1String("every")
                                         ? wholeNumber(words[1], 1, 1'000'000)
                                         : std::nullopt) {
        if ((words[2] == QLatin1String("minutes") || words[2] == QLatin1String("minute")))
            return FrequencyRule::everyMinutes(*n);
        if ((words[2] == QLatin1String("hours") || words[2] == QLatin1String("hour")))
            return FrequencyRule::hourly(*n);
        return std::nullopt;
    }
    // "monthly on N", "monthly N"
    if (words[0] == QLatin1String("monthly")) {
        words.removeFirst();
        if (!words.isEmpty() && words[0] == QLatin1String("on"))
            words.removeFirst();
        if (words.size() != 1)
            return std::nullopt;
        if (words[0] == QLatin1String("last"))
            return FrequencyRule::monthEnd();
        if (const std::optional<int> day = wholeNumber(words[0], 1, 31))
            return FrequencyRule::monthly(*day);
        return std::nullopt;
    }
    // "weekly on fri", "on mon wed fri", "every mon"
    if (words[0] == QLatin1String("weekly") || words[0] == QLatin1String("on") || words[0] == QLatin1String("every")) {
        const bool weekly = words[0] == QLatin1String("weekly");
        words.removeFirst();
        if (!words.isEmpty() && words[0] == QLatin1String("on"))
            words.removeFirst();
        const std::optional<WeekdaySet> days = weekdayList(words);
        if (!days || (weekly && words.size() != 1))
            return std::nullopt;
        return FrequencyRule::onWeekdays(*days);
    }
    return std::nullopt;
}

} // namespace

std::optional<FrequencyRule> ruleFromText(const QString& text, QString& reason)
{
    const QString trimmed = text.simplified();
    const FrequencyRule stored = FrequencyRule::parse(trimmed);
    // A weekday rule that names no day would run on none: the editor never writes one.
    if (stored.isReadable() && (!stored.isWeekdayRule() || stored.days() != WeekdaySet{}))
        return stored;
    if (std::optional<FrequencyRule> friendly = friendlyRule(trimmed))
        return friendly;
    reason =
        RuleTextText::tr("the rule \"%1\" does not read; give a rule such as \"Daily mon wed fri\", \"Minute 15\", "
                         "\"Monthly Month End\", \"weekdays\", \"every 15 minutes\" or \"monthly on 31\"")
            .arg(text);
    return std::nullopt;
}

} // namespace skedo
