// posix_spawn of a run, as the scheduler starts its local tasks; nothing of the agent leaks into it.
#include "RunSpawn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace ostrel {
namespace {
// Signals whose disposition a run must not inherit from the agent.
constexpr int kResetSignals[] = {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM};
} // namespace

QString resolveProgram(const QString& program)
{
    if (program.isEmpty())
        return QString();
    if (!program.contains(QLatin1Char('/'))) {
        const QString found = QStandardPaths::findExecutable(program);
        return found.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(found).absoluteFilePath());
    }
    return QDir::cleanPath(QFileInfo(program).absoluteFilePath());
}

bool programAllowed(const QStringList& patterns, const QString& path)
{
    for (const QString& pattern : patterns) {
        if (pattern.endsWith(QLatin1Char('/'))) {
            if (path.startsWith(QDir::cleanPath(pattern) + QLatin1Char('/')))
                return true;
        } else if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) {
            const QRegularExpression glob(QRegularExpression::wildcardToRegularExpression(pattern));
            if (glob.match(path).hasMatch())
                return true;
        } else if (QDir::cleanPath(pattern) == path) {
            return true;
        }
    }
    return false;
}

SpawnOutcome spawnRun(const QString& path, const QStringList& argv, const QString& workingFolder)
{
    SpawnOutcome outcome;
    std::vector<QByteArray> encoded;
    for (const QString& arg : argv)
        encoded.push_back(QFile::encodeName(arg));
    std::vector<char*> args;
    for (QByteArray& arg : encoded)
        args.push_back(arg.data());
    args.push_back(nullptr);
    const QByteArray program = QFile::encodeName(path);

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
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    const QByteArray folder = QFile::encodeName(workingFolder);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.constData(), &actions, &attr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0 || pid <= 0) {
        outcome.error = rc != 0 ? rc : ECHILD;
        return outcome;
    }
    outcome.pid = pid;
    return outcome;
}

} // namespace ostrel
