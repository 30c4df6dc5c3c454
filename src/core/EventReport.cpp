// The event sink through which the store and start-up reach the activity log.
#include "core/EventReport.h"

#include <cstdio>

namespace skedo {
namespace {

void toStandardError(const QString& message)
{
    std::fprintf(stderr, "skedo: %s\n", qPrintable(message));
}

} // namespace

EventSink& eventSink()
{
    static EventSink sink;
    return sink;
}

void logEvent(const QString& message)
{
    if (eventSink().writeLog)
        eventSink().writeLog(message);
    else
        toStandardError(message);
}

void reportToUser(const QString& message)
{
    if (eventSink().reportEvent)
        eventSink().reportEvent(message);
    else
        toStandardError(message);
}

} // namespace skedo
