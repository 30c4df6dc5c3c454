// Launch bursts: many tasks due at the same instant, started through the scheduler's real timers,
// without a window (the hooks empty), with the real main window hidden (as in the tray) and shown
// (offscreen), as the program a user runs has them. Prints per-launch cost, the spread of the starts
// from the due instant, the process CPU per launch, the time until the event loop is free again and
// the completion pass, and the last start beside the spawn limit (the same starts from a plain
// posix_spawn loop) as a ratio. The output keeper of the build's programs captures each launch's
// output, as in the program.
#include "BenchSupport.h"
#include "SpawnLimit.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalZone.h"
#include "core/WindowHooks.h"
#include "engine/ChildProcesses.h"
#include "engine/Monitor.h"
#include "engine/Scheduler.h"
#include "store/TaskFile.h"
#include "ui/MainWindow.h"
#include "ui/TaskEditor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace skedo;

namespace {

// The system clock shifted by an offset, so that a minute of the clock comes due a chosen moment
// from now without waiting for the real minute.
class OffsetClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    qint64 offsetMs = 0;
};

struct Round {
    double firstMs = 0;             // the first start after the due instant
    double lastMs = 0;              // the last start after the due instant
    double perLaunchMs = 0;         // the burst's duration divided by its launches
    double settledMs = 0;           // until the event loop ran a pass of its own after the burst
    double completionMs = 0;        // the monitor pass that reports every end
    double cpuPerLaunchMs = 0;      // CPU time of the whole process from the tick's start to the loop free
    double mainCpuPerLaunchMs = 0;  // of the main thread alone (the scheduler; the file thread left out)
    double limitMs = 0;             // the spawn limit measured right before the round
    double limitCpuPerLaunchMs = 0; // the spawn loop's own CPU per start: the floor of a launch's cost
    int launched = 0;
};

