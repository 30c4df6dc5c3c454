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

// A run's hand-over made on another thread (the file thread): a copy of the socket of the keeper
// the next run goes to, and its process id. A keeper seen to have ended is collected first, so that
// the copy is of one that was alive a moment ago; none (socket -1) when no keeper runs.
struct KeeperSocket {
    int socket = -1; // the caller's copy, which it closes
    pid_t pid = 0;
};
KeeperSocket copyOutputKeeperSocket();

// Hands a run's pipe (reading end) and its file to a keeper over its socket (or a copy of it,
// from any thread); false when the keeper did not take them. The caller's descriptors stay open
// either way.
bool handOverToKeeper(int socket, int pipeReadEnd, int fileFd, qint64 limit);

// The keeper the next run goes to; 0 when none runs.
pid_t outputKeeperPid();

// The scheduler lets go of its keeper: it ends once every pipe it holds has ended, and is reaped
// then. The next run starts a new one.
void releaseOutputKeeper();

} // namespace skedo
