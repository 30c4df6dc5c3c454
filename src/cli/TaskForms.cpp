// A task row written for a terminal and for scripts, fields under the names the editor gives them.
#include "cli/TaskForms.h"

#include "bus/TaskMap.h"
#include "store/TextNumber.h"

namespace skedo::cli {
namespace {

QString field(const TaskRow& row, int f)
{
    return row[static_cast<size_t>(f)];
}

} // namespace

QString listLine(const TaskRow& row)
{
    return QStringList{field(row, Field::number), field(row, Field::status), field(row, Field::frequency),
                       (field(row, Field::startDate) + QLatin1Char(' ') + field(row, Field::startTime)).trimmed(),
                       field(row, Field::task)}
        .join(QLatin1Char('\t'));
}

QString detailLines(const TaskRow& row)
{
    const struct {
        const char* label;
        int field;
    } shown[] = {
        {"Number", Field::number},
        {"Task", Field::task},
        {"Arguments", Field::arguments},
        {"Description", Field::description},
        {"Start Date", Field::startDate},
        {"Start Time", Field::startTime},
        {"Frequency", Field::frequency},
        {"Status", Field::status},
        {"Run Task On", Field::runTaskOn},
        {"Required Files", Field::requiredFiles},
        {"Skip Holidays", Field::skipHolidays},
        {"Stop After", Field::stopAfter},
        {"Priority", Field::priority},
        {"Launch Addresses", Field::launchAddresses},
        {"Completion Addresses", Field::completeAddresses},
    };
    QString text;
    for (const auto& line : shown)
        text += QString::fromLatin1(line.label) + QStringLiteral(": ") + field(row, line.field) + QLatin1Char('\n');
    return text;
}

QJsonObject taskObject(const TaskRow& row)
{
    // The bus service's own form, so that a script reads the same names from either.
    return QJsonObject::fromVariantMap(taskMap(row));
}

} // namespace skedo::cli
