// How a command that changes tasks reaches the task table: through the running program's bus
// service, so that its table and its file stay the one truth, or, with no copy running, the task
// file itself under the lock the scheduler takes.
#pragma once

#include <QString>
#include <QVariantList>

namespace skedo::cli {

enum class Reach {
    Scheduler, // a copy runs for this data folder and answers on the session bus
    File,      // none runs: this process holds the data folder's lock until it ends
    Refused,   // the reason is on standard error
};

// With `schedulerOnly` (run, stop) a folder without a running copy is refused.
Reach reachTasks(bool schedulerOnly);

struct SchedulerReply {
    bool ok = false;
    QVariantList values;
    QString error; // the refusal's text when not ok
};
// Calls a method of the running copy's service and waits for its answer.
SchedulerReply callScheduler(const QString& method, const QVariantList& arguments);

} // namespace skedo::cli
