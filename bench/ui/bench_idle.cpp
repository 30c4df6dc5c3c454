// Idle cost and first-launch lateness in each of the program's modes: headless (offscreen, the
// window "shown" where nobody sees it, as the user service runs), hidden in the tray (Xvfb with a
// tray, the window hidden) and shown (Xvfb, the window on screen). For each mode a child process runs
// the scheduler and the main window as the program wires them, over 500 tasks of which none is due
// while the parent measures it from outside: wake-ups (voluntary context switches of every thread)
// and CPU time (schedstat). Then the first task comes due, and the child reports how late its
// process started after its minute (the goal: within 5 ms in every mode).
// The wake-ups are split by thread (the main thread, Qt's X event reader, the rest), and on X the
// child counts the property changes the X server told it of while measured, by property: the
// window's own (its title) and the others (set by the window manager in answer). Two more shown
// modes split the figure further: without a window manager, and with the title clock stopped.
// Usage: bench_idle [idle seconds per mode (60)]
//                   [modes, comma-separated (headless,tray,shown,shown-bare,shown-still)]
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

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <thread>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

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

enum class Mode { Headless, Tray, Shown, ShownBare, ShownStill };

const char* modeName(Mode mode)
{
    switch (mode) {
    case Mode::Headless:
        return "headless";
    case Mode::Tray:
        return "hidden in the tray";
    case Mode::Shown:
        return "shown";
    case Mode::ShownBare:
        return "shown without a window manager";
    case Mode::ShownStill:
        return "shown, title clock stopped";
    }
    return "";
}

// The property changes the X server reports to the child between two moments, by property.
class PropertyChangeCount final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t" || !counting())
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            ++changes[static_cast<const xcb_property_notify_event_t*>(message)->atom];
        else
            ++otherEvents;
        return false;
    }
    bool counting() const
    {
        const qint64 at = clock.elapsed();
        return at >= fromMs && at < toMs;
    }
    // "120 by the window (WM_NAME 60, _NET_WM_NAME 60), 60 by others (_NET_WM_VISIBLE_NAME 60)",
    // by the names the server gives the properties; idle, the window itself sets only its title.
    QByteArray report() const
    {
        auto* x = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x)
            return "no X server";
        QByteArray own;
        QByteArray others;
        int ownCount = 0;
        int othersCount = 0;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            QByteArray name = QByteArray::number(it.key());
            xcb_get_atom_name_reply_t* reply =
                xcb_get_atom_name_reply(x->connection(), xcb_get_atom_name(x->connection(), it.key()), nullptr);
            if (reply) {
                name = QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
                std::free(reply);
            }
            const bool title = name == "WM_NAME" || name == "_NET_WM_NAME";
            QByteArray& list = title ? own : others;
            (title ? ownCount : othersCount) += it.value();
            list += (list.isEmpty() ? "" : ", ") + name + ' ' + QByteArray::number(it.value());
        }
        return QByteArray::number(ownCount) + " by the window (" + (own.isEmpty() ? "none" : own) + "), " +
               QByteArray::number(othersCount) + " by others (" + (others.isEmpty() ? "none" : others) +
               "); other X events " + QByteArray::number(otherEvents);
    }

    QElapsedTimer clock;
    qint64 fromMs = 0;
    qint64 toMs = 0;
    QMap<xcb_atom_t, int> changes;
    int otherEvents = 0;
};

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
    else if (mode != Mode::ShownBare)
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
    // Stopped once the window is up; only its own tick arms it again.
    if (mode == Mode::ShownStill)
        QTimer::singleShot(1000, &window, [&window] { window.titleClock.stop(); });
    PropertyChangeCount xEvents;
    app.installNativeEventFilter(&xEvents);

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
        const QByteArray line = QByteArray::number(began) + " ms, its process started and recorded by " +
                                sinceMinute() + " ms\n" + xEvents.report() + '\n';
        [[maybe_unused]] const ssize_t w = ::write(reportFd, line.constData(), static_cast<size_t>(line.size()));
        QTimer::singleShot(200, &app, &QApplication::quit);
    });
    // The parent measures from kSettleSeconds after "r" for idleSeconds.
    xEvents.clock.start();
    xEvents.fromMs = 1000LL * kSettleSeconds;
    xEvents.toMs = xEvents.fromMs + 1000LL * idleSeconds;
    [[maybe_unused]] const ssize_t w = ::write(reportFd, "r", 1);
    QTimer::singleShot(static_cast<int>(dueInMs) + 20000, &app, &QApplication::quit); // never hang
    QApplication::exec();
    scheduler.disableTimers();
}

