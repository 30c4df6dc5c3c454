// Named settings checked and written into a task row, with the editor's own rules and messages.
#include "bus/TaskFields.h"

#include "bus/RuleText.h"
#include "core/DateText.h"
#include "store/FieldSeparator.h"
#include "store/FrequencyRule.h"
#include "store/StopAfter.h"
#include "store/TaskPolicies.h"
#include "store/TaskPriority.h"
#include "store/TextNumber.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace skedo {
namespace {

struct TaskFieldsText {
    Q_DECLARE_TR_FUNCTIONS(TaskFields)
};

struct Refusal {
    QString text;
};

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QStringList listOf(const QVariant& value)
{
    QStringList items;
    const QStringList given = value.canConvert<QStringList>() && value.typeId() != QMetaType::QString
                                  ? value.toStringList()
                                  : QStringList{value.toString()};
    for (const QString& item : given)
        items << item.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return items;
}

// "2h", "30m", "Hours 2", "Minutes 30", "none" or the empty text.
std::optional<StopAfter> stopAfterFrom(const QString& typed)
{
    const QString text = typed.trimmed().toLower();
    if (text.isEmpty() || text == QLatin1String("none"))
        return StopAfter::none();
    static const QRegularExpression form(QStringLiteral("^(\\d+)\\s*(h|hours?|m|min|minutes?)$"));
    static const QRegularExpression stored(QStringLiteral("^(hours|minutes)\\s+(\\d+)$"));
    QRegularExpressionMatch m = form.match(text);
    int amount = 0;
    bool hours = false;
    if (m.hasMatch()) {
        amount = m.captured(1).toInt();
        hours = m.captured(2).startsWith(QLatin1Char('h'));
    } else if ((m = stored.match(text)).hasMatch()) {
        amount = m.captured(2).toInt();
        hours = m.captured(1) == QLatin1String("hours");
    } else {
        return std::nullopt;
    }
    // The editor's lists: 1 to 23 hours, 1 to 59 minutes.
    if (hours && amount >= 1 && amount <= 23)
        return StopAfter::hours(amount);
    if (!hours && amount >= 1 && amount <= 59)
        return StopAfter::minutes(amount);
    return std::nullopt;
}

std::optional<TaskPriority> priorityFrom(const QString& typed)
{
    const QString text = typed.trimmed().toLower();
    if (text == QLatin1String("high") || text == QLatin1String("h"))
        return TaskPriority(TaskPriority::Level::High);
    if (text == QLatin1String("normal") || text == QLatin1String("n"))
        return TaskPriority(TaskPriority::Level::Normal);
    if (text == QLatin1String("low") || text == QLatin1String("l"))
        return TaskPriority(TaskPriority::Level::Low);
    return std::nullopt;
}

// No "@", or a ";" after the first character: the editor's address rule.
bool badAddressSyntax(const QString& addresses)
{
    return !addresses.contains(QLatin1Char('@')) || addresses.indexOf(QLatin1Char(';'), 1) >= 1;
}

// The first start on or after `start` that the rule names, as the editor moves the start date
// when days or a day of the month are chosen.
QDate startOnRule(const FrequencyRule& rule, const QDate& start, const QTime& time, const QDateTime& now)
{
    if (rule.isWeekdayRule()) {
        for (int i = 0; i < 7; ++i)
            if (rule.namesDayOf(start.addDays(i)))
                return start.addDays(i);
        return start;
    }
    if (rule.kind() != FrequencyRule::Kind::Monthly && rule.kind() != FrequencyRule::Kind::MonthEnd)
        return start;
    auto inMonth = [&rule](const QDate& any) {
        const int last = any.daysInMonth();
        const int day = rule.kind() == FrequencyRule::Kind::MonthEnd ? last : std::min(rule.dayOfMonth(), last);
        return QDate(any.year(), any.month(), day);
    };
    QDate date = inMonth(start);
    if (date < start || date < now.date() || (date == now.date() && time <= now.time()))
        date = inMonth(QDate(start.year(), start.month(), 1).addMonths(1));
    return date;
}

class Applier {
public:
    Applier(TaskRow row, const QVariantMap& fields, const QString& mailServer, const QDateTime& now)
        : row_(std::move(row)), fields_(fields), mailServer_(mailServer), now_(now)
    {}

