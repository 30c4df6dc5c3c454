// Choosing the random delay of an occurrence.
#include "engine/RandomDelay.h"

namespace skedo {

qint64 chooseRandomDelayMs(int maxMinutes, QRandomGenerator& generator)
{
    if (maxMinutes <= 0)
        return 0;
    const quint64 windowMs = static_cast<quint64>(maxMinutes) * 60'000;
    // bounded() is uniform (no modulo bias); the window's last millisecond included.
    return static_cast<qint64>(generator.bounded(windowMs + 1));
}

qint64 chooseRandomDelayMs(int maxMinutes)
{
    return chooseRandomDelayMs(maxMinutes, *QRandomGenerator::global());
}

} // namespace skedo
