// Process start with posix_spawn, reaping by waitpid(WNOHANG), group stops finished on a timer.
#include "engine/ChildProcesses.h"

#include "core/ProcessSpawn.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace skedo {
namespace {

int sigchldPipe[2] = {-1, -1};
struct sigaction previousSigchld {};

void onSigchldSignal(int sig, siginfo_t* info, void* context)
{
    const int savedErrno = errno;
    if (sigchldPipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(sigchldPipe[1], &byte, 1);
    }
    // Qt's own child handling may rely on the handler that was there before.
    if (previousSigchld.sa_flags & SA_SIGINFO) {
        if (previousSigchld.sa_sigaction)
            previousSigchld.sa_sigaction(sig, info, context);
    } else if (previousSigchld.sa_handler != SIG_DFL && previousSigchld.sa_handler != SIG_IGN) {
        previousSigchld.sa_handler(sig);
    }
    errno = savedErrno;
}

// How long killed members may take to leave the group.
constexpr int kSettleMs = 2000;

bool groupExists(pid_t group)
{
    return ::kill(-group, 0) == 0 || errno == EPERM;
}

} // namespace

ChildProcesses& ChildProcesses::instance()
{
    static ChildProcesses* processes = new ChildProcesses; // lives as long as the process
    return *processes;
}

ChildProcesses::ChildProcesses()
{
    installSigchld();
}

ChildProcesses::~ChildProcesses() = default;

