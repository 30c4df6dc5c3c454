// Soak of the whole program: 500 "Minute 1" tasks (argument 2) for 10 minutes of a fast clock
// (argument 1); prints the launches of each minute, which stay at the number of tasks while no task
// drops out of its schedule, and the memory of skedo (and of its output keeper) at the end.
#include "BenchSupport.h"
#include "FastClockRun.h"

#include "store/TaskFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <QThread>

#include <cstdio>
#include <utility>

using namespace skedo;

namespace {

// A field of /proc/<pid>/status in KiB ("VmRSS", "VmHWM"); 0 when the process is gone.
qint64 statusKiB(qint64 pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// The resident KiB of pid's children running the output keeper, and how many there are.
std::pair<qint64, int> keeperKiB(qint64 parent)
{
    qint64 total = 0;
    int count = 0;
    const QByteArray ppid = QByteArray::number(parent);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (line.contains("(outputkeeper)") && rest.size() > 1 && rest[1] == ppid) {
            total += statusKiB(entry.toLongLong(), "VmRSS");
            ++count;
        }
    }
    return {total, count};
}

// How many descriptors pid holds open: the same after many more launches unless some leak.
int openDescriptors(qint64 pid)
{
    return static_cast<int>(QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                                .size());
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The clock's pace: argument 1 (default 6, so that ten minutes take 100 s).
    const int speed = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 6;
    // The tasks: argument 2 (default 500).
    const int tasks = argc > 2 ? std::clamp(QByteArray(argv[2]).toInt(), 1, kMaxTasks) : kMaxTasks;
    constexpr int kMinutes = 10;
    if (test::fakeTimeLibrary().isEmpty()) {
        std::printf("soak: libfaketime is not installed (package faketime); nothing measured\n");
        return 0;
    }
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    test::FastClockRun run;
    qputenv("SKEDO_DIR", QFile::encodeName(run.folder()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(run.file(QStringLiteral("config"))));
    const QDate monday(2027, 1, 4);
    writeDefaultTaskFile();
    loadTaskFile();
    for (int row = 1; row <= tasks; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), QDateTime(monday, QTime(10, 0)), QStringLiteral("Minute 1"));
    saveTaskFile();

    // Start-up has a minute of the fast clock before the first start, so nothing is overdue.
    if (!run.start(QDateTime(monday, QTime(9, 59, 0)), speed)) {
        std::printf("soak: skedo did not start\n");
        return 1;
    }
    const int realMs = (kMinutes + 1) * 60 * 1000 / speed + 1000;
    // Descriptors after the first two minutes of launches, and at the end.
    const int earlyMs = 3 * 60 * 1000 / speed;
    QThread::msleep(static_cast<unsigned long>(earlyMs));
    const int earlyDescriptors = openDescriptors(run.pid());
    QThread::msleep(static_cast<unsigned long>(realMs - earlyMs));
    const int lateDescriptors = openDescriptors(run.pid());
    const bool alive = run.running();
    const qint64 rssKiB = statusKiB(run.pid(), "VmRSS");
    const qint64 peakKiB = statusKiB(run.pid(), "VmHWM");
    const auto [keepersKiB, keepers] = keeperKiB(run.pid());
    const bool clean = run.stop(30000);

    // "1/4/2027 10:03:00 AM - Began task 17 /bin/true.": launches by the minute of their line.
    QMap<QString, int> perMinute;
    QList<int> perTask(tasks + 1, 0);
    for (const QByteArray& line : run.read(QStringLiteral("sktab.log")).split('\n')) {
        const qsizetype began = line.indexOf(" - Began task ");
        if (began < 0)
            continue;
        const QList<QByteArray> stamp = line.left(began).split(' ');
        if (stamp.size() < 3)
            continue;
        const QByteArray time = stamp[1];
        perMinute[QString::fromLatin1(time.left(time.lastIndexOf(':')) + ' ' + stamp[2])] += 1;
        const int task = line.mid(began + 14).split(' ').value(0).toInt();
        if (task >= 1 && task <= tasks)
            ++perTask[task];
    }
    std::printf("soak: %d \"Minute 1\" tasks, clock x%d, %d minutes (%d ms real); skedo %s, %s on SIGTERM\n", tasks,
                speed, kMinutes, realMs, alive ? "running at the end" : "ENDED EARLY",
                clean ? "ended cleanly" : "DID NOT END CLEANLY");
    std::printf("soak: skedo at the end: VmRSS %lld KiB (%.1f MiB), VmHWM %lld KiB (%.1f MiB); %d output keeper(s) "
                "of skedo, %lld KiB resident\n",
                rssKiB, static_cast<double>(rssKiB) / 1024.0, peakKiB, static_cast<double>(peakKiB) / 1024.0, keepers,
                keepersKiB);
    std::printf("soak: skedo's open descriptors after 2 minutes %d, at the end %d\n", earlyDescriptors,
                lateDescriptors);
    std::vector<int> counts;
    for (auto it = perMinute.cbegin(); it != perMinute.cend(); ++it) {
        std::printf("  %s  %d launches\n", qPrintable(it.key()), it.value());
        counts.push_back(it.value());
    }
    // The last minute is cut short by the stop; the first and the full ones count.
    if (counts.size() > 1)
        counts.pop_back();
    const int fewestTask = *std::min_element(perTask.begin() + 1, perTask.end());
    const int mostTask = *std::max_element(perTask.begin() + 1, perTask.end());
    std::printf("soak: launches per minute: median %d, fewest %d (target %d); launches per task: %d to %d\n",
                bench::median(counts), counts.empty() ? 0 : *std::min_element(counts.begin(), counts.end()), tasks,
                fewestTask, mostTask);
    return 0;
}
