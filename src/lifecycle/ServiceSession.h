// What this copy learned about the service at start-up: the timer interval.
#pragma once

namespace skedo {

struct ServiceSession {
    int ntSvcInterval = 10000; // tmrNtSvc, which has no tick of its own
};

ServiceSession& serviceSession();

} // namespace skedo
