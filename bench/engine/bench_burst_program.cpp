// Launch bursts of the whole program: skedo with its window (offscreen), 100 and then 500 tasks due
// at the same minute. Each task stamps the real time it started; the spread of the stamps from the
// due instant is printed. The clock of skedo and its tasks is the real one shifted by a preloaded
// offset (libfaketime), so that the minute comes due three seconds after the start.
#include "BenchSupport.h"
#include "FastClockRun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>

using namespace skedo;

namespace {

struct Burst {
    int started = 0;
    double firstMs = 0;
    double medianMs = 0;
    double lastMs = 0;
};

QList<qint64> readStamps(const QString& path)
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
    return stamps;
}

Burst runBurst(int tasks, const QString& stampProgram)
{
    QTemporaryDir data;
    QTemporaryDir config;
    const QString stamps = data.filePath(QStringLiteral("stamps"));
    // The offset that puts a minute of the shifted clock 3 s from now (start-up has finished by then).
    const qint64 realDue = QDateTime::currentMSecsSinceEpoch() + 3000;
    const qint64 fakeDue = (realDue / 60000 + 1) * 60000;
    const qint64 offsetMs = fakeDue - realDue;
    const QDateTime due = QDateTime::fromMSecsSinceEpoch(fakeDue);

    QByteArray content = test::defaultSettingsLine();
    const QDateTime later = due.addDays(20);
    for (int row = 1; row <= kMaxTasks; ++row) {
        QStringList fields = test::programTaskFields(row, stampProgram, row <= tasks ? due : later,
                                                     QStringLiteral("Daily mon tue wed thu fri sat sun"));
        fields[Field::argsCheck] = QStringLiteral("1");
        fields[Field::arguments] = stamps + QLatin1Char(' ') + QString::number(row);
        content += test::taskLine(fields);
    }
    QFile file(data.filePath(QStringLiteral("sktab.dat")));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return {};
    file.close();

    QProcess skedo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SKEDO_DIR"), data.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LD_PRELOAD"), test::fakeTimeLibrary());
    env.insert(QStringLiteral("FAKETIME"),
               QStringLiteral("+%1").arg(static_cast<double>(offsetMs) / 1000.0, 0, 'f', 3));
    skedo.setProcessEnvironment(env);
    skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    skedo.start(test::skedoProgram(), {});
    if (!skedo.waitForStarted(10000))
        return {};
    QElapsedTimer waited;
    waited.start();
    while (readStamps(stamps).size() < tasks && waited.elapsed() < 20000)
        QThread::msleep(50);
    ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
    if (!skedo.waitForFinished(15000))
        skedo.kill();

    QList<qint64> found = readStamps(stamps);
    std::sort(found.begin(), found.end());
    Burst b;
    b.started = static_cast<int>(found.size());
    if (found.isEmpty())
        return b;
    const qint64 dueNs = realDue * 1000000LL;
    const auto ms = [&](qint64 ns) { return static_cast<double>(ns - dueNs) / 1e6; };
    b.firstMs = ms(found.front());
    b.medianMs = ms(found[found.size() / 2]);
    b.lastMs = ms(found.back());
    return b;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (test::fakeTimeLibrary().isEmpty()) {
        std::printf("burst: libfaketime is not installed (package faketime); nothing measured\n");
        return 0;
    }
    // The rounds of each size: argument 1 (default 3).
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    datetext::setLocale(QLocale(QStringLiteral("en_US")));
    const QString stampProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_stamp");
    for (int tasks : {100, 500}) {
        std::vector<double> first, middle, last;
        int fewest = tasks;
        for (int i = 0; i < rounds; ++i) {
            const Burst b = runBurst(tasks, stampProgram);
            fewest = std::min(fewest, b.started);
            first.push_back(b.firstMs);
            middle.push_back(b.medianMs);
            last.push_back(b.lastMs);
        }
        std::printf("skedo with its window, %3d tasks due at once: first start +%.1f ms, half started +%.0f ms, "
                    "last start +%.0f ms (medians of %d rounds; fewest started %d of %d)\n",
                    tasks, bench::median(first), bench::median(middle), bench::median(last), rounds, fewest, tasks);
    }
    std::printf("targets: first start < 10 ms late; last of 100 < 150 ms, last of 500 < 1000 ms\n");
    return 0;
}