double cpuMs(clockid_t which)
{
    timespec t{};
    ::clock_gettime(which, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
double processCpuMs()
{
    return cpuMs(CLOCK_PROCESS_CPUTIME_ID);
}
double mainThreadCpuMs()
{
    return cpuMs(CLOCK_THREAD_CPUTIME_ID);
}

Round runRound(OffsetClock& clock, int tasks)
{
    TaskTable& t = taskTable();
    const QDateTime base = QDateTime::currentDateTime().addDays(1);
    // The due minute, 1 s ahead of the shifted clock: the periodic tick arms the due timer first.
    const QDateTime minute = QDateTime(base.date(), QTime(base.time().hour(), base.time().minute())).addSecs(120);
    clock.offsetMs = minute.toMSecsSinceEpoch() - 1000 - QDateTime::currentMSecsSinceEpoch();
    const QDateTime farAway = minute.addDays(30);
    for (int row = 1; row <= kMaxTasks; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), row <= tasks ? minute : farAway);
    t.taskCount = kMaxTasks;
    saveTaskFile();

    std::vector<qint64> starts;
    starts.reserve(static_cast<size_t>(tasks));

    Scheduler scheduler;
    QEventLoop loop;
    qint64 settledAt = 0;
    double cpuAtFirst = 0;
    double cpuAtSettled = 0;
    double mainAtFirst = 0;
    double mainAtSettled = 0;
    const auto settled = [&] {
        // A pass of the event loop of its own, queued behind whatever the burst left to do.
        QTimer::singleShot(0, &loop, [&] {
            settledAt = clock.now().toMSecsSinceEpoch();
            cpuAtSettled = processCpuMs();
            mainAtSettled = mainThreadCpuMs();
            loop.quit();
        });
    };
    // Beside the window's own listener, which still sets the cursor.
    const QMetaObject::Connection measuring = QObject::connect(&hooks(), &WindowHooks::setBusyCursor, [&](bool busy) {
        if (busy) { // the launcher's last step comes after the start
            if (starts.empty() && cpuAtFirst == 0) {
                cpuAtFirst = processCpuMs();
                mainAtFirst = mainThreadCpuMs();
            }
            return;
        }
        starts.push_back(clock.now().toMSecsSinceEpoch());
        if (static_cast<int>(starts.size()) == tasks)
            settled();
    });

    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // As the program runs them: the tick waits on the due instant, not on its periodic timer (the
    // completions are measured on their own below).
    scheduler.enableTimers();
    loop.exec();
    scheduler.disableTimers();
    QObject::disconnect(measuring);

    Round r;
    r.launched = static_cast<int>(starts.size());
    if (starts.empty())
        return r;
    const qint64 due = minute.toMSecsSinceEpoch();
    r.firstMs = static_cast<double>(starts.front() - due);
    r.lastMs = static_cast<double>(starts.back() - due);
    r.perLaunchMs = starts.size() > 1
                        ? static_cast<double>(starts.back() - starts.front()) / static_cast<double>(starts.size() - 1)
                        : 0;
    r.settledMs = static_cast<double>(settledAt - due);
    r.cpuPerLaunchMs = (cpuAtSettled - cpuAtFirst) / static_cast<double>(starts.size());
    r.mainCpuPerLaunchMs = (mainAtSettled - mainAtFirst) / static_cast<double>(starts.size());

    // Every child has ended before the completions are reported.
    QElapsedTimer wait;
    wait.start();
    while (ChildProcesses::instance().liveCount() > 0 && wait.elapsed() < 20000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    QElapsedTimer timer;
    timer.start();
    monitorTick();
    QCoreApplication::processEvents(); // what the monitor left for the event loop
    r.completionMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    return r;
}

void report(const char* mode, int tasks, const std::vector<Round>& rounds)
{
    auto med = [&](double Round::*member) {
        std::vector<double> v;
        for (const Round& r : rounds)
            v.push_back(r.*member);
        return bench::median(v);
    };
    int fewest = tasks;
    for (const Round& r : rounds)
        fewest = std::min(fewest, r.launched);
    const double last = med(&Round::lastMs);
    const double limitMs = med(&Round::limitMs);
    std::vector<double> cpuRatios;
    for (const Round& r : rounds)
        if (r.limitCpuPerLaunchMs > 0)
            cpuRatios.push_back(r.mainCpuPerLaunchMs / r.limitCpuPerLaunchMs);
    std::vector<double> ratios;
    for (const Round& r : rounds)
        if (r.limitMs > 0)
            ratios.push_back(r.lastMs / r.limitMs);
    std::printf("%-7s %3d due at once: per launch %.2f ms, CPU per launch %.3f ms (main thread %.3f ms), first start "
                "+%.0f ms, last start "
                "+%.0f ms, loop free +%.0f ms, completions %.0f ms; last start = %.2f x the spawn limit "
                "(%.0f ms); main thread CPU = %.2f x the spawn loop's (%.3f ms a start) (medians of %zu rounds; "
                "fewest launched %d)\n",
                mode, tasks, med(&Round::perLaunchMs), med(&Round::cpuPerLaunchMs), med(&Round::mainCpuPerLaunchMs),
                med(&Round::firstMs), last, med(&Round::settledMs), med(&Round::completionMs), bench::median(ratios),
                limitMs, bench::median(cpuRatios), med(&Round::limitCpuPerLaunchMs), rounds.size(), fewest);
    std::fflush(stdout);
}

// Each round beside its spawn limit, measured right before it (the same launches of /bin/true from
// a plain posix_spawn loop), so that a round's ratio compares the two at the same load.
void runMode(const char* mode, OffsetClock& clock, int rounds)
{
    for (int tasks : {100, 500}) {
        std::vector<Round> results;
        for (int i = 0; i < rounds; ++i) {
            double limitCpuMs = 0;
            const double limit = bench::spawnLoopMs(tasks, {QStringLiteral("/bin/true")}, -1, {}, &limitCpuMs);
            results.push_back(runRound(clock, tasks));
            results.back().limitMs = limit;
            results.back().limitCpuPerLaunchMs = limitCpuMs / tasks;
        }
        report(mode, tasks, results);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    localzone::hold(); // as the program does
    // The companions beside the program (the output keeper above all), so that each launch
    // captures its output as the program's do.
    const QString programs = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    if (qEnvironmentVariableIsEmpty("SKEDO_BIN_DIR") && QFile::exists(programs + QStringLiteral("/outputkeeper")))
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(QDir(programs).absolutePath()));
    // The rounds of each size: argument 1 (default 5).
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    // Only one mode (bare, hidden or shown): argument 2, so that a profile holds that mode alone.
    const QByteArray only = argc > 2 ? QByteArray(argv[2]) : QByteArray();
    const auto wanted = [&](const char* mode) { return only.isEmpty() || only == mode; };
    bench::PrivateFolder folder;
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    writeDefaultTaskFile();
    loadTaskFile();
    OffsetClock clock;
    setClock(&clock);
    processFlags().formReady = true;

    if (wanted("bare"))
        runMode("bare", clock, rounds);

    auto window = std::make_unique<frmMain>();
    window->resize(1100, 760);
    window->editor()->refillTaskChoosers();
    QCoreApplication::processEvents();
    if (wanted("hidden"))
        runMode("hidden", clock, rounds);
    window->show();
    QCoreApplication::processEvents();
    if (wanted("shown"))
        runMode("shown", clock, rounds);
    window.reset();
    setClock(nullptr);
    std::printf("targets: last start of 500 <= 1.1 x the spawn limit, shown and hidden; CPU per launch <= 0.3 ms\n");
    return 0;
}
