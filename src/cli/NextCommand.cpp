// skedo next N [--count K]: the task's coming starts, by the engine's own next-start step.
#include "cli/CliCommands.h"
#include "cli/CliData.h"

#include "core/DateText.h"
#include "engine/NextStart.h"
#include "store/TextNumber.h"

#include <QCoreApplication>

namespace skedo::cli {
namespace {

struct NextCommandText {
    Q_DECLARE_TR_FUNCTIONS(NextCommand)
};

QString startText(const StartMoment& start)
{
    return datetext::shortDate(start.date) + QLatin1Char(' ') +
           (datetext::clock24() ? datetext::hhmm(start.time) : datetext::hhmmAmPm(start.time));
}

} // namespace

int nextStarts(const Request& request)
{
    const TaskRead read = readTasksOrRefuse();
    if (!read.rows)
        return kRefused;
    const std::optional<int> n = taskNumber(request.words.value(0), read.taskCount());
    if (!n)
        return kRefused;
    const TaskRow& row = (*read.rows)[static_cast<size_t>(*n)];
    const std::optional<QDate> date = datetext::parseDate(row[Field::startDate]);
    const std::optional<QTime> time = datetext::parseTime(row[Field::startTime]);
    if (!date) {
        refuse(NextCommandText::tr("task %1 has no start date that reads").arg(*n));
        return kRefused;
    }
    QString reason;
    const std::optional<HolidayTest> holidays = readHolidays(reason);
    if (!holidays) {
        refuse(reason);
        return kRefused;
    }
    // The stored start is the next one; the rule's steps give the ones after it.
    const StartMoment stored{*date, time.value_or(QTime())};
    const int count = request.count.value_or(5);
    writeOut(startText(stored) + QLatin1Char('\n'));
    const QList<StartMoment> after = upcomingStarts(FrequencyRule::parse(row[Field::frequency]), stored,
                                                    readsAsOne(row[Field::skipHolidays]), count - 1, *holidays);
    for (const StartMoment& start : after)
        writeOut(startText(start) + QLatin1Char('\n'));
    return kDone;
}

} // namespace skedo::cli
