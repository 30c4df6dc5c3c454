// The task of the whole-program burst benchmark: appends "<label> <real time in ns>" to a file. The
// time is read with the system call itself, so a preloaded fake clock does not shift it.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char* argv[])
{
    timespec now{};
    ::syscall(SYS_clock_gettime, CLOCK_REALTIME, &now);
    if (argc < 3)
        return 2;
    char line[96];
    const int size = std::snprintf(line, sizeof line, "%s %lld\n", argv[2],
                                   static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    const int fd = ::open(argv[1], O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return 1;
    const bool written = ::write(fd, line, static_cast<size_t>(size)) == size;
    ::close(fd);
    return written ? 0 : 1;
}
