// Shared pieces of the engine benchmarks: a private data folder, task rows, medians.
#pragma once

#include "core/DateText.h"
#include "store/TaskTable.h"

#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace skedo::bench {

// Points SKEDO_DIR and the settings at a private folder for the life of the object.
class PrivateFolder {
public:
    PrivateFolder()
    {
        qputenv("SKEDO_DIR", QFile::encodeName(dir_.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.filePath(QStringLiteral("config"))));
    }
    QString file(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

inline void putTask(int row, const QString& task, const QDateTime& start, const QString& frequency)
{
    TaskTable& t = taskTable();
    t.at(row, Field::number) = QString::number(row);
    t.at(row, Field::task) = task;
    t.at(row, Field::startDate) = datetext::shortDate(start.date());
    t.at(row, Field::startTime) = datetext::hhmmAmPm(start.time());
    t.at(row, Field::status) = statustext::active;
    t.at(row, Field::frequency) = frequency;
    for (int f : {Field::fileCheck, Field::argsCheck, Field::emailOnLaunch, Field::skipHolidays, Field::emailOnComplete})
        t.at(row, f) = QStringLiteral("0");
    t.at(row, Field::priority) = QStringLiteral("n");
    t.taskCount = std::max(t.taskCount, row);
}

template <typename T>
T median(std::vector<T> values)
{
    if (values.empty())
        return T{};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The frequencies of every rule, used in turn by the benchmarks.
inline const QStringList kRules = {
    QStringLiteral("Once"),          QStringLiteral("Minute 15"),  QStringLiteral("Hourly 2"),
    QStringLiteral("Daily mon tue wed thu fri"), QStringLiteral("Weekly fri"), QStringLiteral("Monthly 15"),
    QStringLiteral("Monthly Month End")};

} // namespace skedo::bench
