// Shared pieces of the engine benchmarks: a private data folder, task rows, medians.
#pragma once

#include "TaskRows.h"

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

// Task rows put as the engine tests put them.
using test::putTask;

template <typename T> T median(std::vector<T> values)
{
    if (values.empty())
        return T{};
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The frequencies of every rule, used in turn by the benchmarks.
inline const QStringList kRules = {QStringLiteral("Once"),
                                   QStringLiteral("Minute 15"),
                                   QStringLiteral("Hourly 2"),
                                   QStringLiteral("Daily mon tue wed thu fri"),
                                   QStringLiteral("Weekly fri"),
                                   QStringLiteral("Monthly 15"),
                                   QStringLiteral("Monthly Month End")};

} // namespace skedo::bench
