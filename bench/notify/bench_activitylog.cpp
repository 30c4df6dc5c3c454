// Prints the cost of one activity log line on the writing thread (writeLog, and reportEvent with no
// window listening), beside the floors of the system calls a line needs: an lstat and a write to an
// open descriptor, and one write for a whole burst of lines.
#include "notify/ActivityLog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace skedo;

namespace {

constexpr int kLines = 500; // a burst: one line per launch
constexpr int kRounds = 9;

double threadCpuUs()
{
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The median over the rounds of the thread's CPU per line; each round starts with no log.
double perLine(const QString& log, const std::function<void(int)>& line)
{
    std::vector<double> us;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(log);
        const double start = threadCpuUs();
        for (int i = 0; i < kLines; ++i)
            line(i);
        us.push_back((threadCpuUs() - start) / kLines);
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("SKEDO_DIR", QFile::encodeName(data.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(data.filePath(QStringLiteral("config"))));
    const QString log = logFilePath();
    const QByteArray name = QFile::encodeName(log);
    const QByteArray text = "12/26/2026 1:23:45 AM - Began task 123 /usr/bin/true.\r\n";

    const double written =
        perLine(log, [](int i) { writeLog(QStringLiteral("- Began task %1 /usr/bin/true.").arg(i)); });
    const double reported =
        perLine(log, [](int i) { reportEvent(QStringLiteral("- Began task %1 /usr/bin/true.").arg(i)); });

    int fd = -1;
    const double lstatWrite = perLine(log, [&](int i) {
        if (i == 0) {
            ::close(fd);
            fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        }
        struct stat info {};
        ::lstat(name.constData(), &info);
        if (::write(fd, text.constData(), static_cast<size_t>(text.size())) < 0)
            std::perror("write");
    });
    const double openEach = perLine(log, [&](int) {
        struct stat info {};
        ::lstat(name.constData(), &info);
        const int each = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (::write(each, text.constData(), static_cast<size_t>(text.size())) < 0)
            std::perror("write");
        ::close(each);
    });
    const QByteArray burst = text.repeated(kLines);
    const double oneWrite = perLine(log, [&](int i) {
        if (i != 0)
            return;
        ::close(fd);
        fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (::write(fd, burst.constData(), static_cast<size_t>(burst.size())) < 0)
            std::perror("write");
    });
    ::close(fd);

    std::printf("activity log, CPU per line of a %d-line burst (median of %d rounds):\n", kLines, kRounds);
    std::printf("  writeLog %.2f us; reportEvent with no window %.2f us\n", written, reported);
    std::printf("  floors: lstat+open+write+close %.2f us, lstat+write %.2f us, one write per burst %.2f us\n",
                openEach, lstatWrite, oneWrite);
    return 0;
}
