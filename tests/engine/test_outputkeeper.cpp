// The one output keeper of a scheduler, the real program: shared by every run, replaced when it
// is killed, finishing its runs after the scheduler let go, and never left behind.
#include "EngineFixture.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/ProcessSpawn.h"
#include "engine/Monitor.h"
#include "engine/OutputCapture.h"
#include "engine/OutputKeeper.h"
#include "engine/RunHistory.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

// This process's children running the keeper: "alive", or "Z" for one ended and not reaped.
QStringList keeperChildren()
{
    QStringList states;
    const QByteArray self = QByteArray::number(::getpid());
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const QByteArray name = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (name == "outputkeeper" && rest.size() > 1 && rest[1] == self)
            states.append(rest[0] == "Z" ? QStringLiteral("Z") : QStringLiteral("alive"));
    }
    return states;
}

char processState(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    const qsizetype at = line.lastIndexOf(')') + 2;
    return at > 1 && at < line.size() ? line.at(at) : char(0);
}

// Waits, without running events, until pid has ended and waits to be reaped.
bool becomesZombie(pid_t pid)
{
    QDeadlineTimer deadline(10000);
    while (processState(pid) != 'Z' && !deadline.hasExpired())
        ::usleep(1000);
    return processState(pid) == 'Z';
}

