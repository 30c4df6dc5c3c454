// One reading of the clock for all the steps of one launch.
#pragma once

#include <QDateTime>

namespace skedo {

// While one lives, now() on its thread answers the moment read when it was made: the steps of a
// launch (its due test, its record, its start line, its next start) see one instant, and the local
// time is converted once instead of at every step. Nested holds keep the outer moment. An event
// loop run inside the hold (a modal box a window opens) reads the clock afresh, since the time
// goes on there.
class HeldMoment {
public:
    HeldMoment();
    ~HeldMoment();
    HeldMoment(const HeldMoment&) = delete;
    HeldMoment& operator=(const HeldMoment&) = delete;

private:
    QDateTime outer_;
    qint64 outerMs_ = 0;
    int outerLoopLevel_ = -1;
};

// now().toMSecsSinceEpoch(), converted from local time once per held moment instead of at each
// call (a conversion from local time costs about as much as reading the clock).
qint64 nowMsecs();

} // namespace skedo
