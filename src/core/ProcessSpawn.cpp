// posix_spawn with the attributes and file actions that every started program gets.
#include "core/ProcessSpawn.h"

#include "core/LocalZone.h"

#include <QFile>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace skedo {
namespace {
// Signals whose disposition a started program must not inherit.
constexpr int kResetSignals[] = {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM};

// The environment a started program gets: the scheduler's own, without the TZ entry that only
// keeps the scheduler's zone read once (the program finds the same zone without it).
std::vector<char*> childEnvironment()
{
    std::vector<char*> env;
    const QByteArray held = localzone::heldEntry();
    for (char** entry = environ; entry && *entry; ++entry)
        if (!localzone::held() || held != *entry)
            env.push_back(*entry);
    env.push_back(nullptr);
    return env;
}
} // namespace

Spawned spawnInOwnGroup(const SpawnRequest& request)
{
    Spawned spawned;
    std::vector<QByteArray> encoded;
    encoded.reserve(static_cast<size_t>(request.argv.size()));
    for (const QString& arg : request.argv)
        encoded.push_back(QFile::encodeName(arg));
    std::vector<char*> args;
    for (QByteArray& arg : encoded)
        args.push_back(arg.data());
    args.push_back(nullptr);
    const QByteArray program = QFile::encodeName(request.program);

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : kResetSignals)
        sigaddset(&defaults, sig);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setsigmask(&attr, &emptyMask);
    posix_spawnattr_setpgroup(&attr, 0); // its own group, so that a stop reaches its children too
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // /dev/null only where no descriptor of the caller's takes the place: each open is the child's
    // work, done while the caller waits for it.
    if (request.nullStandardStreams) {
        if (request.inputFd < 0)
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        if (request.outputFd < 0)
            for (int fd : {STDOUT_FILENO, STDERR_FILENO})
                posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", O_WRONLY, 0);
    }
    if (request.outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, request.outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, request.outputFd, STDERR_FILENO);
    }
    if (request.inputFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, request.inputFd, STDIN_FILENO);
    const QByteArray folder = QFile::encodeName(request.workingFolder);
    if (!request.workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    std::vector<char*> env = childEnvironment();
    const int rc = request.searchPath
                       ? ::posix_spawnp(&pid, program.constData(), &actions, &attr, args.data(), env.data())
                       : ::posix_spawn(&pid, program.constData(), &actions, &attr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0 || pid <= 0) {
        spawned.error = rc != 0 ? rc : ECHILD;
        return spawned;
    }
    spawned.pid = pid;
    return spawned;
}

} // namespace skedo
