// Resident memory and processor time of an idle headless skedo with 500 tasks (none due).
#include "BenchSupport.h"

#include "store/TaskFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace skedo;

namespace {

qint64 vmRssKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The processor time the process has used, in ns (the scheduler's own count, finer than the ticks
// of /proc/<pid>/stat).
qint64 cpuTimeNs(qint64 pid)
{
    QFile schedstat(QStringLiteral("/proc/%1/schedstat").arg(pid));
    if (!schedstat.open(QIODevice::ReadOnly))
        return -1;
    return schedstat.readAll().split(' ').value(0).toLongLong();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    bench::PrivateFolder folder;
    writeDefaultTaskFile();
    loadTaskFile();
    const QDateTime later = QDateTime::currentDateTime().addDays(2);
    for (int row = 1; row <= kMaxTasks; ++row)
        bench::putTask(row, QStringLiteral("/bin/true"), later.addSecs(60LL * row),
                       bench::kRules[row % bench::kRules.size()]);
    saveTaskFile();

    QString program = qEnvironmentVariable("SKEDO_BIN_DIR");
    if (program.isEmpty())
        program = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin");
    program += QStringLiteral("/skedo");
    QProcess skedo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    skedo.setProcessEnvironment(env);
    skedo.start(program, {QStringLiteral("-m")});
    if (!skedo.waitForStarted(10000)) {
        std::printf("cannot start %s\n", qPrintable(program));
        return 1;
    }
    std::vector<qint64> samples;
    QThread::sleep(3);
    const qint64 cpuBefore = cpuTimeNs(skedo.processId());
    QElapsedTimer idle;
    idle.start();
    // Ten seconds of idling, sampled every half second.
    for (int i = 0; i < 20; ++i) {
        samples.push_back(vmRssKiB(skedo.processId()));
        QThread::msleep(500);
    }
    const double cpuShare = static_cast<double>(cpuTimeNs(skedo.processId()) - cpuBefore) /
                            static_cast<double>(idle.nsecsElapsed()) * 100.0;
    ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
    skedo.waitForFinished(10000);
    std::printf("idle headless skedo with %d tasks: VmRSS median %lld KiB (%.1f MiB); exit code %d\n", kMaxTasks,
                static_cast<long long>(bench::median(samples)), static_cast<double>(bench::median(samples)) / 1024.0,
                skedo.exitCode());
    std::printf("idle headless skedo with %d tasks: %.4f%% of a core over %.1f s\n", kMaxTasks, cpuShare,
                static_cast<double>(idle.elapsed()) / 1000.0);
    return 0;
}
