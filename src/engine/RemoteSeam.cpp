// The process-wide remote hand-off.
#include "engine/RemoteSeam.h"

namespace skedo {

RemoteSeam& remoteSeam()
{
    static RemoteSeam seam;
    return seam;
}

} // namespace skedo
