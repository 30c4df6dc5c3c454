// How the layers below the activity log write to the log and the message pane.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// Filled by the activity log as soon as it is linked into a program; until then (and in a program
// without it) both go to standard error.
struct EventSink {
    std::function<void(const QString& message)> writeLog;
    std::function<void(const QString& message)> reportEvent; // the pane, then the log
};

EventSink& eventSink();

// writeLog of the activity log.
void logEvent(const QString& message);
// reportEvent of the activity log: the message pane first, then the log.
void reportToUser(const QString& message);

} // namespace skedo
