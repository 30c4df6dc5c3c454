// The output keeper: stands between runs and their output files, appending what each run writes
// to its pipe and freeing the front of the file as it grows, so a file never holds much more than
// the last `limit` bytes on disk, however fast the run writes and whether or not the scheduler
// still runs. It holds the lock on each file until the file's pipe has ended and been drained.
//
// A scheduler starts one keeper with a control socket as standard input and hands it each run's
// pipe and file (Serving.h); the keeper ends once the scheduler has let go of it and every pipe it
// holds has ended. Started with a pipe as standard input and the file as standard output (a
// scheduler of an earlier version), it keeps that one file to the limit in argument 1.
#include "Bounding.h"
#include "Serving.h"

#include <csignal>
#include <cstdlib>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    // A hang-up or an interrupt meant for the scheduler's terminal is not the end of the runs.
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    // Two descriptors per run: as many as the system lets this keeper hold.
    if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    struct stat input {};
    if (::fstat(STDIN_FILENO, &input) == 0 && S_ISSOCK(input.st_mode))
        return outputkeeper::serve(STDIN_FILENO, {});

    const off_t limit = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 1024 * 1024;
    if (limit <= 0)
        return 2;
    ::flock(STDOUT_FILENO, LOCK_EX);
    // That scheduler reaps this process at once: the work goes on in a child, which inherits the
    // pipe, the file and its lock.
    if (const pid_t worker = ::fork(); worker > 0)
        ::_exit(0);
    return outputkeeper::serve(-1, {STDIN_FILENO, STDOUT_FILENO, limit, 0});
}