void ChildProcesses::installSigchld()
{
    if (::pipe2(sigchldPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // reaping still happens on every monitor tick
    struct sigaction action {};
    action.sa_sigaction = onSigchldSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGCHLD, &action, &previousSigchld);
}

void ChildProcesses::onSigchld()
{
    char buffer[64];
    while (::read(sigchldPipe[0], buffer, sizeof buffer) > 0) {
    }
    reap();
    Q_EMIT childrenReaped();
}

SpawnResult ChildProcesses::spawn(const QStringList& argv, const QString& workingFolder, int niceness, int outputFd,
                                  int inputFd)
{
    SpawnResult result;
    if (argv.isEmpty() || argv.first().isEmpty()) {
        result.error = ENOENT;
        return result;
    }
    // The notifier needs the application's thread, which exists by the first start.
    if (!notifier_ && sigchldPipe[0] >= 0) {
        notifier_ = new QSocketNotifier(sigchldPipe[0], QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &ChildProcesses::onSigchld);
    }

    const Spawned spawned = spawnInOwnGroup({argv.first(), argv, workingFolder, true, false, outputFd, inputFd});
    if (spawned.pid <= 0) {
        result.error = spawned.error;
        return result;
    }
    const pid_t pid = spawned.pid;
    Entry entry;
    entry.pid = pid;
    entries_.push_back(entry);
    result.pid = pid;
    if (niceness != 0 && ::setpriority(PRIO_PROCESS, static_cast<id_t>(pid), niceness) != 0)
        result.nicenessRefused = true;
    return result;
}

void ChildProcesses::reap()
{
    for (Entry& entry : entries_) {
        if (entry.ended)
            continue;
        int status = 0;
        const pid_t r = ::waitpid(entry.pid, &status, WNOHANG);
        if (r == entry.pid) {
            entry.ended = true;
            entry.waitStatus = status;
        } else if (r < 0 && errno == ECHILD) {
            entry.ended = true; // no longer our child: it counts as ended
            entry.waitStatus = 0;
        }
    }
}

ChildProcesses::Entry* ChildProcesses::find(pid_t pid)
{
    for (Entry& entry : entries_)
        if (entry.pid == pid)
            return &entry;
    return nullptr;
}

ChildState ChildProcesses::state(pid_t pid)
{
    ChildState s;
    Entry* entry = pid > 0 ? find(pid) : nullptr;
    if (!entry)
        return s;
    if (entry->stopping)
        finishStops();
    else if (!entry->ended)
        reap();
    if (!entry->ended || entry->stopping) {
        s.kind = ChildState::Running;
        return s;
    }
    s.kind = ChildState::Ended;
    s.stoppedByUs = entry->stoppedByUs;
    if (entry->stoppedByUs) {
        s.exitCode = entry->stopCode;
    } else if (WIFSIGNALED(entry->waitStatus)) {
        s.signal = WTERMSIG(entry->waitStatus);
    } else if (WIFEXITED(entry->waitStatus)) {
        s.exitCode = WEXITSTATUS(entry->waitStatus);
    }
    return s;
}

void ChildProcesses::forget(pid_t pid)
{
    std::erase_if(entries_, [pid](const Entry& e) { return e.ended && !e.stopping && e.pid == pid; });
}

void ChildProcesses::forgetEndedExcept(const QList<pid_t>& watched)
{
    std::erase_if(entries_, [&watched](const Entry& e) { return e.ended && !e.stopping && !watched.contains(e.pid); });
}

int ChildProcesses::liveCount() const
{
    int n = 0;
    for (const Entry& entry : entries_)
        n += entry.ended ? 0 : 1;
    return n;
}

bool ChildProcesses::terminateGroup(pid_t pid, int exitCode)
{
    // Only groups we started: a stale id must never signal somebody else's processes.
    if (pid <= 0 || !find(pid))
        return false;
    reap();
    Entry* entry = find(pid);
    const bool alreadyEnded = entry->ended;
    const bool signalled = ::kill(-pid, SIGTERM) == 0;
    if (!signalled && !alreadyEnded)
        return false;
    entry->stoppedByUs = true;
    entry->stopCode = exitCode;
    // No wait here: a stop that waited with events running let other waits nest inside it, and
    // several stops in one tick stacked their graces. The grace runs on a timer instead.
    if (signalled && !entry->stopping) {
        entry->stopping = true;
        entry->killed = false;
        entry->killAt = QDeadlineTimer(killGraceMs_);
        armStopTimer();
    }
    return true;
}

void ChildProcesses::finishStops()
{
    reap();
    for (Entry& entry : entries_) {
        if (!entry.stopping)
            continue;
        if (!groupExists(entry.pid)) {
            entry.stopping = false;
            continue;
        }
        if (!entry.killed && entry.killAt.hasExpired()) {
            ::kill(-entry.pid, SIGKILL);
            entry.killed = true;
            entry.killAt = QDeadlineTimer(kSettleMs);
        }
        // Killed members stay in the group until their new parent reaps them; past the settle
        // time only the leader is waited for, since a parent that never reaps would hold the stop.
        if (entry.killed && entry.ended && entry.killAt.hasExpired())
            entry.stopping = false;
    }
    armStopTimer();
}

void ChildProcesses::armStopTimer()
{
    qint64 soonest = -1;
    for (const Entry& entry : entries_) {
        if (!entry.stopping)
            continue;
        // A killed group is looked at again shortly, until it has gone or settled.
        const qint64 left = entry.killed ? 20 : std::max<qint64>(entry.killAt.remainingTime(), 0) + 1;
        soonest = soonest < 0 ? left : std::min(soonest, left);
    }
    if (soonest < 0 || !QCoreApplication::instance()) {
        if (stopTimer_)
            stopTimer_->stop();
        return;
    }
    if (!stopTimer_) {
        stopTimer_ = new QTimer(this);
        stopTimer_->setSingleShot(true);
        connect(stopTimer_, &QTimer::timeout, this, &ChildProcesses::finishStops);
    }
    // Also polls a group whose leader ended within the grace but whose members live on.
    stopTimer_->start(static_cast<int>(std::min<qint64>(soonest, 200)));
}

bool ChildProcesses::stopSent(pid_t pid) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [pid](const Entry& e) { return e.pid == pid && e.stoppedByUs; });
}

int ChildProcesses::pendingStops() const
{
    int n = 0;
    for (const Entry& entry : entries_)
        n += entry.stopping ? 1 : 0;
    return n;
}

} // namespace skedo
