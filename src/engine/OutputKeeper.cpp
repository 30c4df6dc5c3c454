// Starting the output keeper, sending it descriptors (SCM_RIGHTS), reaping it through a pidfd.
#include "engine/OutputKeeper.h"

#include "core/DataFolder.h"
#include "core/ProcessSpawn.h"

#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QString>
#include <QThread>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace skedo {
namespace {

// A keeper started by this scheduler, until it is reaped.
struct Keeper {
    pid_t pid = 0;
    int control = -1; // the scheduler's end of the socket; -1 once let go
    int pidfd = -1;   // readable once the keeper has ended
    QSocketNotifier* ended = nullptr;
};

// The keeper that takes new runs is the last one with a control socket; the others finish their
// pipes. Never destroyed: at the program's end the keepers carry on alone.
std::vector<Keeper>& keepers()
{
    static auto* all = new std::vector<Keeper>;
    return *all;
}

Keeper* current()
{
    std::vector<Keeper>& all = keepers();
    return !all.empty() && all.back().control >= 0 ? &all.back() : nullptr;
}

void letGo(Keeper& keeper)
{
    if (keeper.control >= 0)
        ::close(keeper.control);
    keeper.control = -1;
}

// Collects every keeper that has ended; a keeper whose control socket is still held counts as let go.
void reapEnded()
{
    std::vector<Keeper>& all = keepers();
    for (auto it = all.begin(); it != all.end();) {
        const pid_t r = ::waitpid(it->pid, nullptr, WNOHANG);
        if (r == 0 || (r < 0 && errno == EINTR)) {
            ++it;
            continue;
        }
        letGo(*it);
        if (it->ended) {
            it->ended->setEnabled(false); // before its descriptor closes
            it->ended->deleteLater();
        }
        if (it->pidfd >= 0)
            ::close(it->pidfd);
        it = all.erase(it);
    }
}

// The keeper's path, looked up at each start (not per run): empty when it cannot be run.
QString keeperProgram()
{
    const QString path = companionProgramPath(QStringLiteral("outputkeeper"));
    return ::access(QFile::encodeName(path).constData(), X_OK) == 0 ? path : QString();
}

// Watches for the keeper's end where an event loop runs; elsewhere the next start reaps it.
void watchEnd(Keeper& keeper)
{
    keeper.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, keeper.pid, 0));
    QCoreApplication* app = QCoreApplication::instance();
    if (keeper.pidfd < 0 || !app || QThread::currentThread() != app->thread())
        return;
    keeper.ended = new QSocketNotifier(keeper.pidfd, QSocketNotifier::Read);
    QObject::connect(keeper.ended, &QSocketNotifier::activated, [] { reapEnded(); });
}

Keeper* startKeeper()
{
    reapEnded();
    const QString program = keeperProgram();
    if (program.isEmpty())
        return nullptr;
    int ends[2] = {-1, -1};
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    // A keeper that stopped taking messages (stopped by a signal) is replaced, not waited for.
    const timeval patience{1, 0};
    ::setsockopt(ends[0], SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    SpawnRequest request;
    request.program = program;
    request.argv = {program};
    request.searchPath = false;
    request.nullStandardStreams = true;
    request.inputFd = ends[1];
    const Spawned spawned = spawnInOwnGroup(request);
    ::close(ends[1]);
    if (spawned.pid <= 0) {
        ::close(ends[0]);
        return nullptr;
    }
    Keeper keeper;
    keeper.pid = spawned.pid;
    keeper.control = ends[0];
    watchEnd(keeper);
    keepers().push_back(keeper);
    return &keepers().back();
}

} // namespace

bool handOverToKeeper(int control, int pipeReadEnd, int fileFd, qint64 limit)
{
    std::int64_t payload = limit;
    iovec data{&payload, sizeof payload};
    alignas(cmsghdr) char carried[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &data;
    message.msg_iovlen = 1;
    message.msg_control = carried;
    message.msg_controllen = sizeof carried;
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(2 * sizeof(int));
    const int fds[2] = {pipeReadEnd, fileFd};
    std::memcpy(CMSG_DATA(c), fds, sizeof fds);
    for (;;) {
        const ssize_t n = ::sendmsg(control, &message, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == static_cast<ssize_t>(sizeof payload);
    }
}

namespace {

// Whether the keeper's process has ended, without waiting: its pidfd is readable then.
bool hasEnded(const Keeper& keeper)
{
    if (keeper.pidfd < 0)
        return false;
    pollfd look{keeper.pidfd, POLLIN, 0};
    return ::poll(&look, 1, 0) > 0;
}

} // namespace

pid_t handToOutputKeeper(int pipeReadEnd, int fileFd, qint64 limit)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        Keeper* keeper = current();
        if (!keeper && !(keeper = startKeeper()))
            return 0;
        if (handOverToKeeper(keeper->control, pipeReadEnd, fileFd, limit))
            return keeper->pid;
        // Gone (the socket's other end closed) or not taking messages: the next try starts another.
        letGo(*keeper);
    }
    return 0;
}

KeeperSocket copyOutputKeeperSocket()
{
    if (const Keeper* keeper = current(); keeper && hasEnded(*keeper))
        reapEnded();
    const Keeper* keeper = current();
    if (!keeper)
        return {};
    KeeperSocket copy;
    copy.socket = ::fcntl(keeper->control, F_DUPFD_CLOEXEC, 0);
    copy.pid = copy.socket >= 0 ? keeper->pid : 0;
    return copy;
}

pid_t outputKeeperPid()
{
    const Keeper* keeper = current();
    return keeper ? keeper->pid : 0;
}

void releaseOutputKeeper()
{
    if (Keeper* keeper = current())
        letGo(*keeper);
    reapEnded();
}

} // namespace skedo