    TaskRow apply(bool newTask)
    {
        for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
            if (!taskFieldNames().contains(it.key()))
                refuse(it.key(), TaskFieldsText::tr("no such setting"));
        if (has("program") && has("reminder"))
            refuse(QStringLiteral("reminder"),
                   TaskFieldsText::tr("a task runs a program or shows a reminder, not both"));
        if (newTask) {
            if (!has("program") && !has("reminder"))
                refuse(QStringLiteral("program"), TaskFieldsText::tr("a task needs a program or a reminder text"));
            if (!has("rule"))
                refuse(QStringLiteral("rule"), TaskFieldsText::tr("a task needs a rule"));
            if (!has("start"))
                refuse(QStringLiteral("start"), TaskFieldsText::tr("a task needs a start"));
        }
        if (has("on"))
            row_[Field::runTaskOn] = text("on").trimmed();
        if (has("reminder")) {
            row_[Field::task] = kReminderMarker;
            row_[Field::description] = text("reminder").trimmed();
            row_[Field::argsCheck] = flag(false);
            row_[Field::arguments].clear();
            row_[Field::stopAfter].clear();
        }
        if (has("program"))
            applyProgram();
        if (has("description"))
            row_[Field::description] = text("description").trimmed();
        applySchedule();
        applyConditions();
        applyMail("mail-on-launch", "launch-message", Field::emailOnLaunch, Field::launchMessage,
                  Field::launchAddresses);
        applyMail("mail-on-complete", "complete-message", Field::emailOnComplete, Field::completeMessage,
                  Field::completeAddresses);
        applyPolicies();
        if (has("priority")) {
            const std::optional<TaskPriority> p = priorityFrom(text("priority"));
            if (!p)
                refuse(QStringLiteral("priority"),
                       TaskFieldsText::tr("give high, normal or low, not \"%1\"").arg(text("priority")));
            row_[Field::priority] = p->text();
        }
        const int field = fieldHoldingSeparator(row_);
        if (field >= 0)
            refuse(nameOfField(field), separatorRefusalText(field));
        return row_;
    }

private:
    bool has(const char* name) const { return fields_.contains(QLatin1String(name)); }
    QString text(const char* name) const { return fields_.value(QLatin1String(name)).toString(); }

    [[noreturn]] static void refuse(const QString& name, const QString& reason)
    {
        throw Refusal{name + QStringLiteral(": ") + reason};
    }

    // The name a refusal of a row field gives: the setting that fills it.
    static QString nameOfField(int field)
    {
        switch (field) {
        case Field::task:
            return QStringLiteral("program");
        case Field::runTaskOn:
            return QStringLiteral("on");
        case Field::requiredFiles:
            return QStringLiteral("wait-for");
        case Field::arguments:
            return QStringLiteral("args");
        case Field::launchMessage:
            return QStringLiteral("launch-message");
        case Field::launchAddresses:
            return QStringLiteral("mail-on-launch");
        case Field::completeMessage:
            return QStringLiteral("complete-message");
        case Field::completeAddresses:
            return QStringLiteral("mail-on-complete");
        default:
            return QStringLiteral("description");
        }
    }

    void applyProgram()
    {
        const QString program = text("program").trimmed();
        // A program on another machine is that machine's to find; a local one must be a file here.
        if (row_[Field::runTaskOn].isEmpty() && (!program.startsWith(QLatin1Char('/')) || !QFileInfo(program).isFile()))
            refuse(QStringLiteral("program"), TaskFieldsText::tr("Unable to locate %1").arg(program) +
                                                  QStringLiteral(". ") +
                                                  TaskFieldsText::tr("Please verify the correct file name was given."));
        row_[Field::task] = program;
    }

