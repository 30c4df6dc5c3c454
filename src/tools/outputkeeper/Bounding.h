// Keeping an output file to its last bytes: appends, and the front freed as the file grows.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace outputkeeper {

// Writes all of data, however the kernel splits it; false when the file takes no more (a full disk).
bool writeAll(int fd, const char* data, size_t size);

// Frees the blocks before the last `limit` bytes; a file system that cannot punch holes, and a
// file whose stated size went far past the limit, are compacted instead.
void bound(int fd, off_t limit);

} // namespace outputkeeper
