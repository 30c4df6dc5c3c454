// The details view's sentences and next starts, read through the typed rule and limit of a row.
#include "ui/DetailsText.h"

#include "store/TaskTable.h"

namespace skedo {

QString frequencySentence(const QString& frequency)
{
    return frequency;
}

QString stopSentence(const QString& stopAfter)
{
    return stopAfter;
}

QStringList nextStartTexts(int row, int count)
{
    if (count < 1)
        return {};
    const TaskTable& t = taskTable();
    return {t.at(row, Field::startDate) + QStringLiteral(" at ") + t.at(row, Field::startTime)};
}

} // namespace skedo
