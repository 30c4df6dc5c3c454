// Polls the control socket and every pipe; appends what comes, bounds each file, ends when all did.
#include "Serving.h"

#include "Bounding.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace outputkeeper {
namespace {

// Closes the descriptors a message carried, when it is not one to serve.
void closeCarried(const int* fds, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        ::close(fds[i]);
}

// Takes every message waiting on the control socket; false once it has ended.
bool receive(int control, std::vector<Output>& outputs)
{
    for (;;) {
        std::int64_t limit = 0;
        iovec data{&limit, sizeof limit};
        alignas(cmsghdr) char carried[CMSG_SPACE(2 * sizeof(int))];
        msghdr message{};
        message.msg_iov = &data;
        message.msg_iovlen = 1;
        message.msg_control = carried;
        message.msg_controllen = sizeof carried;
        const ssize_t n = ::recvmsg(control, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK;
        if (n == 0)
            return false; // the scheduler let go of this keeper
        int fds[2] = {-1, -1};
        size_t count = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
                continue;
            count = std::min<size_t>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int), 2);
            std::memcpy(fds, CMSG_DATA(c), count * sizeof(int));
        }
        if (n != sizeof limit || count != 2 || limit <= 0 || (message.msg_flags & MSG_CTRUNC)) {
            closeCarried(fds, count);
            continue;
        }
        outputs.push_back(Output{fds[0], fds[1], static_cast<off_t>(limit), 0});
    }
}

// Moves one buffer from the pipe to the file; false once the pipe has ended.
bool drain(Output& output, std::vector<char>& buffer)
{
    const ssize_t n = ::read(output.pipe, buffer.data(), buffer.size());
    if (n < 0)
        return errno == EINTR || errno == EAGAIN;
    if (n == 0)
        return false;
    if (!writeAll(output.file, buffer.data(), static_cast<size_t>(n)))
        return true; // a full disk: keep draining, so the run is never stopped by its output
    output.sinceBound += n;
    // Looked at once per quarter of the limit: the file holds at most twice the limit and a
    // quarter on disk.
    if (output.sinceBound >= output.limit / 4) {
        output.sinceBound = 0;
        bound(output.file, output.limit);
    }
    return true;
}

// The pipe has ended: the file gets its bound and is closed, which frees its lock.
void finish(Output& output)
{
    bound(output.file, output.limit);
    ::close(output.file);
    ::close(output.pipe);
    output.pipe = output.file = -1;
}

} // namespace

int serve(int control, Output first)
{
    std::vector<Output> outputs;
    if (first.pipe >= 0)
        outputs.push_back(first);
    std::vector<pollfd> polled;
    std::vector<char> buffer(64 * 1024);
    while (control >= 0 || !outputs.empty()) {
        polled.clear();
        if (control >= 0)
            polled.push_back({control, POLLIN, 0});
        for (const Output& output : outputs)
            polled.push_back({output.pipe, POLLIN, 0});
        if (::poll(polled.data(), polled.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        const size_t pipesAt = control >= 0 ? 1 : 0;
        // The pipes polled are the first outputs; the ones received now are polled next round.
        for (size_t i = pipesAt; i < polled.size(); ++i)
            if (polled[i].revents != 0 && !drain(outputs[i - pipesAt], buffer))
                finish(outputs[i - pipesAt]);
        if (pipesAt == 1 && polled[0].revents != 0 && !receive(control, outputs)) {
            ::close(control);
            control = -1;
        }
        outputs.erase(std::remove_if(outputs.begin(), outputs.end(), [](const Output& o) { return o.pipe < 0; }),
                      outputs.end());
    }
    return 0;
}

} // namespace outputkeeper
