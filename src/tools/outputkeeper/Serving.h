// The keeper's loop: the pipes of runs, each appended to its file, as long as any is open.
#pragma once

#include <sys/types.h>

namespace outputkeeper {

// A run's output: the pipe it writes to, the file (locked by whoever handed it over) and its limit.
struct Output {
    int pipe = -1;
    int file = -1;
    off_t limit = 0;
    off_t sinceBound = 0;
};

// Serves `first` (pipe -1: none) and every output that comes over the control socket (-1: none):
// each message is the limit as an int64 with the pipe's reading end and the file as SCM_RIGHTS.
// Returns once the control socket has ended and so has every pipe.
int serve(int control, Output first);

} // namespace outputkeeper
