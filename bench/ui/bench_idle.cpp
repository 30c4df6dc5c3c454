// Idle cost and first-launch lateness in each of the program's modes: headless (offscreen, the
// window "shown" where nobody sees it, as the user service runs), hidden in the tray (Xvfb with a
// tray, the window hidden) and shown (Xvfb, the window on screen). For each mode a child process runs
// the scheduler and the main window as the program wires them, over 500 tasks of which none is due
// while the parent measures it from outside: wake-ups (voluntary context switches of every thread)
// and CPU time (schedstat). Then the first task comes due, and the child reports how late its
// process started after its minute (the goal: within 5 ms in every mode).
// Usage: bench_idle [idle seconds per mode (60)] [modes, comma-separated (headless,tray,shown)]
#include "BenchSupport.h"
#include "XDesktop.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalZone.h"
#include "core/WindowHooks.h"
#include "engine/Scheduler.h"
#include "store/TaskFile.h"
#include "ui/MainWindow.h"
#include "ui/TrayIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skedo;

namespace {

constexpr int kTasks = 500;
constexpr int kSettleSeconds = 5;    // start-up, and the first drawing's helper threads
constexpr int kAfterIdleSeconds = 3; // from the end of the measure to the first task's minute

// The system clock moved so that the first task's whole minute comes at a chosen moment.
class ShiftedClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    qint64 offsetMs = 0;
};

enum class Mode { Headless, Tray, Shown };

const char* modeName(Mode mode)
{
    switch (mode) {
    case Mode::Headless:
        return "headless";
    case Mode::Tray:
        return "hidden in the tray";
    case Mode::Shown:
        return "shown";
    }
    return "";
}

// The child: the program's scheduler and window in the mode. Row 1 comes due after the idle
// measure; the others are at least fifteen minutes away. Writes "r" when it is up, then the
// lateness of row 1's start in ms as a text line. Returns when it is done, so that the X server,
// the window manager and the tray it started end with it.
void runScheduler(Mode mode, int idleSeconds, int reportFd)
{
    test::XDesktop desktop;
    const bool onScreen = mode != Mode::Headless && desktop.startServer();
    if (!onScreen)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else
        desktop.startWindowManager();
    int argc = 1;
    char name[] = "bench_idle";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    bench::PrivateFolder folder;
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    localzone::hold(); // as the program does

    ShiftedClock clock;
    const QDateTime real = QDateTime::currentDateTime();
    const QDateTime firstMinute = QDateTime(real.date(), QTime(real.time().hour(), real.time().minute())).addSecs(120);
    const qint64 dueInMs = 1000LL * (kSettleSeconds + idleSeconds + kAfterIdleSeconds);
    clock.offsetMs = firstMinute.toMSecsSinceEpoch() - dueInMs - real.toMSecsSinceEpoch();
    setClock(&clock);
    const QDateTime later = firstMinute.addSecs(15 * 60);
    bench::putTask(1, QStringLiteral("/bin/true"), firstMinute, QStringLiteral("Daily mon tue wed thu fri sat sun"));
    for (int row = 2; row <= kTasks; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), later.addSecs(60LL * (row % 90)),
                       bench::kRules[row % bench::kRules.size()]);
    processFlags().formReady = true;
    saveTaskFile();

    Scheduler scheduler;
    frmMain window;
    window.driveScheduler(&scheduler);
    // As main: a window drawn offscreen is on nobody's screen.
    window.setOnScreen(onScreen);
    // As start-up: the tray icon where there is a tray, then the window; a logon start ("-m")
    // shows it minimised, and the tray's timer hides it.
    if (onScreen)
        desktop.ensureTray();
    window.tray()->addTrayIcon();
    if (mode == Mode::Tray)
        window.showMinimized();
    else
        window.show();
    refreshTaskList();
    scheduler.enableTimers();

    // The busy cursor goes back right after the process has started.
    bool reported = false;
    qint64 began = 0;
    const auto sinceMinute = [&] {
        return QByteArray::number(clock.now().toMSecsSinceEpoch() - firstMinute.toMSecsSinceEpoch());
    };
    QObject::connect(&hooks(), &WindowHooks::setBusyCursor, &app, [&](bool busy) {
        if (busy && began == 0)
            began = sinceMinute().toLongLong(); // the launch begins: the tick has found the task due
        if (busy || reported || taskTable().state(1).processId == 0)
            return;
        reported = true;
        const QByteArray line =
            QByteArray::number(began) + " ms, its process started and recorded by " + sinceMinute() + " ms\n";
        [[maybe_unused]] const ssize_t w = ::write(reportFd, line.constData(), static_cast<size_t>(line.size()));
        QTimer::singleShot(200, &app, &QApplication::quit);
    });
    [[maybe_unused]] const ssize_t w = ::write(reportFd, "r", 1);
    QTimer::singleShot(static_cast<int>(dueInMs) + 20000, &app, &QApplication::quit); // never hang
    QApplication::exec();
    scheduler.disableTimers();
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
    std::printf("%s, idle %d s: %.3f wake-ups a second (%lld; main thread %lld), %.5f%% of a core (%.2f ms CPU), "
                "%lld threads\n",
                what, seconds, static_cast<double>(all.switches) / seconds, all.switches, mainSwitches,
                100.0 * static_cast<double>(all.cpuNs) / (seconds * 1e9), static_cast<double>(all.cpuNs) / 1e6,
                static_cast<long long>(after.size()));
    std::fflush(stdout);
}

// A line from the child, or the empty text when none comes within the time.
QByteArray readLine(int fd, int timeoutMs)
{
    QByteArray line;
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, timeoutMs) == 1 && ::read(fd, &c, 1) == 1) {
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

void runMode(Mode mode, int idleSeconds)
{
    int report[2];
    if (::pipe(report) != 0)
        return;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        runScheduler(mode, idleSeconds, report[1]);
        std::_Exit(0);
    }
    ::close(report[1]);
    char c = 0;
    if (::read(report[0], &c, 1) != 1) {
        std::printf("%s: the scheduler did not start\n", modeName(mode));
        ::close(report[0]);
        ::waitpid(child, nullptr, 0);
        return;
    }
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    measure(child, modeName(mode), idleSeconds);
    const QByteArray late = readLine(report[0], (kAfterIdleSeconds + 20) * 1000);
    if (late.isEmpty())
        std::printf("%s: the first task did not start\n", modeName(mode));
    else
        std::printf("%s: first launch began %s after its minute\n", modeName(mode), late.constData());
    std::fflush(stdout);
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
}

} // namespace

int main(int argc, char** argv)
{
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const QStringList modes =
        QString::fromLocal8Bit(argc > 2 ? argv[2] : "headless,tray,shown").split(QLatin1Char(','));
    std::printf("%d tasks, none due while measured; then the first comes due\n", kTasks);
    std::fflush(stdout);
    for (const QString& m : modes) {
        if (m == QLatin1String("headless"))
            runMode(Mode::Headless, idleSeconds);
        else if (m == QLatin1String("tray"))
            runMode(Mode::Tray, idleSeconds);
        else if (m == QLatin1String("shown"))
            runMode(Mode::Shown, idleSeconds);
    }
    return 0;
}
