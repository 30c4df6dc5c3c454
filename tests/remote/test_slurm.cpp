// Remote tasks on a Slurm cluster against a real one-node cluster started here: jobs, output, exit
// codes, words that reach the program unchanged, stops, a job left waiting, a cluster that is down,
// the check, and the watch that asks once per pass.
#include "RemoteFixture.h"
#include "SlurmRunner.h"
#include "SshdRunner.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/RunHistory.h"
#include "engine/SchedulerTick.h"
#include "remote/RemoteTransport.h"
#include "remote/SlurmClusters.h"
#include "remote/SlurmCommand.h"
#include "remote/SlurmTransport.h"

#include <QTest>

using namespace skedo;
using namespace skedo::test;

namespace {

const QString kCluster = QStringLiteral("skedotest");
const QString kQueued = QStringLiteral("queued");    // the same cluster, its jobs held back an hour
const QString kDown = QStringLiteral("downcluster"); // the same cluster through a port nobody serves

QString commandLineWord(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

RunRecord lastRun(const QString& program)
{
    flushRunHistory();
    return recentRuns(1, program, 1).value(0);
}

SlurmCluster named(const QString& name)
{
    SlurmCluster c;
    c.name = name;
    return c;
}

QByteArray outputOf(const RunRecord& record)
{
    QFile f(outputPathOf(record));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSlurm : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};
    SlurmRunner cluster;
    bool up = false;

    void requireCluster()
    {
        if (!up)
            QSKIP(qPrintable(cluster.failure));
    }

    void putTask(RemoteFixture& fx, const QString& program, const QString& machine)
    {
        fx.addTask(1, program, machine);
        TaskTable& t = taskTable();
        t.at(1, Field::status) = statustext::active;
        t.at(1, Field::frequency) = QStringLiteral("Daily mon tue wed thu fri sat sun");
        t.at(1, Field::startDate) = QStringLiteral("12/24/2026");
        t.at(1, Field::startTime) = QStringLiteral("10:00:00 AM");
    }

    void launch(const QString& commandLine)
    {
        QString line = commandLine;
        launchTask(QStringLiteral("1"), line);
    }

    QString writeScript(const QString& name, const QString& body)
    {
        const QString file = cluster.path(name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(("#!/bin/sh\n" + body + "\n").toLocal8Bit());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        return file;
    }

    // A copy of sleep under a name of this test, so that its processes can be told from others'.
    QString sleeper(const QString& name)
    {
        const QString file = cluster.path(name);
        QFile::remove(file);
        return QFile::copy(QStringLiteral("/bin/sleep"), file) ? file : QString();
    }

private slots:
    void initTestCase()
    {
        isolateSettings();
        setClock(&clock);
        up = cluster.start();
        if (!up)
            qWarning("no test cluster: %s", qPrintable(cluster.failure));
        slurmTimings() = SlurmTimings{200, 10000, 3000};
    }
    void init()
    {
        resetRunHistory();
        markSlurmCluster({kCluster, QString(), QString(), QString(), cluster.configFile(), true});
        markSlurmCluster({kQueued, QStringLiteral("main"), QString(), QStringLiteral("--begin=now+3600"),
                          cluster.configFile(), true});
        markSlurmCluster({kDown, QString(), QString(), QString(), cluster.downConfigFile(), true});
        clock.set(QDateTime(today, QTime(10, 0, 30)));
    }
    void cleanup()
    {
        QTRY_COMPARE_WITH_TIMEOUT(openSlurmProcesses(), 0, 20000);
        resetSlurmTransport();
        // Jobs a failed test left saved are no earlier session's for the next test.
        settings::open()->remove(QStringLiteral("SlurmJobsInFlight"));
        if (!up)
            return;
        // A job that just ended may still be completing for a moment.
        QStringList left = cluster.activeJobs();
        for (int i = 0; i < 100 && !left.isEmpty(); ++i) {
            QTest::qWait(100);
            left = cluster.activeJobs();
        }
        // A failed test leaves nothing behind for the next one.
        cluster.cancelAll();
        QCOMPARE(left, QStringList());
    }
    void cleanupTestCase() { cluster.stop(); }

    void jobScriptExecsTheWordsAsTheyAre_data();
    void jobScriptExecsTheWordsAsTheyAre();
    void submissionOptions();
    void answersRead();
    void clusterList();

    void runsWithOutputAndExitCode_data();
    void runsWithOutputAndExitCode();
    void argumentsArriveUnchanged();
    void stopEndsTheJob_data();
    void stopEndsTheJob();
    void pendingPastItsNextStart();
    void clusterDown();
    void check_data();
    void check();
    void oneQueryPerPassAndNoneWhenIdle();
    void jobOfAnEarlierSessionIsRecorded();
};

void TestSlurm::jobScriptExecsTheWordsAsTheyAre_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("blanks and quotes") << QStringList{"a b", "it's", "say \"hi\"", "  ", ""};
    QTest::newRow("shell metacharacters") << QStringList{
        "$HOME", "$(touch pwned)", "`touch pwned`", ";touch pwned", "a|b&c", "<in>out", "*", "~", "#no comment"};
    QTest::newRow("backslashes, braces, line breaks") << QStringList{"\\", "a\\'b", "{x,y}", "!$", "\t", "a\nb"};
}

// A real shell runs the script: the program gets exactly the words, and nothing else runs.
void TestSlurm::jobScriptExecsTheWordsAsTheyAre()
{
    QFETCH(QStringList, words);
    QTemporaryDir work;
    QStringList argv{QStringLiteral("/usr/bin/printf"), QStringLiteral("[%s]")};
    argv += words;
    QProcess sh;
    sh.setWorkingDirectory(work.path());
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-s")});
    QVERIFY(sh.waitForStarted());
    sh.write(slurmJobScript(argv));
    sh.closeWriteChannel();
    QVERIFY(sh.waitForFinished(5000));
    QByteArray expected;
    for (const QString& w : words)
        expected += '[' + w.toUtf8() + ']';
    QCOMPARE(sh.readAllStandardOutput(), expected);
    QVERIFY(QDir(work.path()).isEmpty());
}

void TestSlurm::submissionOptions()
{
    const SlurmCluster c{QStringLiteral("hpc"),
                         QStringLiteral("short"),
                         QStringLiteral("lab7"),
                         QStringLiteral("--mem=1G \"--comment=a b\""),
                         QString(),
                         true};
    SlurmSubmission s;
    s.taskNumber = 12;
    s.outputPath = QStringLiteral("/data/out/run 1.txt");
    s.limitMinutes = slurmLimitMinutes(QStringLiteral("Hours 2"));
    s.niceness = slurmNiceness(QStringLiteral("l"));
    const QStringList args = sbatchArguments(c, s);
    for (const char* expected : {"--parsable", "--job-name=skedo-12", "--partition=short", "--account=lab7",
                                 "--output=/data/out/run 1.txt", "--open-mode=append", "--time=121", "--nice=100"})
        QVERIFY2(args.contains(QLatin1String(expected)), expected);
    // The cluster's own options come last, so that they win.
    QCOMPARE(args.mid(args.size() - 2), QStringList({QStringLiteral("--mem=1G"), QStringLiteral("--comment=a b")}));
    QCOMPARE(slurmWorkingFolder(QStringLiteral("/opt/tools/run")), QStringLiteral("/opt/tools"));
    QCOMPARE(slurmWorkingFolder(QStringLiteral("/run")), QStringLiteral("/"));
    QCOMPARE(slurmWorkingFolder(QStringLiteral("run")), QString());
    // No limit, normal and high priority: no option; no shared folder: no output option.
    s = SlurmSubmission{};
    QCOMPARE(slurmNiceness(QStringLiteral("h")), 0);
    QCOMPARE(slurmLimitMinutes(QString()), 0);
    QCOMPARE(slurmLimitMinutes(QStringLiteral("Minutes 30")), 31);
    const QStringList plain = sbatchArguments(named(QStringLiteral("hpc")), s);
    QCOMPARE(plain, QStringList({QStringLiteral("--parsable"), QStringLiteral("--job-name=skedo-0")}));
}

void TestSlurm::answersRead()
{
    QCOMPARE(parseSbatchJobId("4242\n"), std::optional<qint64>(4242));
    QCOMPARE(parseSbatchJobId("17;other\n"), std::optional<qint64>(17));
    QCOMPARE(parseSbatchJobId("sbatch: error: no\n"), std::nullopt);

    const QHash<qint64, SlurmJobState> q =
        parseSqueue("1|FAILED|768|skedonode|NonZeroExitCode|/d/a|b.txt\n4|CANCELLED|0|(null)|None|/d/x\n"
                    "5|RUNNING|0|skedonode|None|\n7|COMPLETED|9|n|None|\nnot a line\n");
    QCOMPARE(q.size(), 4);
    QCOMPARE(q.value(1).state, QStringLiteral("FAILED"));
    QCOMPARE(q.value(1).exitCode, 3);
    QCOMPARE(q.value(1).reason, QStringLiteral("NonZeroExitCode"));
    QCOMPARE(q.value(1).outputPath, QStringLiteral("/d/a|b.txt"));
    QVERIFY(q.value(1).ranOnNode);
    QVERIFY(!q.value(4).ranOnNode);
    QCOMPARE(q.value(7).signal, 9);
    QVERIFY(squeueKnowsNoneOf("slurm_load_jobs error: Invalid job id specified\n"));

    const QHash<qint64, SlurmJobState> a =
        parseSacct("9|CANCELLED by 0|0:15|n1|None\n10|COMPLETED|2:0|n1|None\n10.batch|COMPLETED|2:0|n1|\n");
    QCOMPARE(a.value(9).state, QStringLiteral("CANCELLED"));
    QCOMPARE(a.value(9).signal, 15);
    QCOMPARE(a.value(10).exitCode, 2);
    for (const char* s : {"PENDING", "REQUEUED"})
        QVERIFY(slurmStateIsPending(QLatin1String(s)) && !slurmStateHasEnded(QLatin1String(s)));
    for (const char* s : {"COMPLETED", "FAILED", "CANCELLED", "TIMEOUT", "NODE_FAIL", "OUT_OF_MEMORY"})
        QVERIFY(slurmStateHasEnded(QLatin1String(s)));
    QVERIFY(!slurmStateHasEnded(QStringLiteral("RUNNING")) && !slurmStateIsPending(QStringLiteral("RUNNING")));
}

void TestSlurm::clusterList()
{
    markSlurmCluster(
        {QStringLiteral("HPC"), QStringLiteral("p"), QStringLiteral("a"), QStringLiteral("--x"), QString(), false});
    QVERIFY(isSlurmCluster(QStringLiteral("hpc")));
    QCOMPARE(slurmCluster(QStringLiteral("hpc"))->account, QStringLiteral("a"));
    QVERIFY(!slurmCluster(QStringLiteral("hpc"))->sharedFolder);
    markSlurmCluster(named(QStringLiteral("hpc"))); // replaces, never a second entry
    QCOMPARE(slurmCluster(QStringLiteral("HPC"))->partition, QString());
    QCOMPARE(slurmClusters().size(), 4);
    unmarkSlurmCluster(QStringLiteral("Hpc"));
    QVERIFY(!isSlurmCluster(QStringLiteral("hpc")));
    // A name not on the list goes to the agent as before.
    QVERIFY(!transportFor(QStringLiteral("build.lan")).outputComesBack());
    QVERIFY(transportFor(kCluster).outputComesBack());
    QCOMPARE(parseSlurmClusterName("# ClusterName=no\nclustername = lab\nNodeName=x\n"), QStringLiteral("lab"));
    QCOMPARE(parseSlurmClusterName("NodeName=x\n"), QString());
    if (up) {
        // The browser offers the clusters whose sinfo answers: the down one is left out.
        const QStringList found = findSlurmClusters(5000);
        QVERIFY2(found.contains(kCluster) && found.contains(kQueued) && !found.contains(kDown),
                 qPrintable(found.join(QLatin1Char(','))));
    }
}

void TestSlurm::runsWithOutputAndExitCode_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::newRow("program succeeds") << 0;
    QTest::newRow("program fails") << 3;
}

