// The process-wide lifecycle signals.
#include "lifecycle/LifecycleSignals.h"

namespace skedo {

LifecycleSignals& lifecycleSignals()
{
    static LifecycleSignals instance;
    return instance;
}

} // namespace skedo
