// Black-box soak of the real skedo program, printed as figures: SIGKILLs at random moments of its
// saves, many short runs (none may stay "Running"), many runs stopped by their limit in the same
// tick (no process may be left), and data files that are not what they seem. Arguments: kills
// (default 300), runs (default 2500), coinciding stops (default 20). Exits 1 when a check fails.
#include "FastClockRun.h"
#include "TaskRows.h"

#include "store/TaskFile.h"
#include "store/TaskFileFormat.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace skedo;

namespace {

const QDate kMonday(2027, 1, 4);
int failures = 0;

void verdict(const char* check, bool held, const QString& figures)
{
    std::printf("blackbox: %-34s %s  %s\n", check, held ? "holds" : "FAILS", qPrintable(figures));
    std::fflush(stdout);
    if (!held)
        ++failures;
}

// Writes the task file of run's folder from rows made by `fill` with the program's own save.
template <typename Fill> void writeTaskFile(const test::FastClockRun& run, Fill fill)
{
    qputenv("SKEDO_DIR", QFile::encodeName(run.folder()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(run.file(QStringLiteral("config"))));
    writeDefaultTaskFile();
    loadTaskFile();
    fill(taskTable());
    saveTaskFile();
}

// The processes whose command line holds the text.
int processesWith(const QByteArray& text)
{
    int count = 0;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString dir = it.next();
        bool number = false;
        QFileInfo(dir).fileName().toInt(&number);
        if (!number)
            continue;
        QFile f(dir + QStringLiteral("/cmdline"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(text))
            ++count;
    }
    return count;
}

// Log lines "... - <what> <task number> ..." counted per task.
QList<int> perTask(const QByteArray& log, const QByteArray& what, int tasks)
{
    QList<int> counts(tasks + 1, 0);
    const QByteArray marker = " - " + what + ' ';
    for (const QByteArray& line : log.split('\n')) {
        const qsizetype at = line.indexOf(marker);
        if (at < 0)
            continue;
        const int task = line.mid(at + marker.size()).split(' ').value(0).toInt();
        if (task >= 1 && task <= tasks)
            ++counts[task];
    }
    return counts;
}

int total(const QList<int>& counts)
{
    int sum = 0;
    for (int c : counts)
        sum += c;
    return sum;
}

bool waitFor(const std::function<bool()>& done, int maxMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > maxMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The program is killed at random moments while its tasks come due every minute of a fast clock,
// each of which saves the task file; after every kill both the file and its backup must read
// whole, with every task row in its place.
void killsDuringSaves(int kills)
{
    constexpr int kTasks = 60;
    constexpr int kSpeed = 120;
    test::FastClockRun run;
    writeTaskFile(run, [](TaskTable&) {
        for (int row = 1; row <= kTasks; ++row)
            test::putTask(row, QStringLiteral("/bin/true"), QDateTime(kMonday, QTime(10, 0)),
                          QStringLiteral("Minute 1"));
    });
    QRandomGenerator random(20271004);
    QDateTime fake(kMonday, QTime(9, 59, 50));
    int whole = 0, backupsWhole = 0, backups = 0, changed = 0, rowsLost = 0;
    QByteArray last = run.read(QStringLiteral("sktab.dat"));
    for (int round = 0; round < kills; ++round) {
        QElapsedTimer alive;
        alive.start();
        if (!run.start(fake, kSpeed))
            break;
        QThread::msleep(static_cast<unsigned long>(random.bounded(200, 1600)));
        ::kill(static_cast<pid_t>(run.pid()), SIGKILL);
        run.stop(5000);
        fake = fake.addMSecs(alive.elapsed() * kSpeed);
        const QByteArray dat = run.read(QStringLiteral("sktab.dat"));
        const auto rows = parseTaskFile(dat);
        const int taskRows = rows ? int(rows->size()) - 1 : 0;
        rowsLost += kTasks - taskRows;
        if (taskRows == kTasks)
            ++whole;
        if (dat != last)
            ++changed;
        last = dat;
        if (QFile::exists(run.file(QStringLiteral("sktab.bak")))) {
            ++backups;
            const auto backup = parseTaskFile(run.read(QStringLiteral("sktab.bak")));
            if (backup && backup->size() == size_t(kTasks + 1))
                ++backupsWhole;
        }
    }
    verdict("SIGKILL during saves", whole == kills && backupsWhole == backups && rowsLost == 0,
            QStringLiteral("%1 kills (the file changed in %2 of the rounds): sktab.dat whole %3, sktab.bak whole "
                           "%4 of %5, rows lost %6")
                .arg(kills)
                .arg(changed)
                .arg(whole)
                .arg(backupsWhole)
                .arg(backups)
                .arg(rowsLost));
}

// Short runs every minute of a fast clock: every run that began is completed, and every task keeps
// its pace (a task left "Running" is never launched again).
void manyShortRuns(int runs)
{
    constexpr int kTasks = 50;
    constexpr int kSpeed = 60;
    test::FastClockRun run;
    writeTaskFile(run, [](TaskTable&) {
        for (int row = 1; row <= kTasks; ++row)
            test::putTask(row, QStringLiteral("/bin/true"), QDateTime(kMonday, QTime(10, 0)),
                          QStringLiteral("Minute 1"));
    });
    if (!run.startAhead(QDateTime(kMonday, QTime(10, 0)), kSpeed)) {
        verdict("no run stays \"Running\"", false, QStringLiteral("skedo did not start"));
        return;
    }
    const auto completed = [&] {
        return total(perTask(run.read(QStringLiteral("sktab.log")), "Completed task", kTasks));
    };
    const int realMs = test::FastClockRun::kStartMarginMs + (runs / kTasks + 2) * 60 * 1000 / kSpeed;
    waitFor([&] { return completed() >= runs; }, realMs * 3);
    // A minute of the fast clock more, for the monitor to see the last ends.
    QThread::msleep(60 * 1000 / kSpeed);
    const bool clean = run.stop(30000);
    const QByteArray log = run.read(QStringLiteral("sktab.log"));
    const QList<int> began = perTask(log, "Began task", kTasks);
    const QList<int> ended = perTask(log, "Completed task", kTasks);
    const int most = *std::max_element(began.begin() + 1, began.end());
    int open = 0, laggards = 0;
    for (int task = 1; task <= kTasks; ++task) {
        open += began[task] - ended[task];
        if (began[task] < most - 2)
            ++laggards;
    }
    // At most the runs of the last tick may still have been going at the stop.
    verdict("no run stays \"Running\"", total(ended) >= runs && open <= kTasks && laggards == 0 && clean,
            QStringLiteral("%1 runs began, %2 completed, %3 open at the stop; runs per task %4 to %5; %6 tasks fell "
                           "behind; %7 on SIGTERM")
                .arg(total(began))
                .arg(total(ended))
                .arg(open)
                .arg(*std::min_element(began.begin() + 1, began.end()))
                .arg(most)
                .arg(laggards)
                .arg(clean ? "ended cleanly" : "did not end cleanly"));
}

// Many runs, each a shell with a child of its own, reach their stop-after limit in the same tick:
// every one is terminated and completed, and none of their processes is left.
void coincidingStops(int count)
{
    constexpr int kSpeed = 10;
    test::FastClockRun run;
    const QString sleeper = run.file(QStringLiteral("skedo-bb-sleeper"));
    QFile::copy(QStringLiteral("/bin/sleep"), sleeper);
    const QString family = run.file(QStringLiteral("family.sh"));
    run.write(QStringLiteral("family.sh"),
              ("#!/bin/sh\n\"" + sleeper + "\" 7200 &\n\"" + sleeper + "\" 7201\n").toUtf8());
    ::chmod(QFile::encodeName(family).constData(), 0755);
    writeTaskFile(run, [&](TaskTable& t) {
        for (int row = 1; row <= count; ++row) {
            test::putTask(row, family, QDateTime(kMonday, QTime(10, 0)));
            t.at(row, Field::stopAfter) = QStringLiteral("Minutes 1");
        }
    });
    if (!run.startAhead(QDateTime(kMonday, QTime(10, 0)), kSpeed)) {
        verdict("coinciding stops", false, QStringLiteral("skedo did not start"));
        return;
    }
    const QByteArray name = QFile::encodeName(sleeper);
    const int realMs = test::FastClockRun::kStartMarginMs + 2 * 60 * 1000 / kSpeed;
    const bool allRan = waitFor([&] { return processesWith(name) == 2 * count; }, realMs);
    const auto terminated = [&] {
        return total(perTask(run.read(QStringLiteral("sktab.log")), "Terminated task", count));
    };
    waitFor([&] { return terminated() >= count; }, 2 * realMs);
    const bool noneLeft = waitFor([&] { return processesWith(name) == 0; }, 10000);
    const int left = processesWith(name);
    const bool clean = run.stop(30000);
    const QByteArray log = run.read(QStringLiteral("sktab.log"));
    verdict("coinciding stops", allRan && terminated() == count && noneLeft && clean,
            QStringLiteral("%1 runs of 2 processes each: %2 all ran; %3 terminated, %4 completed; %5 processes left; "
                           "%6 on SIGTERM")
                .arg(count)
                .arg(allRan ? "" : "NOT")
                .arg(total(perTask(log, "Terminated task", count)))
                .arg(total(perTask(log, "Completed task", count)))
                .arg(left)
                .arg(clean ? "ended cleanly" : "did not end cleanly"));
}

// The program starts, takes the start-up's log line, and ends on SIGTERM; the peak memory it used.
struct StartResult {
    bool started = false;
    bool clean = false;
    qint64 peakKb = 0;
};

qint64 peakKbOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

StartResult startAndEnd(test::FastClockRun& run)
{
    StartResult result;
    if (!run.start(QDateTime(kMonday, QTime(9, 0)), 1))
        return result;
    result.started =
        waitFor([&] { return run.logCount(QStringLiteral("Skedo was started by user.")) > 0; }, 20000) && run.running();
    result.peakKb = peakKbOf(run.pid());
    result.clean = run.stop(15000);
    return result;
}

bool isRegular(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

void oddFiles()
{
    for (const char* name : {"sktab.dat", "holiday.inf"}) {
        {
            test::FastClockRun run;
            writeTaskFile(run, [](TaskTable&) {});
            const QString path = run.file(QString::fromLatin1(name));
            QFile::remove(path);
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
            const StartResult r = startAndEnd(run);
            verdict(qPrintable(QStringLiteral("FIFO at %1").arg(QString::fromLatin1(name))), r.started && r.clean,
                    QStringLiteral("start-up %1, SIGTERM %2, now %3")
                        .arg(r.started ? "ended" : "BLOCKED", r.clean ? "ended it" : "DID NOT end it",
                             isRegular(path) ? "a regular file" : "not a regular file"));
        }
        {
            test::FastClockRun run;
            writeTaskFile(run, [](TaskTable&) {});
            const QString path = run.file(QString::fromLatin1(name));
            QFile::remove(path);
            QFile::link(QStringLiteral("/dev/zero"), path);
            const StartResult r = startAndEnd(run);
            verdict(qPrintable(QStringLiteral("%1 linked to /dev/zero").arg(QString::fromLatin1(name))),
                    r.started && r.clean && r.peakKb < 512 * 1024,
                    QStringLiteral("start-up %1, peak resident %2 MiB, SIGTERM %3")
                        .arg(r.started ? "ended" : "DID NOT end")
                        .arg(double(r.peakKb) / 1024, 0, 'f', 1)
                        .arg(r.clean ? "ended it" : "DID NOT end it"));
        }
    }
    {
        // holiday.inf a link to a file elsewhere: that file is never read or written, the link
        // itself is moved aside unread (still naming its target), and the defaults become a regular file.
        test::FastClockRun run;
        writeTaskFile(run, [](TaskTable&) {});
        const QString target = run.file(QStringLiteral("elsewhere.txt"));
        const QByteArray original = "not a holiday list\n";
        run.write(QStringLiteral("elsewhere.txt"), original);
        QFile::link(target, run.file(QStringLiteral("holiday.inf")));
        const StartResult r = startAndEnd(run);
        const bool untouched = run.read(QStringLiteral("elsewhere.txt")) == original;
        const bool regular = isRegular(run.file(QStringLiteral("holiday.inf")));
        bool linkKept = false;
        for (const QString& kept :
             QDir(run.folder()).entryList({QStringLiteral("holiday.inf.*")}, QDir::Files | QDir::System | QDir::Hidden))
            linkKept = linkKept || QFileInfo(run.file(kept)).symLinkTarget() == QFileInfo(target).absoluteFilePath();
        verdict("holiday.inf as a link", r.started && r.clean && untouched && regular && linkKept,
                QStringLiteral("target %1, holiday.inf %2, the link %3")
                    .arg(untouched ? "unchanged" : "WRITTEN", regular ? "a regular file" : "NOT a regular file",
                         linkKept ? "kept aside" : "NOT kept"));
    }
    {
        // output/ a link to another folder: a run creates nothing there.
        test::FastClockRun run;
        const QString other = run.file(QStringLiteral("other"));
        QDir().mkpath(other);
        QFile::link(other, run.file(QStringLiteral("output")));
        writeTaskFile(run, [](TaskTable&) {
            test::putTask(1, QStringLiteral("/bin/echo"), QDateTime(kMonday, QTime(9, 1)), QStringLiteral("Minute 1"));
        });
        bool ran = false;
        if (run.start(QDateTime(kMonday, QTime(9, 0, 50)), 10)) {
            ran = waitFor([&] { return run.logCount(QStringLiteral("Completed task 1 ")) > 0; }, 30000);
            run.stop(15000);
        }
        const int created = int(QDir(other).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
        verdict(
            "output/ as a link", ran && created == 0,
            QStringLiteral("the task %1; %2 files in the link's target").arg(ran ? "ran" : "DID NOT run").arg(created));
    }
    {
        // An empty skedo.lock, as a power cut leaves it: stale, so the program starts.
        test::FastClockRun run;
        writeTaskFile(run, [](TaskTable&) {});
        run.write(QStringLiteral("skedo.lock"), QByteArray());
        const StartResult r = startAndEnd(run);
        verdict("empty skedo.lock", r.started && r.clean,
                QStringLiteral("start-up %1, SIGTERM %2")
                    .arg(r.started ? "ran" : "DID NOT run", r.clean ? "ended it" : "DID NOT end it"));
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 300;
    const int runs = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 2500;
    const int stops = argc > 3 ? std::clamp(QByteArray(argv[3]).toInt(), 1, kMaxTasks) : 20;
    if (test::fakeTimeLibrary().isEmpty()) {
        std::printf("blackbox: libfaketime is not installed (package faketime); nothing measured\n");
        return 0;
    }
    if (!QFile::exists(test::skedoProgram())) {
        std::printf("blackbox: %s not found; build the programs first\n", qPrintable(test::skedoProgram()));
        return 1;
    }
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    oddFiles();
    coincidingStops(stops);
    manyShortRuns(runs);
    killsDuringSaves(kills);
    std::printf("blackbox: %d checks failed\n", failures);
    return failures == 0 ? 0 : 1;
}
