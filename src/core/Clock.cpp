// The clock registry and the moment held for one launch.
#include "core/Clock.h"
#include "core/HeldMoment.h"

#include <QThread>

namespace skedo {
namespace {
const Clock* installedClock = nullptr;

// Per thread: another thread's reading goes on while this one holds its moment.
thread_local QDateTime heldMoment;
thread_local qint64 heldMs = 0;
thread_local int heldLoopLevel = -1;

int loopLevel()
{
    return QThread::currentThread()->loopLevel();
}

QDateTime readClock()
{
    return installedClock ? installedClock->now() : QDateTime::currentDateTime();
}

bool holding()
{
    return heldLoopLevel >= 0 && heldLoopLevel == loopLevel();
}
} // namespace

QDateTime now()
{
    return holding() ? heldMoment : readClock();
}

qint64 nowMsecs()
{
    return holding() ? heldMs : readClock().toMSecsSinceEpoch();
}

void setClock(const Clock* installed)
{
    installedClock = installed;
}

HeldMoment::HeldMoment() : outer_(heldMoment), outerMs_(heldMs), outerLoopLevel_(heldLoopLevel)
{
    const int level = loopLevel();
    if (heldLoopLevel == level)
        return; // the outer hold's moment stands
    heldMoment = readClock();
    heldMs = heldMoment.toMSecsSinceEpoch();
    heldLoopLevel = level;
}

HeldMoment::~HeldMoment()
{
    heldMoment = outer_;
    heldMs = outerMs_;
    heldLoopLevel = outerLoopLevel_;
}

} // namespace skedo