// Per thread: voluntary context switches and time on a CPU (ns), and its name.
struct ThreadCounts {
    long long switches = 0;
    long long cpuNs = 0;
    QByteArray name;
};
using Sample = QMap<QString, ThreadCounts>;

Sample sample(pid_t pid)
{
    Sample s;
    const QString taskDir = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString& tid : QDir(taskDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ThreadCounts& c = s[tid];
        QFile comm(taskDir + QLatin1Char('/') + tid + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            c.name = comm.readAll().trimmed();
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

// Prints the figures and returns the wake-ups a second.
double measure(pid_t pid, const char* what, int seconds)
{
    const Sample before = sample(pid);
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const Sample after = sample(pid);
    // Threads that ended in between are left out; a thread that began counts from zero.
    const QString leader = QString::number(pid);
    ThreadCounts all;
    long long mainSwitches = 0;
    long long xReaderSwitches = 0;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const ThreadCounts was = before.value(it.key());
        const long long switches = it->switches - was.switches;
        all.switches += switches;
        all.cpuNs += it->cpuNs - was.cpuNs;
        if (it.key() == leader)
            mainSwitches += switches;
        else if (it->name == "QXcbEventQueue")
            xReaderSwitches += switches;
    }
    const auto perSecond = [seconds](long long n) { return static_cast<double>(n) / seconds; };
    std::printf("%s, idle %d s: %.3f wake-ups a second (%lld: main thread %.2f/s, X event reader %.2f/s, "
                "others %.2f/s), %.5f%% of a core (%.2f ms CPU), %lld threads\n",
                what, seconds, perSecond(all.switches), all.switches, perSecond(mainSwitches),
                perSecond(xReaderSwitches), perSecond(all.switches - mainSwitches - xReaderSwitches),
                100.0 * static_cast<double>(all.cpuNs) / (seconds * 1e9), static_cast<double>(all.cpuNs) / 1e6,
                static_cast<long long>(after.size()));
    std::fflush(stdout);
    return perSecond(all.switches);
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

// The wake-ups a second idle, or -1 when the mode did not run.
double runMode(Mode mode, int idleSeconds)
{
    int report[2];
    if (::pipe(report) != 0)
        return -1;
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
        return -1;
    }
    std::this_thread::sleep_for(std::chrono::seconds(kSettleSeconds));
    const double wakeUps = measure(child, modeName(mode), idleSeconds);
    const QByteArray late = readLine(report[0], (kAfterIdleSeconds + 20) * 1000);
    if (late.isEmpty())
        std::printf("%s: the first task did not start\n", modeName(mode));
    else
        std::printf("%s: first launch began %s after its minute\n", modeName(mode), late.constData());
    // Each property change the server reports wakes the X event reader, which wakes the main thread.
    const QByteArray changes = readLine(report[0], 5000);
    if (mode != Mode::Headless && !changes.isEmpty())
        std::printf("%s: X property changes while measured: %s\n", modeName(mode), changes.constData());
    std::fflush(stdout);
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    return wakeUps;
}

} // namespace

int main(int argc, char** argv)
{
    const int idleSeconds = argc > 1 ? std::atoi(argv[1]) : 60;
    const QStringList modes = QString::fromLocal8Bit(argc > 2 ? argv[2] : "headless,tray,shown,shown-bare,shown-still")
                                  .split(QLatin1Char(','));
    std::printf("%d tasks, none due while measured; then the first comes due\n", kTasks);
    std::fflush(stdout);
    const QMap<QString, Mode> byName{{QStringLiteral("headless"), Mode::Headless},
                                     {QStringLiteral("tray"), Mode::Tray},
                                     {QStringLiteral("shown"), Mode::Shown},
                                     {QStringLiteral("shown-bare"), Mode::ShownBare},
                                     {QStringLiteral("shown-still"), Mode::ShownStill}};
    QMap<QString, double> wakeUps;
    for (const QString& m : modes)
        if (byName.contains(m))
            wakeUps[m] = runMode(byName[m], idleSeconds);
    // The shown window's figure taken apart: its own part is what it costs without a window
    // manager, the rest is the window manager answering each title change with properties of its own.
    const double shown = wakeUps.value(QStringLiteral("shown"), -1);
    const double bare = wakeUps.value(QStringLiteral("shown-bare"), -1);
    const double still = wakeUps.value(QStringLiteral("shown-still"), -1);
    if (shown >= 0 && bare >= 0 && still >= 0)
        std::printf("shown: %.2f wake-ups a second = %.2f the window's own (%.2f without its title clock, the rest "
                    "the clock's tick and the X server's report of each title property it set) + %.2f the "
                    "window manager's answers\n",
                    shown, bare, still, shown - bare);
    return 0;
}
