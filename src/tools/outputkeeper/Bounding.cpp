// Hole punching and compaction that keep an output file near its last `limit` bytes on disk.
#include "Bounding.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace outputkeeper {
namespace {

// Far past the limit a sparse file is made compact again: its stated size would otherwise grow
// without end.
constexpr off_t kCompactAbove = 1024LL * 1024 * 1024;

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

} // namespace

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

} // namespace outputkeeper
