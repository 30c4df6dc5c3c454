// The run history in one process: the record of a launch through the real launcher and monitor,
// the archive of runs.log, and the output limits with the sizes the details view reads.
#include "EngineFixture.h"

#include "ScriptedPrompt.h"
#include "core/Clock.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "engine/Monitor.h"
#include "engine/OutputIndex.h"
#include "engine/RunHistory.h"

#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

class TestRunHistory : public QObject {
    Q_OBJECT

    static QList<RunRecord> written(const QString& path)
    {
        flushRunHistory();
        QFile file(path);
        QList<RunRecord> records;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (const std::optional<RunRecord> r = decodeRunRecord(line))
                    records.append(*r);
        return records;
    }

    // Writes as a program's stdio does: a signal may cut a write to a pipe short.
    static bool writeAll(int fd, const QByteArray& data)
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

    // A run of task row 1 that printed `printed` and ended with code 0, as the monitor reports it.
    static void endedRun(const QByteArray& printed, const QDateTime& start)
    {
        LocalLaunch launch = beginLocalLaunch(1, start, start);
        QVERIFY(launch.output.fd >= 0);
        // The run's own copy of its output descriptor, as a started program holds it.
        const int run = ::dup(launch.output.fd);
        const pid_t pid = 4000000; // never a real process: only the key of the run
        recordLocalStart(launch, pid, start);
        QVERIFY(writeAll(run, printed));
        ::close(run);
        ChildState ended;
        ended.kind = ChildState::Ended;
        recordLocalEnd(pid, ended);
    }

private slots:
    void init() { setLaunchRetryWaitMs(10); }

    void launchAndEndThroughTheEngine()
    {
        TestFolder folder;
        FixedClock clock(QDateTime(QDate(2026, 12, 24), QTime(10, 0, 2)));
        setClock(&clock);
        const QString script = folder.file(QStringLiteral("job.sh"));
        folder.write(QStringLiteral("job.sh"), "#!/bin/sh\necho out\necho err >&2\nexit 3\n");
        QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        putTask(1, script, QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        QString line = script;
        launchTask(QStringLiteral("1"), line);
        QVERIFY(taskTable().state(1).processId > 0);
        QTRY_VERIFY_WITH_TIMEOUT((monitorTick(), taskTable().state(1).processId == 0), 10000);
        const QList<RunRecord> records = written(runsLogPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().exitCode, 3);
        QCOMPARE(records.first().latenessMs(), 2000);
        const QByteArray printed = folder.read(records.first().output);
        QVERIFY(printed.contains("out\n") && printed.contains("err\n"));
        QCOMPARE(recentRuns(1, script, 10).size(), 1);
        QVERIFY(recentRuns(1, QStringLiteral("/bin/other"), 10).isEmpty());
    }

    // How a run ended as the monitor sees it: stopped by the user, by its limit, by a signal of
    // its own, or by itself.
    void endsAsTheMonitorSeesThem_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("noticed");
        QTest::newRow("user") << "user" << int(RunOutcome::StoppedByUser) << false;
        QTest::newRow("limit") << "limit" << int(RunOutcome::StoppedByLimit) << false;
        QTest::newRow("own signal") << "signal" << int(RunOutcome::Signalled) << true;
    }
    void endsAsTheMonitorSeesThem()
    {
        QFETCH(QString, how);
        QFETCH(int, outcome);
        QFETCH(bool, noticed);
        TestFolder folder;
        setKillGraceMs(200);
        QStringList notices;
        QObject::connect(&hooks(), &WindowHooks::notifyTaskFailed,
                         [&notices](const QString& title, const QString&) { notices << title; });
        const QDate today(2026, 12, 24);
        FixedClock clock(QDateTime(today, QTime(10, 0, 1)));
        setClock(&clock);
        const QString script = folder.file(QStringLiteral("job.sh"));
        folder.write(QStringLiteral("job.sh"),
                     how == QLatin1String("signal") ? "#!/bin/sh\nkill -KILL $$\n" : "#!/bin/sh\nexec sleep 60\n");
        QFile(script).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        putTask(1, script, QDateTime(today, QTime(10, 0)));
        taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 1");
        QVERIFY(launchRow(1) > 0);
        if (how == QLatin1String("user")) {
            ScriptedPrompt prompt;
            prompt.answers = {PromptAnswer::Yes};
            stopTaskByUser(1);
        } else if (how == QLatin1String("limit")) {
            clock.set(QDateTime(today, QTime(10, 1, 0)));
        }
        QTRY_VERIFY_WITH_TIMEOUT((monitorTick(), taskTable().state(1).processId == 0), 10000);
        const QList<RunRecord> records = written(runsLogPath());
        QCOMPARE(records.size(), 1);
        QCOMPARE(int(records.first().outcome), outcome);
        QCOMPARE(!notices.isEmpty(), noticed);
        if (outcome == int(RunOutcome::Signalled))
            QCOMPARE(records.first().signal, SIGKILL);
    }

