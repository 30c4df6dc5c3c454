// A task row written for a terminal and for scripts, fields under the names the editor gives them.
#include "cli/TaskForms.h"

#include "store/TextNumber.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace skedo::cli {
namespace {

QJsonArray addressList(const QString& text)
{
    QJsonArray list;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            list.append(address);
    }
    return list;
}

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
    QJsonObject o;
    o[QStringLiteral("number")] = field(row, Field::number).toInt();
    o[QStringLiteral("task")] = field(row, Field::task);
    o[QStringLiteral("reminder")] = isReminder(row);
    o[QStringLiteral("arguments")] =
        readsAsOne(field(row, Field::argsCheck)) ? field(row, Field::arguments) : QString();
    o[QStringLiteral("description")] = field(row, Field::description);
    o[QStringLiteral("startDate")] = field(row, Field::startDate);
    o[QStringLiteral("startTime")] = field(row, Field::startTime);
    o[QStringLiteral("frequency")] = field(row, Field::frequency);
    o[QStringLiteral("status")] = field(row, Field::status);
    o[QStringLiteral("runTaskOn")] = field(row, Field::runTaskOn);
    o[QStringLiteral("waitForFiles")] = readsAsOne(field(row, Field::fileCheck));
    o[QStringLiteral("requiredFiles")] = field(row, Field::requiredFiles);
    o[QStringLiteral("skipHolidays")] = readsAsOne(field(row, Field::skipHolidays));
    o[QStringLiteral("stopAfter")] = field(row, Field::stopAfter);
    o[QStringLiteral("priority")] = field(row, Field::priority);
    o[QStringLiteral("mailOnLaunch")] = readsAsOne(field(row, Field::emailOnLaunch));
    o[QStringLiteral("launchAddresses")] = addressList(field(row, Field::launchAddresses));
    o[QStringLiteral("mailOnComplete")] = readsAsOne(field(row, Field::emailOnComplete));
    o[QStringLiteral("completeAddresses")] = addressList(field(row, Field::completeAddresses));
    return o;
}

} // namespace skedo::cli
