// The process-wide service session state.
#include "lifecycle/ServiceSession.h"

namespace skedo {

ServiceSession& serviceSession()
{
    static ServiceSession session;
    return session;
}

} // namespace skedo
