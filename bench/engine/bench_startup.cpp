// Start-up with 500 overdue tasks of every rule, some 30 days behind: time to the end of start-up.
#include "BenchSupport.h"

#include "core/AppState.h"
#include "engine/Scheduler.h"
#include "lifecycle/Startup.h"
#include "store/TaskFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace skedo;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bench::PrivateFolder folder;
    writeDefaultTaskFile();
    loadTaskFile();
    const QDateTime now = QDateTime::currentDateTime();
    for (int row = 1; row <= kMaxTasks; ++row) {
        // Every rule in turn; a third of them 30 days behind, the rest one to ten days.
        const int daysBehind = row % 3 == 0 ? 30 : 1 + row % 10;
        bench::putTask(row, QStringLiteral("/bin/true"), now.addDays(-daysBehind).addSecs(-60LL * (row % 120)),
                       bench::kRules[row % bench::kRules.size()]);
        taskTable().at(row, Field::skipHolidays) = row % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0");
    }
    saveTaskFile();
    QFile::copy(taskFilePath(), folder.file(QStringLiteral("overdue.dat")));

    std::vector<double> samples;
    for (int run = 0; run < 7; ++run) {
        QFile::remove(taskFilePath());
        QFile::copy(folder.file(QStringLiteral("overdue.dat")), taskFilePath());
        taskTable().clear();
        processFlags().formReady = false; // as in a fresh process
        Scheduler scheduler;
        QElapsedTimer timer;
        timer.start();
        runStartup(QStringLiteral("-m"), scheduler);
        samples.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        scheduler.disableTimers();
    }
    const double med = bench::median(samples);
    std::sort(samples.begin(), samples.end());
    std::printf("start-up with %d overdue tasks of every rule (a third 30 days behind): median %.1f ms, max %.1f ms\n",
                taskTable().taskCount, med, samples.back());
    return 0;
}