    void applySchedule()
    {
        const bool reminder = isReminder(row_);
        if (has("args")) {
            const QString args = text("args").trimmed();
            if (reminder && !args.isEmpty())
                refuse(QStringLiteral("args"), TaskFieldsText::tr("a reminder takes no arguments"));
            row_[Field::argsCheck] = flag(!args.isEmpty());
            row_[Field::arguments] = args;
        }
        if (has("stop-after")) {
            const std::optional<StopAfter> limit = stopAfterFrom(text("stop-after"));
            if (!limit)
                refuse(QStringLiteral("stop-after"),
                       TaskFieldsText::tr("give 1h to 23h or 1m to 59m, or none, not \"%1\"").arg(text("stop-after")));
            if (reminder && limit->isLimit())
                refuse(QStringLiteral("stop-after"), TaskFieldsText::tr("a reminder takes no stop-after limit"));
            row_[Field::stopAfter] = limit->text();
        }
        if (has("skip-holidays"))
            row_[Field::skipHolidays] = flag(fields_.value(QStringLiteral("skip-holidays")).toBool());
        std::optional<FrequencyRule> rule;
        if (has("rule")) {
            QString reason;
            rule = ruleFromText(text("rule"), reason);
            if (!rule)
                refuse(QStringLiteral("rule"), reason);
            row_[Field::frequency] = rule->text();
        }
        if (!has("start") && !has("rule"))
            return;
        QDate date = datetext::parseDate(row_[Field::startDate]).value_or(QDate());
        QTime time = datetext::parseTime(row_[Field::startTime]).value_or(QTime());
        if (has("start")) {
            const QString typed = text("start").simplified();
            const QDateTime start = QDateTime::fromString(typed, QStringLiteral("yyyy-MM-dd HH:mm"));
            if (!start.isValid())
                refuse(QStringLiteral("start"),
                       TaskFieldsText::tr("the start \"%1\" does not read; give it as YYYY-MM-DD HH:MM").arg(typed));
            date = start.date();
            time = start.time();
            // The editor's checks of its date and time pickers.
            if (date < now_.date())
                refuse(QStringLiteral("start"),
                       TaskFieldsText::tr("Invalid start date. Start date cannot be prior to current day."));
            if (date <= now_.date() && time <= now_.time())
                refuse(QStringLiteral("start"),
                       TaskFieldsText::tr("Invalid start time. Start time cannot be in the past."));
        }
        if (!date.isValid())
            return;
        date = startOnRule(FrequencyRule::parse(row_[Field::frequency]), date, time, now_);
        row_[Field::startDate] = datetext::defaultText(date);
        if (time.isValid())
            row_[Field::startTime] = datetext::defaultText(time);
    }

    // The policy settings are the policy text's own keys; the ones not given keep their values.
    void applyPolicies()
    {
        QStringList given;
        for (const QString& key : policyNames())
            if (fields_.contains(key)) {
                const QString pair = key + QLatin1Char('=') + fields_.value(key).toString().trimmed().toLower();
                if (!parsePolicyText(pair))
                    refuse(key, TaskFieldsText::tr("\"%1\" is not a value of this policy; the values are %2")
                                    .arg(fields_.value(key).toString(), policyValuesText(key)));
                given << pair;
            }
        if (given.isEmpty())
            return;
        // An unreadable text is set anew, as the editor does when its policies are changed.
        QStringList pairs =
            policyText(readPolicies(row_).value_or(TaskPolicies{})).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& pair : given) {
            const QString key = pair.section(QLatin1Char('='), 0, 0);
            pairs.erase(std::remove_if(pairs.begin(), pairs.end(),
                                       [&](const QString& p) { return p.section(QLatin1Char('='), 0, 0) == key; }),
                        pairs.end());
            pairs << pair;
        }
        const std::optional<TaskPolicies> policies = parsePolicyText(pairs.join(QLatin1Char(' ')));
        if (!policies)
            refuse(given.front().section(QLatin1Char('='), 0, 0),
                   TaskFieldsText::tr("the policies do not read together"));
        writePolicies(row_, *policies);
    }

    static QString policyValuesText(const QString& key)
    {
        if (key == QLatin1String("missed"))
            return QStringLiteral("once, skip");
        if (key == QLatin1String("overlap"))
            return QStringLiteral("skip, queue-one, stop-and-restart");
        if (key == QLatin1String("retry-doubling") || key.startsWith(QLatin1String("wait-a")) ||
            key == QLatin1String("wait-network"))
            return QStringLiteral("on, off");
        if (key == QLatin1String("retry"))
            return QStringLiteral("0 - %1").arg(kMaxRetryCount);
        if (key == QLatin1String("retry-delay"))
            return QStringLiteral("1 - %1").arg(kMaxRetryDelayMinutes);
        if (key == QLatin1String("wait-deadline"))
            return QStringLiteral("0 - %1").arg(kMaxWaitDeadlineMinutes);
        return QStringLiteral("0 - %1").arg(kMaxRandomDelayMinutes);
    }

