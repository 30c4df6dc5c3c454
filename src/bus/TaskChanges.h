// The changes a terminal or a bus client makes to the task table: the store's and the monitor's
// own operations, run without a window to answer their questions, each ending in the save.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

namespace skedo {

struct ChangeOutcome {
    bool done = false;
    int task = 0;    // the task's number (a new task's)
    QString message; // the refusal when not done; otherwise what the store had to say, if anything
};

ChangeOutcome addTask(const QVariantMap& fields, const QDateTime& now);
ChangeOutcome updateTask(int n, const QVariantMap& fields, const QDateTime& now);
ChangeOutcome removeTask(int n);
ChangeOutcome setTaskActive(int n, bool active);
// Run now and stop need the scheduler: only the running program calls them.
ChangeOutcome runTaskNow(int n);
ChangeOutcome stopTask(int n);

// The refusal for a number that names no task.
QString noSuchTaskText(const QString& word);

} // namespace skedo
