// A check a window waits for ends after a time limit, as an unreachable machine, instead of staying open.
#include "ui/RemoteCheckWatch.h"

#include "remote/RemoteCheck.h"

namespace skedo {

int& checkTimeLimitMs()
{
    static int limit = 10000;
    return limit;
}

void startWindowCheck(const CheckRequest& request)
{
    remoteCheck().start(request, checkTimeLimitMs());
}

void watchRunningCheck()
{
    remoteCheck().limitTime(checkTimeLimitMs());
}

void abandonCheck()
{
    remoteCheck().abandon();
}

} // namespace skedo
