// Launch bursts of the whole program: skedo with its window shown and hidden in the tray, 100 and
// then 500 tasks due at the same minute. Each task stamps the real time it started; the spread of
// the stamps from the due instant is printed beside the spawn limit (the same stamp program started
// by a plain posix_spawn loop with the same environment) as a ratio. The clock of skedo and its
// tasks is the real one shifted by a preloaded offset (libfaketime), so that the minute comes due
// three seconds after the start. Under a real X server (Xvfb, openbox and trayer, when installed)
// the tray exists; otherwise both modes draw offscreen and "hidden" is the window minimised.
#include "BenchSupport.h"
#include "FastClockRun.h"
#include "SpawnLimit.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <memory>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skedo;

namespace {

struct Burst {
    int started = 0;
    double firstMs = 0;
    double medianMs = 0;
    double lastMs = 0;
};

// The display the program runs on: a private X server with a window manager and a tray, or none.
struct Display {
    QString name; // ":N", empty for offscreen
    pid_t server = 0;
    std::unique_ptr<QProcess> windowManager, tray;

    bool start()
    {
        for (const char* tool : {"Xvfb", "openbox", "trayer"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return false;
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        const QByteArray program = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
        const QByteArray fd = QByteArray::number(fds[1]);
        const char* argv[] = {program.constData(), "-displayfd", fd.constData(), "-screen", "0",
                              "1024x768x24",       "-nolisten",  "tcp",          nullptr};
        const int spawned =
            ::posix_spawn(&server, program.constData(), nullptr, nullptr, const_cast<char**>(argv), environ);
        ::close(fds[1]);
        QByteArray number;
        char c;
        while (spawned == 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.isEmpty())
            return false;
        name = QStringLiteral(":") + QString::fromLatin1(number);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name);
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        windowManager = startHelper(QStringLiteral("openbox"), {}, env);
        tray = startHelper(QStringLiteral("trayer"),
                           {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                            QStringLiteral("right"), QStringLiteral("--SetDockType"), QStringLiteral("true")},
                           env);
        QThread::msleep(1500); // the tray takes its selection
        return true;
    }
    static std::unique_ptr<QProcess> startHelper(const QString& tool, const QStringList& args,
                                                 const QProcessEnvironment& env)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessEnvironment(env);
        p->setStandardOutputFile(QProcess::nullDevice());
        p->setStandardErrorFile(QProcess::nullDevice());
        p->start(QStandardPaths::findExecutable(tool), args);
        p->waitForStarted(10000);
        return p;
    }
    ~Display()
    {
        for (auto* p : {tray.get(), windowManager.get()})
            if (p) {
                p->terminate();
                p->waitForFinished(5000);
            }
        if (server > 0) {
            ::kill(server, SIGTERM);
            ::waitpid(server, nullptr, 0);
        }
    }
};

// The environment of skedo and so of its tasks, which the spawn limit's children get as well.
QProcessEnvironment programEnvironment(const Display& display, qint64 offsetMs, const QString& data,
                                       const QString& config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SKEDO_DIR"), data);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    if (display.name.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("DISPLAY"), display.name);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    }
    env.insert(QStringLiteral("LD_PRELOAD"), test::fakeTimeLibrary());
    env.insert(QStringLiteral("FAKETIME"),
               QStringLiteral("+%1").arg(static_cast<double>(offsetMs) / 1000.0, 0, 'f', 3));
    return env;
}

Burst runBurst(int tasks, const QString& stampProgram, const Display& display, bool hidden)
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
    skedo.setProcessEnvironment(programEnvironment(display, offsetMs, data.path(), config.path()));
    skedo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -m: minimised at the start, which the tray then hides.
    skedo.start(test::skedoProgram(), hidden ? QStringList{QStringLiteral("-m")} : QStringList{});
    if (!skedo.waitForStarted(10000))
        return {};
    QElapsedTimer waited;
    waited.start();
    while (bench::readStampFile(stamps).size() < tasks && waited.elapsed() < 20000)
        QThread::msleep(50);
    ::kill(static_cast<pid_t>(skedo.processId()), SIGTERM);
    if (!skedo.waitForFinished(15000))
        skedo.kill();

    QList<qint64> found = bench::readStampFile(stamps);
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

// The spawn limit with the environment skedo's tasks get (the fake clock preloaded into each).
double spawnLimit(int tasks, const QString& stampProgram, const Display& display)
{
    QTemporaryDir data;
    QList<QByteArray> env;
    const QProcessEnvironment pe = programEnvironment(display, 0, data.path(), data.path());
    for (const QString& entry : pe.toStringList())
        env.append(entry.toLocal8Bit());
    return bench::stampSpreadMs(tasks, stampProgram, data.filePath(QStringLiteral("stamps")), env);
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
    Display display;
    const bool x = display.start();
    std::printf("display: %s\n", x ? "Xvfb with openbox and trayer" : "offscreen (no tray)");
    for (int tasks : {100, 500}) {
        for (bool hidden : {false, true}) {
            // The limit is measured right before each round, so that the ratio of a round compares
            // the two at the same load of the machine.
            std::vector<double> first, middle, last, limits, ratios;
            int fewest = tasks;
            for (int i = 0; i < rounds; ++i) {
                const double limit = spawnLimit(tasks, stampProgram, display);
                const Burst b = runBurst(tasks, stampProgram, display, hidden);
                fewest = std::min(fewest, b.started);
                if (b.started < tasks)
                    continue;
                first.push_back(b.firstMs);
                middle.push_back(b.medianMs);
                last.push_back(b.lastMs);
                limits.push_back(limit);
                if (limit > 0)
                    ratios.push_back(b.lastMs / limit);
            }
            std::printf("skedo, window %-14s %3d due at once: first start +%.1f ms, half started +%.0f ms, last start "
                        "+%.0f ms; spawn limit +%.0f ms; last start = %.2f x the spawn limit (medians of %zu complete "
                        "rounds of %d; fewest started %d of %d)\n",
                        hidden ? "in the tray," : "shown,", tasks, bench::median(first), bench::median(middle),
                        bench::median(last), bench::median(limits), bench::median(ratios), last.size(), rounds, fewest,
                        tasks);
            std::fflush(stdout);
        }
    }
    std::printf("targets: last start of 500 <= 1.1 x the spawn limit, shown and in the tray\n");
    return 0;
}
