// The one output keeper of this scheduler: started at the first captured run, handed each run's
// pipe and file over a socket, and reaped when it ends.
#pragma once

#include <QtGlobal>
#include <sys/types.h>

namespace skedo {

// Hands a run's pipe (its reading end) and its file to the keeper, starting one when none runs or
// the one that ran cannot be reached (once). The keeper's process id, or 0 when no keeper took
// them: the caller still owns both descriptors then. The caller's copies stay open either way.
// The scheduler's thread only.
pid_t handToOutputKeeper(int pipeReadEnd, int fileFd, qint64 limit);

// The keeper the next run goes to; 0 when none runs.
pid_t outputKeeperPid();

// The scheduler lets go of its keeper: it ends once every pipe it holds has ended, and is reaped
// then. The next run starts a new one.
void releaseOutputKeeper();

} // namespace skedo
