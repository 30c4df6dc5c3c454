// Launch lateness: from the instant a task falls due to the start of its process, through the real
// timers of the scheduler object.
#include "BenchSupport.h"

#include "core/Clock.h"
#include "core/WindowHooks.h"
#include "engine/Monitor.h"
#include "engine/RunHistory.h"
#include "engine/Scheduler.h"
#include "store/TaskFile.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

using namespace skedo;

namespace {

// The system clock shifted by an offset, so that a task's minute comes due a chosen moment from now
// without waiting for the real minute.
class OffsetClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(offsetMs); }
    qint64 offsetMs = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bench::PrivateFolder folder;
    OffsetClock clock;
    setClock(&clock);

    constexpr int kLaunches = 40;
    const QDateTime base = QDateTime::currentDateTime();
    const QDateTime farAway = base.addDays(30);
    for (int row = 1; row <= kLaunches; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), farAway, QStringLiteral("Daily mon tue wed thu fri sat sun"));

    qint64 startedAt = 0;
    QObject::connect(&hooks(), &WindowHooks::setBusyCursor, [&](bool busy) {
        if (!busy) // called right after the process started
            startedAt = clock.now().toMSecsSinceEpoch();
    });

    Scheduler scheduler;
    scheduler.enableTimers();
    std::vector<double> lateness;
    for (int row = 1; row <= kLaunches; ++row) {
        // The task's minute: a whole minute of the shifted clock, 0.5 to 1.5 s ahead.
        const QDateTime minute =
            QDateTime(base.date(), QTime(base.time().hour(), base.time().minute())).addSecs(60LL * (row + 1));
        const qint64 ahead = 500 + QRandomGenerator::global()->bounded(1000);
        clock.offsetMs = minute.toMSecsSinceEpoch() - ahead - QDateTime::currentMSecsSinceEpoch();
        bench::putTask(row, QStringLiteral("/bin/true"), minute, QStringLiteral("Daily mon tue wed thu fri sat sun"));
        refreshTaskList(); // as the editor's save does: the scheduler waits for table changes
        startedAt = 0;
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (startedAt != 0)
                loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        if (startedAt == 0) {
            std::printf("launch %d did not happen\n", row);
            continue;
        }
        lateness.push_back(static_cast<double>(startedAt - minute.toMSecsSinceEpoch()));
    }
    scheduler.disableTimers();
    monitorTick();
    flushRunHistory(); // the records and output files are written before the folder goes
    const double med = bench::median(lateness);
    std::sort(lateness.begin(), lateness.end());
    std::printf("launch lateness over %zu launches: median %.1f ms, max %.1f ms (min %.1f ms)\n", lateness.size(), med,
                lateness.empty() ? 0.0 : lateness.back(), lateness.empty() ? 0.0 : lateness.front());
    setClock(nullptr);
    return 0;
}