bool writeAll(int fd, const QByteArray& data)
{
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Whether rows 1 to rows have no process any more.
bool noneRunning(int rows)
{
    for (int row = 1; row <= rows; ++row)
        if (taskTable().state(row).processId != 0)
            return false;
    return true;
}

// The whole file once the keeper has let go of it.
QByteArray settledOutput(const QString& path)
{
    if (!waitForOutputKeeper(path, 20000))
        return "(still written)";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

class TestOutputKeeper : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};

    // A launch of row's output as the launcher makes it; the test writes the pipe as the run would.
    LocalLaunch launchOutput(int row)
    {
        putTask(row, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        return beginLocalLaunch(row, clock.now(), clock.now());
    }

private slots:
    void initTestCase()
    {
        isolateSettings();
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        setLaunchRetryWaitMs(20);
        ::signal(SIGPIPE, SIG_IGN); // a pipe whose keeper was killed fails a write instead
    }

    void init() { setClock(&clock); }

    // Whatever a case did, the keeper it started ends once let go and is reaped: nothing is left.
    void cleanup()
    {
        releaseOutputKeeper();
        QTRY_VERIFY_WITH_TIMEOUT(keeperChildren().isEmpty(), 20000);
        QCOMPARE(zombieChildren(), 0);
        resetRunHistory();
    }

    // A burst of real launches starts one keeper, whichever run comes first, and each run's
    // output lands in its own file.
    void runsAtOnceShareOneKeeper()
    {
        TestFolder folder;
        constexpr int kRuns = 30;
        for (int row = 1; row <= kRuns; ++row)
            putTask(row,
                    writeScript(folder.file(QStringLiteral("job%1.sh").arg(row)),
                                "echo row " + QByteArray::number(row) + "\nsleep 0.2\necho end"),
                    QDateTime(today, QTime(10, 0)));
        for (int row = 1; row <= kRuns; ++row)
            QVERIFY(launchRow(row) > 0);
        QCOMPARE(keeperChildren().size(), 1);
        QVERIFY(outputKeeperPid() > 0);
        QTRY_VERIFY_WITH_TIMEOUT((monitorTick(), noneRunning(kRuns)), 20000);
        QCOMPARE(keeperChildren(), QStringList{QStringLiteral("alive")});
        flushRunHistory();
        for (int row = 1; row <= kRuns; ++row) {
            const QList<RunRecord> runs = recentRuns(row, taskTable().at(row, Field::task), 1);
            QCOMPARE(runs.size(), 1);
            QCOMPARE(folder.read(runs.first().output), "row " + QByteArray::number(row) + "\nend\n");
        }
    }

    // A child of the run that keeps the pipe keeps the file locked after the run ended: its
    // writes still go to the file, and the lock goes once the child does.
    void childHoldingThePipeKeepsTheLock()
    {
        TestFolder folder;
        LocalLaunch launch = launchOutput(1);
        QVERIFY(launch.output.keeper > 0);
        const QString script = writeScript(folder.file(QStringLiteral("job.sh")),
                                           "echo first\n(sleep 0.5; echo late; exec sleep 60) &\necho $! > child");
        const SpawnResult run = ChildProcesses::instance().spawn({script}, folder.path(), 0, launch.output.fd);
        QVERIFY(run.pid > 0);
        const QString path = launch.output.path;
        recordLocalStart(launch, run.pid, clock.now());
        QVERIFY(waitChildEnd(run.pid));
        QTRY_VERIFY_WITH_TIMEOUT(QFile(path).size() == qint64(sizeof "first\nlate\n" - 1), 10000);
        QVERIFY2(!waitForOutputKeeper(path, 50), "the lock went while a child held the pipe");
        const pid_t child = folder.read(QStringLiteral("child")).trimmed().toInt();
        QVERIFY(child > 0);
        ::kill(-run.pid, SIGKILL); // the run's group: the child and its sleep
        QCOMPARE(settledOutput(path), QByteArray("first\nlate\n"));
        recordLocalEnd(run.pid, ChildProcesses::instance().state(run.pid));
        ChildProcesses::instance().forget(run.pid);
    }

    // A keeper killed in the middle of a run is replaced by the next launch, whether the scheduler
    // saw it end (it was reaped) or finds out only when the handover fails; that run is captured.
    void killedKeeperIsReplaced_data()
    {
        QTest::addColumn<bool>("reapedFirst");
        QTest::newRow("seen ending") << true;
        QTest::newRow("found by the handover") << false;
    }
    void killedKeeperIsReplaced()
    {
        QFETCH(bool, reapedFirst);
        TestFolder folder;
        LocalLaunch first = launchOutput(1);
        const pid_t killed = first.output.keeper;
        QVERIFY(killed > 0);
        QVERIFY(writeAll(first.output.fd, "before\n"));
        QTRY_COMPARE_WITH_TIMEOUT(QFile(first.output.path).size(), qint64(7), 10000);
        QCOMPARE(::kill(killed, SIGKILL), 0);
        if (reapedFirst)
            QTRY_VERIFY_WITH_TIMEOUT(outputKeeperPid() == 0 && keeperChildren().isEmpty(), 10000);
        else
            QVERIFY(becomesZombie(killed)); // without the events that would reap it
        QVERIFY(!writeAll(first.output.fd, "lost\n"));
        LocalLaunch second = launchOutput(2);
        QVERIFY(second.output.keeper > 0);
        QVERIFY(second.output.keeper != killed);
        QCOMPARE(outputKeeperPid(), second.output.keeper);
        QVERIFY(writeAll(second.output.fd, "after\n"));
        closeRunOutputDescriptor(second.output);
        QCOMPARE(settledOutput(second.output.path), QByteArray("after\n"));
        closeRunOutputDescriptor(first.output);
        QCOMPARE(settledOutput(first.output.path), QByteArray("before\n"));
        QTRY_COMPARE_WITH_TIMEOUT(keeperChildren(), QStringList{QStringLiteral("alive")}, 10000);
    }

    // The file thread makes a launch's file and hands it over after the run has started. A keeper
    // that ends in between is replaced from the scheduler's thread, and what the run printed
    // meanwhile waited in the pipe and is in the file.
    void keeperEndingBeforeTheHandOverIsReplaced()
    {
        TestFolder folder;
        LocalLaunch first = launchOutput(1);
        const pid_t killed = first.output.keeper;
        QVERIFY(killed > 0);
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        StagedRunOutput staged = stageRunOutput(2, clock.now());
        QVERIFY(staged.setUp);
        QCOMPARE(staged.file.keeper, killed);
        QVERIFY(writeAll(staged.file.fd, "printed before the hand-over\n"));
        QCOMPARE(::kill(killed, SIGKILL), 0);
        QVERIFY(becomesZombie(killed));
        staged.setUp(); // as the file thread runs it
        QVERIFY(writeAll(staged.file.fd, "and after\n"));
        closeRunOutputDescriptor(staged.file);
        QTRY_VERIFY_WITH_TIMEOUT(outputKeeperPid() != 0 && outputKeeperPid() != killed, 10000);
        QCOMPARE(settledOutput(staged.file.path), QByteArray("printed before the hand-over\nand after\n"));
        closeRunOutputDescriptor(first.output);
    }

    // The end of a run whose child still holds its pipe keeps the file thread waiting (for the
    // keeper to drain it, a while at most); a launch meanwhile gets its file without waiting for
    // that: its file is there while the ended run's line is still to be written.
    void launchIsNotQueuedBehindAnEndingRun()
    {
        TestFolder folder;
        LocalLaunch ended = launchOutput(1);
        QVERIFY(ended.output.keeper > 0);
        const int child = ::dup(ended.output.fd); // a child of the run, still holding the pipe
        recordLocalStart(ended, 4000010, clock.now());
        recordLocalEnd(4000010, ChildState{ChildState::Ended});
        LocalLaunch next = launchOutput(2);
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(next.output.path), 20000);
        QVERIFY2(!QFileInfo::exists(runsLogPath()), "the launch's file waited for the ended run");
        ::close(child);
        closeRunOutputDescriptor(next.output);
        flushRunHistory();
        QVERIFY(QFileInfo::exists(runsLogPath()));
    }

    // The files of a burst's launches are made a few at a time, and none is left unmade: a burst
    // that ends makes them, so does a pass of the event loop inside it (a modal box in a tick),
    // and a long one makes the first of them before its end.
    void burstMakesEveryFile_data()
    {
        QTest::addColumn<int>("launches");
        QTest::addColumn<bool>("passInside");
        QTest::addColumn<int>("madeInside"); // files there before the burst ends, without a pass
        QTest::newRow("burst ends") << 4 << false << 0;
        QTest::newRow("a pass inside") << 4 << true << 0;
        QTest::newRow("a long burst") << 40 << false << 32;
    }
    void burstMakesEveryFile()
    {
        QFETCH(int, launches);
        QFETCH(bool, passInside);
        QFETCH(int, madeInside);
        TestFolder folder;
        LocalLaunch first = launchOutput(1);
        QVERIFY(first.output.keeper > 0);
        LocalLaunch alone = launchOutput(2); // the file thread is there, waiting, before the burst
        flushRunHistory();
        QVERIFY(QFileInfo::exists(alone.output.path));
        std::vector<LocalLaunch> burst;
        const auto made = [&burst] {
            return std::count_if(burst.begin(), burst.end(),
                                 [](const LocalLaunch& l) { return QFileInfo::exists(l.output.path); });
        };
        // Only the file thread can make them here: no event runs while this waits.
        const auto madeWithoutEvents = [&](qsizetype count) {
            QDeadlineTimer deadline(20000);
            while (made() < count && !deadline.hasExpired())
                ::usleep(1000);
            return made() >= count;
        };
        {
            const LaunchBurst holding;
            for (int row = 3; row < 3 + launches; ++row)
                burst.push_back(launchOutput(row));
            if (passInside)
                QTRY_COMPARE_WITH_TIMEOUT(made(), qsizetype(launches), 20000);
            if (madeInside > 0)
                QVERIFY(madeWithoutEvents(madeInside));
        }
        QVERIFY(madeWithoutEvents(launches));
        for (LocalLaunch& launch : burst) {
            QVERIFY(writeAll(launch.output.fd, "printed\n"));
            closeRunOutputDescriptor(launch.output);
            QCOMPARE(settledOutput(launch.output.path), QByteArray("printed\n"));
        }
        closeRunOutputDescriptor(alone.output);
        closeRunOutputDescriptor(first.output);
    }

    // A launch whose file the file thread cannot make (here a folder took its name first) is not
    // held up by its output: the keeper drains the pipe, so a run printing more than a pipe holds
    // never blocks, and nothing is written at the name.
    void launchWhoseFileCannotBeMadeIsNotHeldUp()
    {
        TestFolder folder;
        LocalLaunch first = launchOutput(1);
        QVERIFY(first.output.keeper > 0);
        putTask(2, QStringLiteral("/bin/true"), QDateTime(today, QTime(10, 0)));
        StagedRunOutput staged = stageRunOutput(2, clock.now());
        QVERIFY(staged.setUp);
        QVERIFY(QDir().mkpath(staged.file.path));
        staged.setUp();
        QCOMPARE(::fcntl(staged.file.fd, F_SETFL, O_NONBLOCK), 0);
        const QByteArray chunk(64 * 1024, 'x');
        qint64 written = 0;
        QDeadlineTimer deadline(20000);
        while (written < 16 * chunk.size() && !deadline.hasExpired()) {
            const ssize_t n = ::write(staged.file.fd, chunk.constData(), static_cast<size_t>(chunk.size()));
            if (n > 0)
                written += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
            else
                ::usleep(1000);
        }
        QCOMPARE(written, 16 * chunk.size());
        closeRunOutputDescriptor(staged.file);
        QVERIFY(QFileInfo(staged.file.path).isDir());
        QVERIFY(QDir(staged.file.path).isEmpty());
        closeRunOutputDescriptor(first.output);
    }

    // The scheduler lets go of its keeper (as its end does): the keeper goes on with the runs it
    // has, writing what they print, and ends with the last of them; the next run gets a new one.
    void keeperOutlivesTheSchedulerUntilItsRunsEnd()
    {
        TestFolder folder;
        LocalLaunch launch = launchOutput(1);
        const pid_t keeper = launch.output.keeper;
        QVERIFY(keeper > 0);
        releaseOutputKeeper();
        QCOMPARE(outputKeeperPid(), 0);
        QTest::qWait(50);
        QCOMPARE(keeperChildren(), QStringList{QStringLiteral("alive")});
        QVERIFY(writeAll(launch.output.fd, "printed after the scheduler let go\n"));
        LocalLaunch next = launchOutput(2);
        QVERIFY(next.output.keeper > 0 && next.output.keeper != keeper);
        closeRunOutputDescriptor(next.output);
        QCOMPARE(keeperChildren().size(), 2);
        closeRunOutputDescriptor(launch.output);
        QCOMPARE(settledOutput(launch.output.path), QByteArray("printed after the scheduler let go\n"));
        QTRY_VERIFY_WITH_TIMEOUT(processState(keeper) == 0, 10000); // ended and reaped
        QCOMPARE(keeperChildren().size(), 1);
    }

    // A scheduler of an earlier version, still running when the keeper was replaced, starts it for
    // one run with the pipe as input and the file as output: it keeps that file as it always did.
    void keeperStartedForOneRun()
    {
        TestFolder folder;
        const QString path = folder.file(QStringLiteral("one.log"));
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        int ends[2];
        QVERIFY(file >= 0 && ::pipe2(ends, O_CLOEXEC) == 0);
        SpawnRequest request;
        request.program = QString::fromLocal8Bit(qgetenv("SKEDO_BIN_DIR")) + QStringLiteral("/outputkeeper");
        request.argv = {request.program, QStringLiteral("4096")};
        request.searchPath = false;
        request.inputFd = ends[0];
        request.outputFd = file;
        const Spawned first = spawnInOwnGroup(request);
        ::close(ends[0]);
        ::close(file);
        QVERIFY(first.pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(first.pid, &status, 0), first.pid); // it leaves the work to a child at once
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY2(!waitForOutputKeeper(path, 0), "the file is not locked while the pipe is open");
        QByteArray printed;
        for (int i = 0; printed.size() < 64 * 1024; ++i)
            printed += "line " + QByteArray::number(i) + "\n";
        QVERIFY(writeAll(ends[1], printed));
        ::close(ends[1]);
        const QByteArray kept = settledOutput(path);
        QVERIFY(printed.endsWith(kept.mid(kept.lastIndexOf('\0') + 1)));
        QVERIFY(kept.size() - kept.count('\0') >= 4096);
    }

    // Without a keeper to run, the run writes its file itself.
    void withoutAKeeperTheRunWritesTheFile()
    {
        TestFolder folder;
        QTemporaryDir empty;
        const QByteArray programs = qgetenv("SKEDO_BIN_DIR");
        qputenv("SKEDO_BIN_DIR", QFile::encodeName(empty.path()));
        LocalLaunch launch = launchOutput(1);
        qputenv("SKEDO_BIN_DIR", programs);
        QCOMPARE(launch.output.keeper, 0);
        struct stat info {};
        QVERIFY(::fstat(launch.output.fd, &info) == 0 && S_ISREG(info.st_mode));
        QVERIFY(writeAll(launch.output.fd, "direct\n"));
        closeRunOutputDescriptor(launch.output);
        QCOMPARE(settledOutput(launch.output.path), QByteArray("direct\n"));
        QVERIFY(keeperChildren().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutputKeeper)
#include "test_outputkeeper.moc"
