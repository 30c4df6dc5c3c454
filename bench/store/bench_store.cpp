// Prints the median times of loadTaskFile, refreshTaskList and saveTaskFile over a 500-task file.
#include "core/DateText.h"
#include "store/DurableFile.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace skedo;

namespace {

constexpr int kRuns = 101;

double medianMs(const std::function<void()>& prepare, const std::function<void()>& work)
{
    std::vector<double> times;
    times.reserve(kRuns);
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 500 tasks of every kind, dates and times in the forms a save leaves them.
void fillTable()
{
    TaskTable& t = taskTable();
    t.clear();
    t.clock24 = datetext::clock24();
    const QString titles[] = {"Number", "Task", "Start Date", "Start Time", "Run Task On", "Status", "Frequency"};
    for (int f = 0; f < 7; ++f)
        t.at(0, f) = titles[f];
    t.at(0, SettingsField::mailServer) = QStringLiteral("mail.example.org");
    t.at(0, SettingsField::warnOnExit) = QStringLiteral("y");
    const QStringList frequencies = {"Daily mon tue wed thu fri",
                                     "Weekly wed",
                                     "Monthly 15",
                                     "Monthly Month End",
                                     "Hourly 2",
                                     "Minute 30",
                                     "Once 1"};
    for (int r = 1; r <= kMaxTasks; ++r) {
        const QDateTime start(QDate(2026, 1, 1).addDays(r), QTime(r % 24, r % 60));
        TaskRow& row = t.rows[size_t(r)];
        row[Field::number] = QString::number(r);
        row[Field::task] = r % 5 == 0 ? kReminderMarker : QStringLiteral("/usr/local/bin/job-%1 ").arg(r);
        row[Field::startDate] = datetext::shortDate(start.date());
        row[Field::startTime] = datetext::canonicalTime(start.time(), t.clock24);
        row[Field::runTaskOn] = r % 7 == 0 ? QStringLiteral("buildhost") : QString();
        row[Field::status] = r % 9 == 0 ? statustext::inactive : statustext::active;
        row[Field::frequency] = frequencies[r % frequencies.size()];
        row[Field::fileCheck] = QStringLiteral("0");
        row[Field::argsCheck] = QStringLiteral("1");
        row[Field::arguments] = QStringLiteral("--verbose --output /var/tmp/out-%1.log").arg(r);
        row[Field::emailOnLaunch] = QStringLiteral("1");
        row[Field::launchMessage] = QStringLiteral("Task %1 started").arg(r);
        row[Field::launchAddresses] = QStringLiteral("ops@example.org admin@example.org");
        row[Field::description] = QStringLiteral("Nightly maintenance job number %1 for the build farm").arg(r);
        row[Field::skipHolidays] = QStringLiteral("1");
        row[Field::stopAfter] = QStringLiteral("Hours 2");
        row[Field::emailOnComplete] = QStringLiteral("1");
        row[Field::completeMessage] = QStringLiteral("Task %1 done").arg(r);
        row[Field::completeAddresses] = QStringLiteral("ops@example.org");
        row[Field::priority] = QStringLiteral("n");
    }
    t.taskCount = kMaxTasks;
}

// The default conversions the editor and the next-run calculator leave before a save.
void useDefaultConversions()
{
    TaskTable& t = taskTable();
    for (int r = 1; r <= t.taskCount; ++r) {
        const QDateTime start(QDate(2026, 1, 1).addDays(r), QTime(r % 24, r % 60, 7));
        t.at(r, Field::startDate) = datetext::defaultText(start);
        t.at(r, Field::startTime) = datetext::defaultText(start.time());
    }
}

void measure(const QString& folder, const char* where)
{
    qputenv("SKEDO_DIR", QFile::encodeName(folder));
    fillTable();
    if (!saveTaskFile()) {
        std::printf("cannot write the task file in %s\n", qPrintable(folder));
        return;
    }
    const auto nothing = [] {};
    const double load = medianMs(nothing, [] { loadTaskFile(); });
    if (taskTable().taskCount != kMaxTasks)
        std::printf("load read %d tasks\n", taskTable().taskCount);
    QByteArray content;
    readWholeFile(taskFilePath(), content);
    const double parse = medianMs(nothing, [&] { parseTaskFile(content); });
    const double refresh = medianMs(nothing, refreshTaskList);
    const double refreshDefault = medianMs(useDefaultConversions, refreshTaskList);
    const double save = medianMs(nothing, [] { saveTaskFile(); });
    std::printf("%s\n  loadTaskFile %7.3f ms (parse alone %.3f ms)\n  refreshTaskList %7.3f ms (%.3f ms when every "
                "row holds the default conversions)\n  saveTaskFile %7.3f ms\n",
                where, load, parse, refresh, refreshDefault, save);
}

} // namespace

int main()
{
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    std::printf("500 tasks, median of %d runs, en_US\n", kRuns);
    {
        QTemporaryDir disk(QDir::homePath() + QStringLiteral("/.skedo-bench-XXXXXX"));
        measure(disk.path(), "home folder (disk sync):");
    }
    if (QDir(QStringLiteral("/dev/shm")).exists()) {
        QTemporaryDir memory(QStringLiteral("/dev/shm/skedo-bench-XXXXXX"));
        if (memory.isValid())
            measure(memory.path(), "/dev/shm (no disk sync):");
    }
    datetext::setLocale(QLocale(QStringLiteral("en_GB")));
    std::printf("en_GB\n");
    QTemporaryDir memory(QDir::tempPath() + QStringLiteral("/skedo-bench-XXXXXX"));
    measure(memory.path(), "temporary folder:");
    return 0;
}
