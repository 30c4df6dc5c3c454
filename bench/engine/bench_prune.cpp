// The cost of pruning a run's outputs: with 10 files kept for each of 500 tasks, and with none.
// Pruning works on the in-memory index, so the two figures should be alike.
#include "BenchSupport.h"

#include "engine/OutputCapture.h"
#include "engine/OutputIndex.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace skedo;

namespace {

constexpr int kTasks = 500;
constexpr int kRounds = 2000;

void touch(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
}

QString runName(int task, int run)
{
    return QStringLiteral("%1-20261201-%2.000.log").arg(task).arg(run, 6, 10, QLatin1Char('0'));
}

struct Costs {
    double index = 0;   // the index: note the new file, prune the task to its ten newest
    double unlink = 0;  // the file system's own part: deleting one file of that folder
    double listing = 0; // what a listing of the folder for the task's names alone costs
};

// The median costs in microseconds of one run's end of task 1 as the file thread does it. Task 1
// holds its ten files in both cases (so every run deletes one); the other tasks hold
// otherTasksFiles each.
Costs medianPruneMicros(const QString& folder, int otherTasksFiles)
{
    QDir().mkpath(folder);
    for (int task = 1; task <= kTasks; ++task)
        for (int run = 0; run < (task == 1 ? kRunOutputsPerTask : otherTasksFiles); ++run)
            touch(folder + QLatin1Char('/') + runName(task, run));
    resetOutputIndex();
    indexOutputFolder(folder);
    std::vector<double> index;
    std::vector<double> listing;
    std::vector<double> unlinks;
    index.reserve(kRounds);
    listing.reserve(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        const QString name = runName(1, 100000 + round);
        touch(folder + QLatin1Char('/') + name);
        QElapsedTimer timer;
        timer.start();
        noteOutputCreated(folder, 1, name);
        pruneIndexedOutputs(folder, 1, kRunOutputsPerTask);
        index.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        timer.restart();
        const QStringList names = QDir(folder).entryList({outputPrefix(1) + QStringLiteral("*.log")},
                                                         QDir::Files | QDir::NoSymLinks, QDir::Name);
        listing.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        const QByteArray spare = QFile::encodeName(folder + QStringLiteral("/spare-%1").arg(round));
        touch(QFile::decodeName(spare));
        timer.restart();
        ::unlink(spare.constData());
        unlinks.push_back(static_cast<double>(timer.nsecsElapsed()) / 1000.0);
        if (names.size() != kRunOutputsPerTask)
            std::fprintf(stderr, "task 1 holds %lld files\n", static_cast<long long>(names.size()));
    }
    return {bench::median(index), bench::median(unlinks), bench::median(listing)};
}

} // namespace

int main()
{
    bench::PrivateFolder none;
    bench::PrivateFolder full;
    const Costs alone = medianPruneMicros(none.file(QStringLiteral("output")), 0);
    const Costs crowded = medianPruneMicros(full.file(QStringLiteral("output")), kRunOutputsPerTask);
    std::printf("prune per run (median of %d): other tasks keep no files %.1f us, %d files kept for each of %d "
                "tasks %.1f us, ratio %.2f\n",
                kRounds, alone.index, kRunOutputsPerTask, kTasks, crowded.index,
                alone.index > 0 ? crowded.index / alone.index : 0.0);
    std::printf("of which the file system's unlink alone: %.1f us and %.1f us; the index's own part: %.1f us and "
                "%.1f us\n",
                alone.unlink, crowded.unlink, alone.index - alone.unlink, crowded.index - crowded.unlink);
    std::printf("a listing of the folder for comparison: %.1f us and %.1f us, ratio %.2f\n", alone.listing,
                crowded.listing, alone.listing > 0 ? crowded.listing / alone.listing : 0.0);
    return 0;
}
