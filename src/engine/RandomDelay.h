// The random delay of a task's occurrence: chosen afresh for each start, within its window.
#pragma once

#include <QRandomGenerator>
#include <QtGlobal>

namespace skedo {

// A delay from 0 up to and including maxMinutes minutes, to the millisecond, every value of the
// window equally likely; 0 for a window of 0 or less.
qint64 chooseRandomDelayMs(int maxMinutes, QRandomGenerator& generator);
qint64 chooseRandomDelayMs(int maxMinutes);

} // namespace skedo
