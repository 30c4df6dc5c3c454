// The texts of the task grid's cells.
#include "ui/GridText.h"

#include <array>

namespace skedo::gridtext {

QString columnTitle(int column)
{
    static const std::array<QString, kColumnCount> titles = {
        QStringLiteral("Number"),     QStringLiteral("Task"),        QStringLiteral("Start Date"),
        QStringLiteral("Start Time"), QStringLiteral("Run Task On"), QStringLiteral("Frequency"),
        QStringLiteral("Status"),     QStringLiteral("Description")};
    return column >= 0 && column < kColumnCount ? titles[static_cast<size_t>(column)] : QString();
}

int relativeWidth(int column)
{
    static constexpr std::array<int, kColumnCount> widths = {1323, 4587, 1853, 1853, 2469, 1764, 1411, 2540};
    return column >= 0 && column < kColumnCount ? widths[static_cast<size_t>(column)] : 0;
}

QString runTaskOnText(const QString& runTaskOn)
{
    const QString machine = runTaskOn.trimmed();
    if (machine.isEmpty())
        return QStringLiteral("Local Machine");
    return runTaskOn.left(1) + runTaskOn.mid(1).toLower();
}

QString frequencyColumnText(const QString& frequency)
{
    const qsizetype space = frequency.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : frequency.left(space + 1);
}

QString cell(const TaskRow& row, int taskNumber, int column)
{
    switch (column) {
    case 0:
        return QString::number(taskNumber);
    case 1:
        return row[Field::task];
    case 2:
        return row[Field::startDate];
    case 3:
        return row[Field::startTime];
    case 4:
        return runTaskOnText(row[Field::runTaskOn]);
    case 5:
        return frequencyColumnText(row[Field::frequency]);
    case 6:
        return row[Field::status];
    case 7:
        return row[Field::description];
    default:
        return {};
    }
}

} // namespace skedo::gridtext
