// Cost of one scheduler tick over 500 tasks of which none is due.
#include "BenchSupport.h"

#include "engine/SchedulerTick.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace skedo;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bench::PrivateFolder folder;
    const QDateTime tomorrow = QDateTime::currentDateTime().addDays(1);
    for (int row = 1; row <= kMaxTasks; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), tomorrow.addSecs(60LL * row),
                       bench::kRules[row % bench::kRules.size()]);

    QElapsedTimer timer;
    timer.start();
    schedulerTick(); // the first tick reads every start text
    const double firstUs = static_cast<double>(timer.nsecsElapsed()) / 1000.0;

    std::vector<double> samples;
    constexpr int kTicks = 5000;
    samples.reserve(kTicks);
    for (int i = 0; i < kTicks; ++i) {
        timer.restart();
        schedulerTick();
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
    }
    const double med = bench::median(samples);
    std::sort(samples.begin(), samples.end());
    std::printf("schedulerTick over %d idle tasks: median %.1f us, p99 %.1f us, first tick (parsing) %.1f us\n",
                kMaxTasks, med, samples[static_cast<size_t>(kTicks * 99 / 100)], firstUs);
    std::printf("idle cost at 2.5 ticks per second: %.4f%% of a core\n", med * 2.5 / 1e6 * 100.0);
    return 0;
}
