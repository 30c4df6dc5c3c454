// Idle cost: 500 future tasks, nothing due for ten minutes. A child process runs the scheduler and
// the main window as the program wires them, on a private X server (Xvfb -displayfd with openbox,
// no tray) when one is installed, else offscreen; the parent measures it from outside:
// wake-ups (voluntary context switches of every thread), CPU time (schedstat), and, when strace is
// there, the poll-type system calls. First with the window hidden, then shown.
// Usage: bench_idle [hidden seconds (120)] [shown seconds (30)] [strace seconds (30)]
#include "BenchSupport.h"

#include "core/AppState.h"
#include "core/DateText.h"
#include "core/LocalZone.h"
#include "engine/Scheduler.h"
#include "store/TaskFile.h"
#include "ui/MainWindow.h"
#include "ui/UiCommands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <chrono>
#include <cstdio>
#include <thread>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace skedo;

namespace {

constexpr int kTasks = 500;

// The child: the program's scheduler and window over 500 tasks, all of them at least ten minutes
// away; a byte on the command pipe shows the window.
[[noreturn]] void runScheduler(int commandFd, int readyFd, const QByteArray& display)
{
    if (display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
    int argc = 1;
    char name[] = "bench_idle";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    localzone::hold(); // as the program does
    bench::PrivateFolder folder;
    datetext::setLocale(QLocale(QStringLiteral("en_US")));

    const QDateTime base = QDateTime::currentDateTime().addSecs(15 * 60);
    const QDateTime minute(base.date(), QTime(base.time().hour(), base.time().minute()));
    for (int row = 1; row <= kTasks; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), minute.addSecs(60LL * (row % 90)),
                       bench::kRules[row % bench::kRules.size()]);
    processFlags().formReady = true;
    saveTaskFile();

    Scheduler scheduler;
    uiCommands().stopSchedulerTimers = [&scheduler] { scheduler.disableTimers(); };
    uiCommands().startSchedulerTimers = [&scheduler] { scheduler.enableTimers(); };
    frmMain window;
    refreshTaskList();
    scheduler.enableTimers();

    QSocketNotifier commands(commandFd, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        char c = 0;
        if (::read(commandFd, &c, 1) != 1 || c == 'q') {
            QApplication::quit();
            return;
        }
        if (c == 's')
            window.show();
        else if (c == 'h')
            window.hide();
    });
    [[maybe_unused]] const ssize_t w = ::write(readyFd, "r", 1);
    QApplication::exec();
    scheduler.disableTimers();
    std::_Exit(0);
}

// Per thread: voluntary context switches and time on a CPU (ns).
struct ThreadCounts {
    long long switches = 0;
    long long cpuNs = 0;
};
using Sample = QMap<QString, ThreadCounts>;

