// The mappable forms: "*/N * * * *" (N dividing the hour) is "Minute N"; "M */N * * *" (N dividing
// the day) "Hourly N"; "M H * * DAYS" "Daily DAYS"; "M H D * *" (D up to 28) "Monthly D". Every
// other schedule would run at other times under Skedo, and is refused with its reason.
#include "cli/CrontabLine.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStandardPaths>

#include <bitset>
#include <optional>

namespace skedo::cli {
namespace {

struct CrontabLineText {
    Q_DECLARE_TR_FUNCTIONS(CrontabLine)
};

struct Refusal {
    QString reason;
};

[[noreturn]] void refuse(const QString& reason)
{
    throw Refusal{reason};
}

const char* const kMonthNames[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
const char* const kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};

// A field's value: a number, or for months and weekdays a three-letter name.
int valueOf(const QString& word, int low, int high, const char* const* names, int nameCount)
{
    for (int i = 0; i < nameCount; ++i)
        if (word.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return low + i;
    bool ok = false;
    const int v = word.toInt(&ok);
    if (!ok || v < low || v > high)
        refuse(CrontabLineText::tr("\"%1\" is not a value from %2 to %3").arg(word).arg(low).arg(high));
    return v;
}

// The values a field names, as cron reads it.
std::bitset<64> valuesOf(const QString& field, int low, int high, const char* const* names = nullptr, int nameCount = 0)
{
    std::bitset<64> set;
    for (const QString& part : field.split(QLatin1Char(','))) {
        QString range = part;
        int step = 1;
        const qsizetype slash = part.indexOf(QLatin1Char('/'));
        if (slash >= 0) {
            range = part.left(slash);
            bool ok = false;
            step = part.mid(slash + 1).toInt(&ok);
            if (!ok || step < 1)
                refuse(CrontabLineText::tr("\"%1\" is not a step").arg(part.mid(slash + 1)));
        }
        int from = low;
        int to = high;
        if (range != QLatin1String("*")) {
            const qsizetype dash = range.indexOf(QLatin1Char('-'));
            from = valueOf(dash < 0 ? range : range.left(dash), low, high, names, nameCount);
            to = dash < 0 ? (slash >= 0 ? high : from) : valueOf(range.mid(dash + 1), low, high, names, nameCount);
        }
        for (int v = from; v <= to; v += step)
            set.set(static_cast<size_t>(v));
    }
    return set;
}

bool isStar(const QString& field)
{
    return field == QLatin1String("*");
}

// "*/N": N; "*": 1; nothing for any other form.
std::optional<int> everyStep(const QString& field)
{
    if (isStar(field))
        return 1;
    static const QRegularExpression step(QStringLiteral("^\\*/(\\d+)$"));
    const QRegularExpressionMatch m = step.match(field);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toInt();
}

std::optional<int> single(const QString& field, int low, int high)
{
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    if (!number.match(field).hasMatch())
        return std::nullopt;
    const int v = field.toInt();
    if (v < low || v > high)
        return std::nullopt;
    return v;
}

struct Schedule {
    QString minute, hour, dayOfMonth, month, weekday;
};

// The Skedo rule of a schedule, or a refusal.
QString ruleOf(const Schedule& s)
{
    if (!isStar(s.month))
        refuse(CrontabLineText::tr("it runs in chosen months only, and no Skedo rule does"));
    if (const std::optional<int> n = everyStep(s.minute)) {
        if (!isStar(s.hour) || !isStar(s.dayOfMonth) || !isStar(s.weekday))
            refuse(CrontabLineText::tr("it repeats by the minute within chosen hours or days"));
        if (60 % *n != 0)
            refuse(CrontabLineText::tr("a step of %1 minutes does not divide the hour, and cron starts again at "
                                       "each full hour")
                       .arg(*n));
        return QStringLiteral("Minute %1").arg(*n);
    }
    if (!single(s.minute, 0, 59))
        refuse(CrontabLineText::tr("it runs at several minutes of the hour"));
    if (const std::optional<int> n = everyStep(s.hour)) {
        if (!isStar(s.dayOfMonth) || !isStar(s.weekday))
            refuse(CrontabLineText::tr("it repeats by the hour on chosen days"));
        if (24 % *n != 0)
            refuse(CrontabLineText::tr("a step of %1 hours does not divide the day, and cron starts again at "
                                       "each midnight")
                       .arg(*n));
        return QStringLiteral("Hourly %1").arg(*n);
    }
    if (!single(s.hour, 0, 23))
        refuse(CrontabLineText::tr("it runs at several hours of the day"));
    const bool everyDay = isStar(s.dayOfMonth);
    if (!everyDay && !isStar(s.weekday))
        refuse(CrontabLineText::tr("it names days of the month and weekdays, which cron runs on either"));
    if (!everyDay) {
        const std::optional<int> day = single(s.dayOfMonth, 1, 31);
        if (!day)
            refuse(CrontabLineText::tr("it runs on several days of the month"));
        if (*day > 28)
            refuse(CrontabLineText::tr("cron skips the months without a day %1; Skedo would run on their last day")
                       .arg(*day));
        return QStringLiteral("Monthly %1").arg(*day);
    }
    if (s.weekday.contains(QLatin1Char('/')))
        refuse(CrontabLineText::tr("a step inside a range of weekdays"));
    std::bitset<64> days = valuesOf(s.weekday, 0, 7, kDayNames, 7);
    if (days.test(7))
        days.set(0); // 7 is Sunday too
    static const char* const order[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    QString rule = QStringLiteral("Daily");
    int count = 0;
    for (int d = 0; d < 7; ++d)
        if (days.test(static_cast<size_t>((d + 1) % 7))) {
            rule += QLatin1Char(' ') + QLatin1String(order[d]);
            ++count;
        }
    if (count == 1)
        rule.replace(0, 5, QStringLiteral("Weekly"));
    return rule;
}

// The first minute after `now` at which cron runs the schedule.
QDateTime firstRun(const Schedule& s, const QDateTime& now)
{
    const std::bitset<64> minutes = valuesOf(s.minute, 0, 59);
    const std::bitset<64> hours = valuesOf(s.hour, 0, 23);
    const std::bitset<64> days = valuesOf(s.dayOfMonth, 1, 31);
    std::bitset<64> weekdays = valuesOf(s.weekday, 0, 7, kDayNames, 7);
    if (weekdays.test(7))
        weekdays.set(0);
    QDateTime t(now.date(), QTime(now.time().hour(), now.time().minute()));
    for (int i = 0; i < 60 * 24 * 62; ++i) {
        t = t.addSecs(60);
        const QDate d = t.date();
        if (minutes.test(static_cast<size_t>(t.time().minute())) && hours.test(static_cast<size_t>(t.time().hour())) &&
            days.test(static_cast<size_t>(d.day())) && weekdays.test(static_cast<size_t>(d.dayOfWeek() % 7)))
            return t;
    }
    refuse(CrontabLineText::tr("it does not run within two months"));
}

// "program args" for a plain command; the shell for one that needs it, as cron runs every line.
void commandOf(const QString& command, const QString& searchPath, QVariantMap& fields)
{
    if (command.contains(QLatin1Char('%')))
        refuse(CrontabLineText::tr("a \"%\" in the command is standard input for cron, which a task does not give"));
    // A task's arguments are split at blanks and read by the launcher's quoting, which drops "<...>".
    if (command.contains(QLatin1Char('"')) || command.contains(QLatin1Char('<')) || command.contains(QLatin1Char('>')))
        refuse(CrontabLineText::tr("the command holds quotes or redirections that a task's arguments cannot carry"));
    static const QRegularExpression shellSigns(QStringLiteral("[|&;$`'\\\\*?~(){}\\[\\]#=!]"));
    const QStringList words = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (command.contains(shellSigns) || command.contains(QLatin1Char('\t'))) {
        fields[QStringLiteral("program")] = QStringLiteral("/bin/sh");
        fields[QStringLiteral("args")] = QStringLiteral("-c \"") + command + QLatin1Char('"');
        return;
    }
    QString program = words.value(0);
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program, searchPath.split(QLatin1Char(':')));
        if (found.isEmpty())
            refuse(CrontabLineText::tr("%1 is not in the crontab's PATH").arg(program));
        program = found;
    } else if (!program.startsWith(QLatin1Char('/'))) {
        refuse(CrontabLineText::tr("%1 is not a full path").arg(program));
    }
    fields[QStringLiteral("program")] = program;
    if (words.size() > 1)
        fields[QStringLiteral("args")] = QStringList(words.mid(1)).join(QLatin1Char(' '));
}

} // namespace

CrontabLine readCrontabLine(const QString& text, const QDateTime& now, const QString& searchPath)
{
    CrontabLine line;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return line;
    static const QRegularExpression environment(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*)$"));
    if (const QRegularExpressionMatch m = environment.match(trimmed); m.hasMatch()) {
        line.kind = CrontabLine::Kind::Environment;
        line.name = m.captured(1);
        line.value = m.captured(2).trimmed();
        if (line.value.size() >= 2 &&
            (line.value.startsWith(QLatin1Char('"')) || line.value.startsWith(QLatin1Char('\''))) &&
            line.value.endsWith(line.value.front()))
            line.value = line.value.mid(1, line.value.size() - 2);
        return line;
    }
    try {
        QStringList words = trimmed.split(QRegularExpression(QStringLiteral("\\s+")));
        Schedule s;
        int commandAt = 5;
        if (words[0].startsWith(QLatin1Char('@'))) {
            const QString word = words[0].toLower();
            const struct {
                const char* name;
                Schedule schedule;
            } specials[] = {
                {"@hourly", {"0", "*", "*", "*", "*"}},   {"@daily", {"0", "0", "*", "*", "*"}},
                {"@midnight", {"0", "0", "*", "*", "*"}}, {"@weekly", {"0", "0", "*", "*", "0"}},
                {"@monthly", {"0", "0", "1", "*", "*"}},
            };
            bool known = false;
            for (const auto& special : specials)
                if (word == QLatin1String(special.name)) {
                    s = special.schedule;
                    known = true;
                }
            if (!known)
                refuse(word == QLatin1String("@reboot")
                           ? CrontabLineText::tr("@reboot runs at start-up, not on a clock")
                           : CrontabLineText::tr("%1 has no Skedo rule").arg(words[0]));
            commandAt = 1;
        } else {
            if (words.size() < 6)
                refuse(CrontabLineText::tr("it has no command after its five times"));
            s = {words[0], words[1], words[2], words[3], words[4]};
        }
        // The command keeps its own blanks: it is the text after the times.
        QString command = trimmed;
        for (int i = 0; i < commandAt; ++i)
            command = command.mid(command.indexOf(words[i]) + words[i].size()).trimmed();
        if (command.isEmpty())
            refuse(CrontabLineText::tr("it has no command"));
        // Every field is read in full first, so that a value out of range is refused as that.
        valuesOf(s.minute, 0, 59);
        valuesOf(s.hour, 0, 23);
        valuesOf(s.dayOfMonth, 1, 31);
        valuesOf(s.month, 1, 12, kMonthNames, 12);
        valuesOf(s.weekday, 0, 7, kDayNames, 7);
        const QString rule = ruleOf(s);
        const QDateTime start = firstRun(s, now);
        commandOf(command, searchPath, line.fields);
        line.fields[QStringLiteral("rule")] = rule;
        line.fields[QStringLiteral("start")] = start.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
        line.fields[QStringLiteral("description")] = command;
        line.kind = CrontabLine::Kind::Task;
    } catch (const Refusal& refusal) {
        line.kind = CrontabLine::Kind::Refused;
        line.reason = refusal.reason;
    }
    return line;
}

} // namespace skedo::cli
