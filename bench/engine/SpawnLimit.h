// The spawn limit of a burst benchmark: the same command started as fast as this machine starts
// processes, a plain posix_spawn loop with nothing else to do, beside which a burst's spread is
// quoted as a ratio so that the machine's speed cancels.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace skedo::bench {

inline qint64 realTimeNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<qint64>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Starts `count` copies of argv (the label argument, when labelAt >= 0, numbered 1 to count) one
// after the other from one loop, with the given environment (empty: this process's), and waits
// for them all. Returns the milliseconds from the first spawn to the last spawn's return; cpuMs,
// when given, gets the calling thread's CPU time over the loop (the floor of a launch's own cost).
inline double spawnLoopMs(int count, const QStringList& argv, int labelAt = -1, const QList<QByteArray>& env = {},
                          double* cpuMs = nullptr)
{
    std::vector<QByteArray> words;
    for (const QString& word : argv)
        words.push_back(QFile::encodeName(word));
    std::vector<char*> envp;
    if (env.isEmpty()) {
        for (char** e = environ; e && *e; ++e)
            envp.push_back(*e);
    } else {
        for (const QByteArray& e : env)
            envp.push_back(const_cast<char*>(e.constData()));
    }
    envp.push_back(nullptr);
    std::vector<pid_t> pids;
    pids.reserve(static_cast<size_t>(count));
    const auto threadCpuNs = [] {
        timespec t{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<qint64>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    const qint64 cpuBegin = threadCpuNs();
    const qint64 begin = realTimeNs();
    for (int i = 1; i <= count; ++i) {
        std::vector<QByteArray> own = words;
        if (labelAt >= 0 && labelAt < static_cast<int>(own.size()))
            own[static_cast<size_t>(labelAt)] = QByteArray::number(i);
        std::vector<char*> args;
        for (QByteArray& w : own)
            args.push_back(w.data());
        args.push_back(nullptr);
        pid_t pid = 0;
        if (::posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) == 0)
            pids.push_back(pid);
    }
    const qint64 end = realTimeNs();
    if (cpuMs)
        *cpuMs = static_cast<double>(threadCpuNs() - cpuBegin) / 1e6;
    for (pid_t pid : pids)
        ::waitpid(pid, nullptr, 0);
    return static_cast<double>(end - begin) / 1e6;
}

// The stamps a stamp program wrote ("<label> <ns>" lines), sorted.
inline QList<qint64> readStampFile(const QString& path)
{
    QList<qint64> stamps;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return stamps;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            stamps.append(parts[1].toLongLong());
    }
    std::sort(stamps.begin(), stamps.end());
    return stamps;
}

// The spawn limit of a stamped burst: `count` stamp programs started by the loop; the spread from
// the loop's start to the last stamp, in milliseconds (0 when a stamp is missing).
inline double stampSpreadMs(int count, const QString& stampProgram, const QString& stampFile,
                            const QList<QByteArray>& env = {})
{
    QFile::remove(stampFile);
    const qint64 begin = realTimeNs();
    spawnLoopMs(count, {stampProgram, stampFile, QStringLiteral("0")}, 2, env);
    const QList<qint64> stamps = readStampFile(stampFile);
    if (stamps.size() < count)
        return 0;
    return static_cast<double>(stamps.back() - begin) / 1e6;
}

} // namespace skedo::bench