// "Starting" until the job runs, the " on " lines, both e-mails, the output and the exit code.
void TestSlurm::runsWithOutputAndExitCode()
{
    requireCluster();
    QFETCH(int, exitCode);
    RemoteFixture fx;
    setClock(&clock);
    const QString script =
        writeScript(QStringLiteral("report.sh"),
                    QStringLiteral("sleep 1; echo \"job $SLURM_JOB_NAME in $(pwd)\"; echo err >&2; exit $1"));
    putTask(fx, script, kCluster);
    TaskTable& t = taskTable();
    t.at(1, Field::emailOnLaunch) = QStringLiteral("1");
    t.at(1, Field::launchAddresses) = QStringLiteral("start@example.test");
    t.at(1, Field::emailOnComplete) = QStringLiteral("1");
    t.at(1, Field::completeAddresses) = QStringLiteral("end@example.test");
    launch(script + QStringLiteral(" ") + QString::number(exitCode));
    QCOMPARE(fx.status(1), statustext::starting);
    QVERIFY(fx.mails.isEmpty()); // the launch e-mail waits for the job's start
    const QString label = QStringLiteral("1 ") + script;
    QTRY_VERIFY_WITH_TIMEOUT(
        reported(QStringLiteral("- Began task ") + label + QStringLiteral(" on ") + kCluster + QStringLiteral(" .")),
        20000);
    QTRY_VERIFY_WITH_TIMEOUT(
        reported(QStringLiteral("- Completed task ") + label + QStringLiteral(" on ") + kCluster + QStringLiteral(".")),
        20000);
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(fx.reply(1).isEmpty());
    QCOMPARE(fx.mails.size(), 2);
    QCOMPARE(fx.mails.at(0).recipient, QStringLiteral("start@example.test"));
    QCOMPARE(fx.mails.at(1).recipient, QStringLiteral("end@example.test"));
    const RunRecord run = lastRun(script);
    QVERIFY(run.remote);
    QCOMPARE(run.machine, kCluster);
    QCOMPARE(run.outcome, RunOutcome::Exited);
    QCOMPARE(run.exitCode, exitCode);
    // The job writes into the run's file (the folder is shared); its name says which task it is.
    QCOMPARE(outputOf(run),
             "job skedo-1 in " + QFileInfo(script).absolutePath().toLocal8Bit() + "\nerr\n"); // its own folder
    const QString exitLine =
        QStringLiteral("- Task ") + label + QStringLiteral(" ended with exit code 3 on ") + kCluster + QLatin1Char('.');
    QCOMPARE(reported(exitLine), exitCode == 3);
}