    void applyConditions()
    {
        if (!has("wait-for"))
            return;
        const QStringList files = listOf(fields_.value(QStringLiteral("wait-for")));
        for (const QString& file : files)
            if (!file.startsWith(QLatin1Char('/')))
                refuse(QStringLiteral("wait-for"),
                       TaskFieldsText::tr("Since you have selected \"Execute If File Exists\", you must enter in the "
                                          "FULL PATH the to the file(s) that must exist in order for the task to "
                                          "execute (e.g. /tmp/todaysfile.txt). If there is more than one file that "
                                          "must exist, separate each file by a space."));
        row_[Field::fileCheck] = flag(!files.isEmpty());
        row_[Field::requiredFiles] = files.join(QLatin1Char(' '));
    }

    void applyMail(const char* addressesName, const char* messageName, int onField, int messageField,
                   int addressesField)
    {
        if (!has(addressesName)) {
            if (has(messageName) && readsAsOne(row_[static_cast<size_t>(onField)]))
                row_[static_cast<size_t>(messageField)] = text(messageName).trimmed();
            else if (has(messageName))
                refuse(QLatin1String(messageName), TaskFieldsText::tr("a message needs the addresses to send it to"));
            return;
        }
        const QStringList addresses = listOf(fields_.value(QLatin1String(addressesName)));
        if (addresses.isEmpty()) {
            row_[static_cast<size_t>(onField)] = flag(false);
            row_[static_cast<size_t>(messageField)].clear();
            row_[static_cast<size_t>(addressesField)].clear();
            return;
        }
        const QString name = QLatin1String(addressesName);
        if (mailServer_.trimmed().isEmpty())
            refuse(name, TaskFieldsText::tr("Unable to locate your email server. In order for Skedo to send an email, "
                                            "you must first configure Skedo to your email server."));
        const QString joined = addresses.join(QLatin1Char(' '));
        if (badAddressSyntax(joined))
            refuse(name, TaskFieldsText::tr("The proper syntax for the \"to email\" address would be "
                                            "someone@example.com (e.g. jane.doe@example.org). If you want to send the "
                                            "message to multiple email addresses, separate each email address by a "
                                            "space and NOT a semicolon."));
        QString message = has(messageName) ? text(messageName).trimmed() : row_[static_cast<size_t>(messageField)];
        // The editor refuses a blank message; without one given, the task's own words stand in.
        if (message.isEmpty())
            message = row_[Field::description].isEmpty() ? row_[Field::task] : row_[Field::description];
        row_[static_cast<size_t>(onField)] = flag(true);
        row_[static_cast<size_t>(messageField)] = message;
        row_[static_cast<size_t>(addressesField)] = joined;
    }

    TaskRow row_;
    const QVariantMap& fields_;
    QString mailServer_;
    QDateTime now_;
};

} // namespace

QStringList policyNames()
{
    return {QStringLiteral("missed"),         QStringLiteral("retry"),         QStringLiteral("retry-delay"),
            QStringLiteral("retry-doubling"), QStringLiteral("overlap"),       QStringLiteral("wait-ac"),
            QStringLiteral("wait-network"),   QStringLiteral("wait-deadline"), QStringLiteral("random-delay")};
}

QStringList taskFieldNames()
{
    return policyNames() + QStringList{QStringLiteral("program"),
                                       QStringLiteral("reminder"),
                                       QStringLiteral("args"),
                                       QStringLiteral("rule"),
                                       QStringLiteral("start"),
                                       QStringLiteral("stop-after"),
                                       QStringLiteral("skip-holidays"),
                                       QStringLiteral("wait-for"),
                                       QStringLiteral("priority"),
                                       QStringLiteral("on"),
                                       QStringLiteral("description"),
                                       QStringLiteral("mail-on-launch"),
                                       QStringLiteral("launch-message"),
                                       QStringLiteral("mail-on-complete"),
                                       QStringLiteral("complete-message")};
}

TaskRow newTaskRow(int number)
{
    TaskRow row;
    row[Field::number] = QString::number(number);
    row[Field::status] = statustext::active;
    for (const int f :
         {Field::fileCheck, Field::argsCheck, Field::emailOnLaunch, Field::skipHolidays, Field::emailOnComplete})
        row[static_cast<size_t>(f)] = flag(false);
    row[Field::priority] = TaskPriority(TaskPriority::Level::Normal).text();
    return row;
}

FieldsOutcome applyTaskFields(const TaskRow& base, const QVariantMap& fields, bool newTask, const QString& mailServer,
                              const QDateTime& now)
{
    FieldsOutcome outcome;
    try {
        outcome.row = Applier(base, fields, mailServer, now).apply(newTask);
    } catch (const Refusal& refusal) {
        outcome.refusal = refusal.text;
    }
    return outcome;
}

} // namespace skedo
