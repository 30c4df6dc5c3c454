// The output keeper: reads a run's output from its standard input (the pipe the task writes to)
// and appends it to the file on its standard output, freeing the front of the file as it grows, so
// the file never holds much more than the last `limit` bytes on disk, however fast the task writes
// and whether or not the scheduler still runs. It holds a lock on the file until its input ends.
// The process the scheduler starts ends at once; a child of it does the work.
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Far past the limit a sparse file is made compact again: its stated size would otherwise grow
// without end.
constexpr off_t kCompactAbove = 1024LL * 1024 * 1024;

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Rewrites the file as its last `limit` bytes alone.
void compact(int fd, off_t size, off_t limit)
{
    std::vector<char> tail(static_cast<size_t>(limit));
    off_t got = 0;
    while (got < limit) {
        const ssize_t n = ::pread(fd, tail.data() + got, static_cast<size_t>(limit - got), size - limit + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        got += n;
    }
    if (::ftruncate(fd, 0) == 0)
        writeAll(fd, tail.data(), tail.size());
}

// Frees the blocks before the last `limit` bytes; a file system that cannot punch holes, and a
// file whose stated size went far past the limit, are compacted instead.
void bound(int fd, off_t limit)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= limit)
        return;
    if (info.st_size > kCompactAbove) {
        compact(fd, info.st_size, limit);
        return;
    }
    const off_t block = info.st_blksize > 0 ? info.st_blksize : 4096;
    const off_t freeUpTo = (info.st_size - limit) / block * block;
    if (freeUpTo <= 0 || static_cast<off_t>(info.st_blocks) * 512 <= 2 * limit)
        return;
    if (::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, freeUpTo) != 0)
        compact(fd, info.st_size, limit);
}

} // namespace

int main(int argc, char** argv)
{
    const off_t limit = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 1024 * 1024;
    if (limit <= 0)
        return 2;
    // A hang-up or an interrupt meant for the scheduler's terminal is not the end of the run.
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);
    ::flock(STDOUT_FILENO, LOCK_EX);
    // The work goes on in a child, so the scheduler reaps this process at once and never keeps a
    // finished keeper as a zombie; the child inherits the pipe, the file and its lock.
    if (const pid_t worker = ::fork(); worker > 0)
        ::_exit(0);
    std::vector<char> buffer(64 * 1024);
    off_t sinceBound = 0;
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (!writeAll(STDOUT_FILENO, buffer.data(), static_cast<size_t>(n)))
            continue; // a full disk: keep draining, so the task is never stopped by its output
        sinceBound += n;
        // Looked at once per quarter of the limit: the file holds at most twice the limit and a
        // quarter on disk.
        if (sinceBound >= limit / 4) {
            sinceBound = 0;
            bound(STDOUT_FILENO, limit);
        }
    }
    bound(STDOUT_FILENO, limit);
    return 0;
}
