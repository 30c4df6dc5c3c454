// The clock registry.
#include "core/Clock.h"

namespace skedo {
namespace {
const Clock* installedClock = nullptr;
}

QDateTime now()
{
    return installedClock ? installedClock->now() : QDateTime::currentDateTime();
}

void setClock(const Clock* installed)
{
    installedClock = installed;
}

} // namespace skedo