    void archivesAPastItsLimitLog()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        const QByteArray old(kRunsLogArchiveLimit + 1, 'x');
        folder.write(QStringLiteral("runs.log"), old);
        LocalLaunch launch = beginLocalLaunch(1, QDateTime::currentDateTime(), QDateTime::currentDateTime());
        recordFailedStart(launch);
        flushRunHistory();
        QCOMPARE(folder.read(QStringLiteral("runs-old.log")), old);
        QCOMPARE(written(runsLogPath()).size(), 1);
        QCOMPARE(folder.read(QStringLiteral("runs.log")).count('\n'), 1);
        // A log at the limit is appended to.
        const QByteArray full(kRunsLogArchiveLimit, 'y');
        folder.write(QStringLiteral("runs.log"), full);
        launch = beginLocalLaunch(1, QDateTime::currentDateTime(), QDateTime::currentDateTime());
        recordFailedStart(launch);
        flushRunHistory();
        QVERIFY(folder.read(QStringLiteral("runs.log")).startsWith(full));
        QCOMPARE(folder.read(QStringLiteral("runs-old.log")), old);
    }

    void keepsTheLastMebibyteOfWholeLines()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        QByteArray printed;
        for (int i = 0; printed.size() < 3 * kRunOutputLimit; ++i)
            printed += "line " + QByteArray::number(i) + " of the run\n";
        endedRun(printed, QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        const QList<RunRecord> records = written(runsLogPath());
        QCOMPARE(records.size(), 1);
        const QByteArray kept = folder.read(records.first().output);
        QVERIFY(kept.size() <= kRunOutputLimit);
        QVERIFY(printed.endsWith(kept));
        QVERIFY(kept.startsWith("line "));
        QCOMPARE(records.first().outputBytes + records.first().outputCut, printed.size());
        // The details view reads the sizes from memory, not from the file.
        const QList<RunRecord> recent = recentRuns(1, QStringLiteral("/bin/true"), 1);
        QCOMPARE(recent.first().outputCut, records.first().outputCut);
    }

    void keepsTheTenNewestOutputsOfEachTask()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        putTask(11, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        LocalLaunch other = beginLocalLaunch(11, QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                                             QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        recordLocalStart(other, 4000001, other.record.start);
        recordLocalEnd(4000001, ChildState{ChildState::Ended});
        for (int i = 0; i < 12; ++i)
            endedRun("run " + QByteArray::number(i) + "\n", QDateTime(QDate(2026, 12, 24), QTime(10, i)));
        const QList<RunRecord> records = written(runsLogPath());
        QCOMPARE(records.size(), 13);
        const QDir output(folder.file(QStringLiteral("output")));
        QCOMPARE(output.entryList({QStringLiteral("1-*.log")}).size(), 10);
        QCOMPARE(folder.read(records.last().output), QByteArray("run 11\n"));
        QVERIFY(!folder.exists(records.at(1).output));  // the first run of task 1
        QVERIFY(folder.exists(records.first().output)); // task 11 keeps its own
    }

    // The outputs an earlier scheduler left are known from the one listing at start-up: the next
    // run of the task prunes them down to the ten newest without listing the folder again.
    void prunesWhatStartUpFound()
    {
        TestFolder folder;
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("output")));
        for (int i = 0; i < 12; ++i)
            folder.write(QStringLiteral("output/1-20261201-0900%1.000.log").arg(i, 2, 10, QLatin1Char('0')), "old\n");
        folder.write(QStringLiteral("output/notes.txt"), "not an output\n");
        startRunHistory();
        flushRunHistory();
        QCOMPARE(indexedOutputs(runOutputFolder(), 1).size(), 12);
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        endedRun("new\n", QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        flushRunHistory();
        const QStringList left = QDir(folder.file(QStringLiteral("output"))).entryList({QStringLiteral("1-*.log")});
        QCOMPARE(left.size(), 10);
        QVERIFY(!left.contains(QStringLiteral("1-20261201-090000.000.log")));
        QVERIFY(!left.contains(QStringLiteral("1-20261201-090002.000.log")));
        QVERIFY(left.contains(QStringLiteral("1-20261201-090003.000.log")));
        QCOMPARE(indexedOutputs(runOutputFolder(), 1), left);
        QVERIFY(folder.exists(QStringLiteral("output/notes.txt")));
        resetRunHistory();
    }

    // An output folder that is a link to another folder is never written through: no run file
    // is made in the link's target, nothing there is pruned, and the log says why.
    void outputFolderThatIsALinkIsNotUsed()
    {
        TestFolder folder;
        QTemporaryDir elsewhere;
        for (int i = 0; i < 12; ++i)
            QFile(elsewhere.filePath(QStringLiteral("1-20261201-0900%1.000.log").arg(i, 2, 10, QLatin1Char('0'))))
                .open(QIODevice::WriteOnly);
        QCOMPARE(::symlink(QFile::encodeName(elsewhere.path()).constData(),
                           QFile::encodeName(folder.file(QStringLiteral("output"))).constData()),
                 0);
        startRunHistory();
        flushRunHistory();
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        LocalLaunch launch = beginLocalLaunch(1, QDateTime::currentDateTime(), QDateTime::currentDateTime());
        QCOMPARE(launch.output.fd, -1);
        recordLocalStart(launch, 4000002, launch.record.start);
        recordLocalEnd(4000002, ChildState{ChildState::Ended});
        flushRunHistory();
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files).size(), 12);
        QVERIFY(folder.read(QStringLiteral("sktab.log"))
                    .contains("- output is a symbolic link, not a folder; the output of runs is not kept until it is a "
                              "folder again."));
        resetRunHistory();
    }

    // A torn last line (a crash or a full disk in the middle of a write) does not swallow the
    // next record: it gets its line end first, and both the records before and after it read back.
    void tornLastLineDoesNotSwallowTheNext()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        LocalLaunch launch = beginLocalLaunch(1, QDateTime::currentDateTime(), QDateTime::currentDateTime());
        recordFailedStart(launch);
        QCOMPARE(written(runsLogPath()).size(), 1);
        const QByteArray whole = folder.read(QStringLiteral("runs.log"));
        folder.write(QStringLiteral("runs.log"), whole + whole.left(whole.size() / 2));
        launch = beginLocalLaunch(1, QDateTime::currentDateTime(), QDateTime::currentDateTime());
        recordFailedStart(launch);
        QCOMPARE(written(runsLogPath()).size(), 2);
    }

    // Output written as fast as a pipe takes it never holds more than a few MiB on disk while the
    // run goes on, and the file ends as the run's last MiB of whole lines.
    void endlessOutputIsBoundedWhileWritten()
    {
        TestFolder folder;
        putTask(1, QStringLiteral("/bin/true"), QDateTime(QDate(2026, 12, 24), QTime(10, 0)));
        const QDateTime start(QDate(2026, 12, 24), QTime(10, 0));
        LocalLaunch launch = beginLocalLaunch(1, start, start);
        QVERIFY(launch.output.fd >= 0);
        const int run = ::dup(launch.output.fd);
        recordLocalStart(launch, 4000003, start);
        QVERIFY2(launch.output.keeper > 0, "the output keeper did not start");
        const QByteArray path = QFile::encodeName(launch.output.path);
        const QByteArray line = QByteArray(63, 'y') + '\n';
        QByteArray chunk;
        while (chunk.size() < 256 * 1024)
            chunk += line;
        constexpr qint64 kWritten = 64LL * 1024 * 1024;
        std::atomic<bool> done{false};
        qint64 mostOnDisk = 0;
        std::thread sampler([&] {
            while (!done) {
                struct stat info {};
                if (::stat(path.constData(), &info) == 0)
                    mostOnDisk = qMax<qint64>(mostOnDisk, static_cast<qint64>(info.st_blocks) * 512);
            }
        });
        for (qint64 written = 0; written < kWritten; written += chunk.size())
            QVERIFY(writeAll(run, chunk));
        QVERIFY(writeAll(run, "last line\n"));
        ::close(run);
        recordLocalEnd(4000003, ChildState{ChildState::Ended});
        flushRunHistory();
        done = true;
        sampler.join();
        qInfo("most on disk while 64 MiB were written: %lld bytes", mostOnDisk);
        QVERIFY2(mostOnDisk <= 4 * kRunOutputLimit, QByteArray::number(mostOnDisk).constData());
        const QList<RunRecord> records = written(runsLogPath());
        QCOMPARE(records.size(), 1);
        const QByteArray kept = folder.read(records.first().output);
        QVERIFY(kept.size() <= kRunOutputLimit && kept.size() > kRunOutputLimit - 4096);
        QVERIFY(kept.endsWith(line + "last line\n"));
        QVERIFY(kept.startsWith(line));
        QCOMPARE(records.first().outputBytes + records.first().outputCut, kWritten + 10);
    }
};

QTEST_GUILESS_MAIN(TestRunHistory)
#include "test_runhistory.moc"