Sample sample(pid_t pid)
{
    Sample s;
    const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadCounts& c = s[tid];
        QFile status(taskDir + QLatin1Char('/') + tid + QStringLiteral("/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray& line : status.readAll().split('\n'))
                if (line.startsWith("voluntary_ctxt_switches:"))
                    c.switches = line.mid(24).trimmed().toLongLong();
        QFile schedstat(taskDir + QLatin1Char('/') + tid + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            c.cpuNs = schedstat.readAll().split(' ').value(0).toLongLong();
    }
    return s;
}

void measure(pid_t pid, const char* what, int seconds)
{
    const Sample before = sample(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Sample after = sample(pid);
    // Threads that ended in between are left out; a thread that began counts from zero.
    ThreadCounts all;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const ThreadCounts was = before.value(it.key());
        all.switches += it->switches - was.switches;
        all.cpuNs += it->cpuNs - was.cpuNs;
    }
    const QString leader = QString::number(pid);
    const long long mainSwitches = after.value(leader).switches - before.value(leader).switches;
    const double wakes = static_cast<double>(all.switches) / seconds;
    const double core = 100.0 * static_cast<double>(all.cpuNs) / (seconds * 1e9);
    std::printf("%s, %d s: %.3f wake-ups a second (%lld; main thread %lld), %.5f%% of a core (%.2f ms CPU), "
                "%lld threads\n",
                what, seconds, wakes, all.switches, mainSwitches, core, static_cast<double>(all.cpuNs) / 1e6,
                static_cast<long long>(after.size()));
    std::fflush(stdout);
}

void straceCount(pid_t pid, int seconds)
{
    if (seconds <= 0)
        return;
    if (QProcess::execute(QStringLiteral("sh"),
                          {QStringLiteral("-c"), QStringLiteral("command -v strace >/dev/null")}) != 0) {
        std::printf("strace is not installed: no system-call count\n");
        return;
    }
    QProcess strace;
    strace.setProcessChannelMode(QProcess::MergedChannels);
    strace.start(QStringLiteral("strace"), {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("-e"),
                                            QStringLiteral("trace=poll,ppoll,select,pselect6,epoll_wait,epoll_pwait,"
                                                           "newfstatat,statx,inotify_add_watch,read"),
                                            QStringLiteral("-p"), QString::number(pid)});
    if (!strace.waitForStarted(5000)) {
        std::printf("strace did not start\n");
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    ::kill(static_cast<pid_t>(strace.processId()), SIGINT);
    strace.waitForFinished(10000);
    std::printf("window hidden, strace -c -f over %d s:\n%s\n", seconds, strace.readAll().constData());
    std::fflush(stdout);
}

// A private X server and a window manager for the child; empty when Xvfb is not installed.
struct XServer {
    pid_t server = 0, windowManager = 0;
    QByteArray display;
    bool start()
    {
        const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
        int fds[2];
        if (xvfb.isEmpty() || ::pipe(fds) != 0)
            return false;
        const QByteArray fd = QByteArray::number(fds[1]);
        const char* argv[] = {xvfb.constData(), "-displayfd", fd.constData(), "-screen", "0", "1024x768x24",
                              "-nolisten", "tcp", nullptr};
        const int spawned = ::posix_spawn(&server, xvfb.constData(), nullptr, nullptr, const_cast<char**>(argv), environ);
        ::close(fds[1]);
        QByteArray number;
        char c;
        while (spawned == 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.isEmpty())
            return false;
        display = ":" + number;
        const QByteArray openbox = QStandardPaths::findExecutable(QStringLiteral("openbox")).toLocal8Bit();
        if (!openbox.isEmpty()) {
            qputenv("DISPLAY", display);
            const char* wm[] = {openbox.constData(), nullptr};
            ::posix_spawn(&windowManager, openbox.constData(), nullptr, nullptr, const_cast<char**>(wm), environ);
        }
        return true;
    }
    ~XServer()
    {
        for (pid_t p : {windowManager, server})
            if (p > 0) {
                ::kill(p, SIGTERM);
                ::waitpid(p, nullptr, 0);
            }
    }
};

} // namespace

int main(int argc, char** argv)
{
    const int hiddenSeconds = argc > 1 ? std::atoi(argv[1]) : 120;
    const int shownSeconds = argc > 2 ? std::atoi(argv[2]) : 30;
    const int straceSeconds = argc > 3 ? std::atoi(argv[3]) : 30;
    XServer x;
    const bool real = x.start();
    std::printf("display: %s\n", real ? "Xvfb with openbox, no tray" : "offscreen");
    std::fflush(stdout);
    int commands[2];
    int ready[2];
    if (::pipe(commands) != 0 || ::pipe(ready) != 0)
        return 1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(commands[1]);
        ::close(ready[0]);
        runScheduler(commands[0], ready[1], x.display);
    }
    ::close(commands[0]);
    ::close(ready[1]);
    char c = 0;
    if (::read(ready[0], &c, 1) != 1) {
        std::printf("the scheduler did not start\n");
        return 1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3)); // start-up settles
    std::printf("%d tasks, the first due in about 15 minutes\n", kTasks);
    std::fflush(stdout);
    measure(child, "window hidden", hiddenSeconds);
    straceCount(child, straceSeconds);
    [[maybe_unused]] ssize_t w = ::write(commands[1], "s", 1);
    // The threads Qt starts to draw the window for the first time end after 30 s without work.
    std::this_thread::sleep_for(std::chrono::seconds(35));
    measure(child, "window shown (title clock on each second)", shownSeconds);
    w = ::write(commands[1], "q", 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    return 0;
}
