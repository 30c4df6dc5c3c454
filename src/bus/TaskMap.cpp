// The fields of a row under the names scripts read, flags as booleans and address lists as lists.
#include "bus/TaskMap.h"

#include "store/TaskPolicies.h"
#include "store/TextNumber.h"

#include <QRegularExpression>

namespace skedo {
namespace {

QStringList addressList(const QString& text)
{
    QStringList list;
    for (const QString& part : text.split(QRegularExpression(QStringLiteral("[;,\\s]")), Qt::SkipEmptyParts))
        list << part;
    return list;
}

} // namespace

QVariantMap taskMap(const TaskRow& row)
{
    QVariantMap m;
    m[QStringLiteral("number")] = row[Field::number].toInt();
    m[QStringLiteral("task")] = row[Field::task];
    m[QStringLiteral("reminder")] = isReminder(row);
    m[QStringLiteral("arguments")] = readsAsOne(row[Field::argsCheck]) ? row[Field::arguments] : QString();
    m[QStringLiteral("description")] = row[Field::description];
    m[QStringLiteral("startDate")] = row[Field::startDate];
    m[QStringLiteral("startTime")] = row[Field::startTime];
    m[QStringLiteral("frequency")] = row[Field::frequency];
    m[QStringLiteral("status")] = row[Field::status];
    m[QStringLiteral("runTaskOn")] = row[Field::runTaskOn];
    m[QStringLiteral("waitForFiles")] = readsAsOne(row[Field::fileCheck]);
    m[QStringLiteral("requiredFiles")] = row[Field::requiredFiles];
    m[QStringLiteral("skipHolidays")] = readsAsOne(row[Field::skipHolidays]);
    m[QStringLiteral("stopAfter")] = row[Field::stopAfter];
    m[QStringLiteral("priority")] = row[Field::priority];
    m[QStringLiteral("mailOnLaunch")] = readsAsOne(row[Field::emailOnLaunch]);
    m[QStringLiteral("launchAddresses")] = addressList(row[Field::launchAddresses]);
    m[QStringLiteral("mailOnComplete")] = readsAsOne(row[Field::emailOnComplete]);
    m[QStringLiteral("completeAddresses")] = addressList(row[Field::completeAddresses]);
    m[QStringLiteral("policies")] = row[kPolicyField]; // the policy text, kept as read when it does not read
    return m;
}

} // namespace skedo