void TestSlurm::argumentsArriveUnchanged()
{
    requireCluster();
    RemoteFixture fx;
    setClock(&clock);
    const QString script =
        writeScript(QStringLiteral("args.sh"), QStringLiteral("for a in \"$@\"; do printf '[%s]' \"$a\"; done"));
    putTask(fx, script, kCluster);
    const QStringList words{"a b",   "it's", "say \"hi\"", "$(touch pwned)", "`touch pwned`", ";touch pwned", "a|b&c",
                            "$HOME", "  ",   "*"};
    QString commandLine = script;
    QByteArray expected;
    for (const QString& w : words) {
        commandLine += QLatin1Char(' ') + commandLineWord(w);
        expected += '[' + w.toUtf8() + ']';
    }
    launch(commandLine);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 ")), 20000);
    QCOMPARE(outputOf(lastRun(script)), expected);
    QVERIFY(!QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(cluster.path(QStringLiteral("pwned"))));
}

void TestSlurm::stopEndsTheJob_data()
{
    QTest::addColumn<bool>("byLimit");
    QTest::newRow("the user's Stop") << false;
    QTest::newRow("the stop-after limit") << true;
}

void TestSlurm::stopEndsTheJob()
{
    requireCluster();
    QFETCH(bool, byLimit);
    RemoteFixture fx;
    setClock(&clock);
    const QString program = sleeper(QStringLiteral("skedo-slurm-sleeper"));
    putTask(fx, program, kCluster);
    taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 5");
    launch(program + QStringLiteral(" 300"));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(SshdRunner::processesWith(program).size(), 1, 20000);
    const QString label = QStringLiteral("1 ") + program;
    if (byLimit) {
        clock.set(QDateTime(today, QTime(10, 5, 0)));
        monitorTick();
    } else {
        fx.prompt.answers.push_back(PromptAnswer::Yes);
        stopTaskByUser(1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(
        reported(QStringLiteral("- Completed task ") + label + QStringLiteral(" on ") + kCluster + QLatin1Char('.')),
        20000);
    QCOMPARE(fx.status(1), statustext::active);
    // Confirmed gone: the cluster holds no job, and the program no longer runs.
    QCOMPARE(cluster.activeJobs(), QStringList());
    QTRY_COMPARE_WITH_TIMEOUT(SshdRunner::processesWith(program), QStringList(), 20000);
    QVERIFY(!paneText().contains(QStringLiteral("ended with exit code")));
    QVERIFY(!paneText().contains(QStringLiteral("- Slurm ended job"))); // our own cancel is no failure
    QCOMPARE(lastRun(program).outcome, byLimit ? RunOutcome::StoppedByLimit : RunOutcome::StoppedByUser);
}

// The job waits in the queue past the task's next start: one line says so, the task is not started
// again, and a Stop cancels the job before it ever ran.
void TestSlurm::pendingPastItsNextStart()
{
    requireCluster();
    RemoteFixture fx;
    setClock(&clock);
    const QString program = sleeper(QStringLiteral("skedo-slurm-queued"));
    putTask(fx, program, kQueued);
    launch(program + QStringLiteral(" 1"));
    QTRY_VERIFY_WITH_TIMEOUT(cluster.activeJobs().value(0).endsWith(QStringLiteral(" PENDING")), 20000);
    // The watch has read the job as pending at least once since.
    const int queries = slurmQueueQueries();
    QTRY_VERIFY_WITH_TIMEOUT(slurmQueueQueries() >= queries + 2, 20000);
    QCOMPARE(fx.status(1), statustext::starting);
    clock.set(QDateTime(today.addDays(1), QTime(10, 0, 30)));
    schedulerTick();
    const QString waits =
        QStringLiteral("- Task 1 ") + program + QStringLiteral(" still waits in the queue of ") + kQueued;
    QVERIFY(reported(waits));
    QVERIFY2(logText().contains(QStringLiteral("BeginTime")), qPrintable(logText())); // Slurm's reason
    clock.set(QDateTime(today.addDays(2), QTime(10, 0, 30)));
    schedulerTick();
    QCOMPARE(logText().count(waits), 1);
    QCOMPARE(cluster.activeJobs().size(), 1); // never submitted twice
    fx.prompt.answers.push_back(PromptAnswer::Yes);
    stopTaskByUser(1);
    QCOMPARE(fx.status(1), statustext::active);
    QTRY_COMPARE_WITH_TIMEOUT(cluster.activeJobs(), QStringList(), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(slurmJobsInFlight(), 0, 20000);
    QVERIFY(!logText().contains(QStringLiteral("- Began task")));
    QVERIFY(!logText().contains(QStringLiteral("did not execute")));
    QCOMPARE(lastRun(program).outcome, RunOutcome::StoppedByUser);
}

// A cluster whose controller does not answer: the run is remote-failed with sbatch's words, the
// check reports it unreachable with sinfo's.
void TestSlurm::clusterDown()
{
    requireCluster();
    RemoteFixture fx;
    setClock(&clock);
    putTask(fx, QStringLiteral("/bin/true"), kDown);
    launch(QStringLiteral("/bin/true"));
    const QString failure = remoteFailureLine(1);
    QVERIFY2(!failure.contains(QStringLiteral("Ostrel")) && failure.contains(QStringLiteral("Slurm cluster")),
             qPrintable(failure));
    QTRY_VERIFY_WITH_TIMEOUT(reported(failure), 20000);
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY2(logText().contains(QStringLiteral("- Slurm on ") + kDown + QStringLiteral(": ")) &&
                 logText().contains(QStringLiteral("Unable to contact slurm controller")),
             qPrintable(logText()));
    QCOMPARE(lastRun(QStringLiteral("/bin/true")).outcome, RunOutcome::RemoteFailed);

    fx.addTask(2, QStringLiteral("/bin/true"), QString());
    bool agentPrompt = false;
    QObject listener;
    QObject::connect(&remoteCheck(), &RemoteCheck::machineUnreachable, &listener,
                     [&](const CheckRequest&, int, const QString& agentHost) { agentPrompt = !agentHost.isEmpty(); });
    startBrowserCheck(2, kDown, 2);
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 20000);
    QVERIFY(!agentPrompt); // no agent to install
    QCOMPARE(fx.prompt.shown.size(), 1);
    QVERIFY2(fx.prompt.last().text.startsWith(QStringLiteral("Unable to reach the Slurm cluster ") + kDown +
                                              QStringLiteral(": ")) &&
                 fx.prompt.last().text.contains(QStringLiteral("Unable to contact slurm controller")),
             qPrintable(fx.prompt.last().text));
}

void TestSlurm::check_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("answer");
    QTest::newRow("program there") << "/bin/true"
                                   << "-p";
    QTest::newRow("missing there") << "/nonexistent/it's here"
                                   << "-f";
    QTest::newRow("a plain file") << "plain.txt"
                                  << "-f";
}

void TestSlurm::check()
{
    requireCluster();
    QFETCH(QString, program);
    QFETCH(QString, answer);
    RemoteFixture fx;
    if (program == QLatin1String("plain.txt")) {
        program = writeScript(program, QStringLiteral("exit 0"));
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    fx.addTask(1, program, QString());
    QStringList answers;
    // The transport's answers, as the check hears them.
    QObject listener;
    QObject::connect(&hooks(), &WindowHooks::remoteCheckAnswer, &listener,
                     [&](const QString& text) { answers.append(text); });
    QObject::connect(&hooks(), &WindowHooks::remoteCheckUnreachable, &listener,
                     [&](int) { answers.append(QStringLiteral("unreachable")); });
    startBrowserCheck(1, kCluster, 1);
    QTRY_COMPARE_WITH_TIMEOUT(answers, QStringList{answer}, 20000);
    QVERIFY(!udpClientOpen()); // nothing went to an agent
}

// Two jobs of one cluster in flight: never more than one query per pass; none once both ended.
void TestSlurm::oneQueryPerPassAndNoneWhenIdle()
{
    requireCluster();
    RemoteFixture fx;
    setClock(&clock);
    const QString program = sleeper(QStringLiteral("skedo-slurm-pair"));
    putTask(fx, program, kCluster);
    fx.addTask(2, program, kCluster);
    TaskTable& t = taskTable();
    t.at(2, Field::status) = statustext::active;
    t.at(2, Field::frequency) = t.at(1, Field::frequency);
    t.at(2, Field::startDate) = t.at(1, Field::startDate);
    const int before = slurmQueueQueries();
    const int passesBefore = slurmWatchPasses();
    launch(program + QStringLiteral(" 2"));
    QString second = program + QStringLiteral(" 2");
    launchTask(QStringLiteral("2"), second);
    QTRY_VERIFY_WITH_TIMEOUT(logText().count(QStringLiteral("- Completed task ")) == 2, 30000);
    const int queries = slurmQueueQueries() - before;
    const int passes = slurmWatchPasses() - passesBefore;
    qInfo("%d queries in %d passes for two jobs", queries, passes);
    QVERIFY2(queries >= 1 && queries <= passes,
             qPrintable(QStringLiteral("%1 queries in %2 passes").arg(queries).arg(passes)));
    QCOMPARE(slurmJobsInFlight(), 0);
    const int idle = slurmQueueQueries();
    const int idlePasses = slurmWatchPasses();
    QTest::qWait(slurmTimings().watchPeriodMs * 5);
    QCOMPARE(slurmQueueQueries(), idle);
    QVERIFY(slurmWatchPasses() <= idlePasses + 1); // the watch stops with its last job
}

// The program ends while its job runs on; at its next start the job's record is written.
void TestSlurm::jobOfAnEarlierSessionIsRecorded()
{
    requireCluster();
    RemoteFixture fx;
    setClock(&clock);
    const QString marker = cluster.path(QStringLiteral("go"));
    const QString script = writeScript(QStringLiteral("later.sh"),
                                       QStringLiteral("while [ ! -e \"$1\" ]; do sleep 0.1; done; echo done; exit 4"));
    putTask(fx, script, kCluster);
    launch(script + QLatin1Char(' ') + commandLineWord(marker));
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 20000);
    // The program ends: nothing of the run is left in memory, the job runs on and ends meanwhile.
    resetSlurmTransport();
    resetRunHistory();
    QFile(marker).open(QIODevice::WriteOnly);
    QTRY_COMPARE_WITH_TIMEOUT(cluster.activeJobs(), QStringList(), 20000);
    QVERIFY(!logText().contains(QStringLiteral("- Completed task")));

    resumeSlurmJobs();
    QCOMPARE(slurmJobsInFlight(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral(" ended while Skedo was not running: job ")), 20000);
    QVERIFY2(logText().contains(QStringLiteral("- Task 1 ") + script + QStringLiteral(" on ") + kCluster),
             qPrintable(logText()));
    const RunRecord run = lastRun(script);
    QCOMPARE(run.machine, kCluster);
    QCOMPARE(run.outcome, RunOutcome::Exited);
    QCOMPARE(run.exitCode, 4);
    QCOMPARE(outputOf(run), QByteArray("done\n"));
    QVERIFY(run.start <= run.end);
    // Written once: a later start has nothing left to write.
    QCOMPARE(slurmJobsInFlight(), 0);
    resumeSlurmJobs();
    QCOMPARE(slurmJobsInFlight(), 0);
}

QTEST_GUILESS_MAIN(TestSlurm)
#include "test_slurm.moc"
