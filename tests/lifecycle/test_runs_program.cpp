// The whole skedo program under a fast fake clock: run records in runs.log, captured output with
// its size and count limits, the failure notice, and a data folder that cannot be written.
#include "TestFolder.h"

#include "core/DateText.h"
#include "engine/RunRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <glob.h>

using namespace skedo;
using namespace skedo::test;

namespace {

QString skedoProgram()
{
    return qEnvironmentVariable("SKEDO_BIN_DIR") + QStringLiteral("/skedo");
}

QString libfaketime()
{
    glob_t found{};
    QString path;
    if (::glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0)
        path = QString::fromLocal8Bit(found.gl_pathv[0]);
    globfree(&found);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeScript(const QString& path, const QByteArray& body)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n" + body);
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A task row of the task file: due at 10:00 AM on the fake clock's day, every day unless told.
QByteArray taskRow(int number, const QString& program,
                   const QString& frequency = QStringLiteral("Daily mon tue wed thu fri sat sun"),
                   const QString& stopAfter = QString(), const QString& description = QString(),
                   const QString& emailOnComplete = QStringLiteral("0"))
{
    QStringList fields(26);
    fields[0] = QString::number(number);
    fields[1] = program;
    fields[2] = QStringLiteral("12/24/2026");
    fields[3] = QStringLiteral("10:00 AM");
    fields[5] = QStringLiteral("Active");
    fields[6] = frequency;
    fields[7] = fields[9] = fields[11] = fields[20] = QStringLiteral("0");
    fields[19] = description;
    fields[21] = stopAfter;
    fields[22] = emailOnComplete;
    fields[25] = QStringLiteral("n");
    return taskLine(fields);
}

// One skedo over its own data and settings folders, its clock running `speed` times as fast as the
// real one and reaching 10:00 AM on 24 December 2026 about 1.5 real seconds after the start (start-up
// must be over by then, or it would move the due tasks on as overdue).
struct Program {
    QTemporaryDir data;
    QTemporaryDir config;
    QProcess process;
    QByteArray errors;

    void writeTasks(const QByteArray& rows)
    {
        QFile dat(data.filePath(QStringLiteral("sktab.dat")));
        QVERIFY(dat.open(QIODevice::WriteOnly));
        dat.write(defaultSettingsLine() + rows);
    }

    void start(int speed)
    {
        const QString faketime = libfaketime();
        QVERIFY2(!faketime.isEmpty(), "libfaketime is missing: scripts/install-deps.sh installs it");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SKEDO_DIR"), data.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("skedo.runs.info=true"));
        env.insert(QStringLiteral("LD_PRELOAD"), faketime);
        // Start-up must be over before the first start passes, or that start is moved on unrun; 5 s of
        // real time is enough on a loaded machine, where 1.5 s was not.
        const QDateTime fakeStart = QDateTime(QDate(2026, 12, 24), QTime(10, 0)).addMSecs(-5000LL * speed);
        env.insert(QStringLiteral("FAKETIME"),
                   QStringLiteral("@%1 x%2").arg(fakeStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))).arg(speed));
        process.setProcessEnvironment(env);
        QObject::connect(&process, &QProcess::readyReadStandardError,
                         [this] { errors += process.readAllStandardError(); });
        process.start(skedoProgram(), {});
        QVERIFY(process.waitForStarted(10000));
    }

    // Ends the program as a log-out does; it must end cleanly.
    void stop()
    {
        ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
        QVERIFY(process.waitForFinished(20000));
        errors += process.readAllStandardError();
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
    }

    QList<RunRecord> records() const
    {
        QList<RunRecord> found;
        const QList<QByteArray> lines = readFile(data.filePath(QStringLiteral("runs.log"))).split('\n');
        for (const QByteArray& line : lines)
            if (const std::optional<RunRecord> r = decodeRunRecord(line))
                found.append(*r);
        return found;
    }

    std::optional<RunRecord> recordOf(int task) const
    {
        for (const RunRecord& r : records())
            if (r.task == task)
                return r;
        return std::nullopt;
    }

    ~Program()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
};

} // namespace

class RunsProgramTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        datetext::setLocale(QLocale(QStringLiteral("en_US")));
        QVERIFY2(QFile::exists(skedoProgram()), "SKEDO_BIN_DIR must name the build's bin folder");
    }

    // Five tasks due at the same minute: a failure that prints to both streams, a task its limit
    // stops, 5 MiB of output, a reminder, and a program that does not exist.
    void recordsEveryKindOfEnd()
    {
        Program p;
        const QString failing = p.data.filePath(QStringLiteral("fails.sh"));
        const QString sleeper = p.data.filePath(QStringLiteral("sleeps.sh"));
        const QString talker = p.data.filePath(QStringLiteral("talks.sh"));
        writeScript(failing, "echo to stdout\necho to stderr >&2\nexit 3\n");
        writeScript(sleeper, "exec sleep 600\n");
        // 5 MiB of numbered lines, the last one known.
        writeScript(talker, "i=0\nwhile [ $i -lt 80000 ]; do printf 'line %07d %s\\n' $i "
                            "0123456789012345678901234567890123456789012345678901; i=$((i+1)); done\n"
                            "echo last line\n");
        const QString missing = p.data.filePath(QStringLiteral("no-such-program"));
        p.writeTasks(
            taskRow(1, failing, QStringLiteral("Daily mon tue wed thu fri sat sun"), QString(),
                    QStringLiteral("fails on purpose")) +
            taskRow(2, sleeper, QStringLiteral("Daily mon tue wed thu fri sat sun"), QStringLiteral("Minutes 1")) +
            taskRow(3, talker) +
            taskRow(4, QStringLiteral("** Automated Reminder **"), QStringLiteral("Once 1"), QString(),
                    QStringLiteral("a reminder"), QStringLiteral("1")) +
            taskRow(5, missing));
        p.start(10);
        QTRY_VERIFY_WITH_TIMEOUT(p.records().size() >= 5, 60000);
        p.stop();

        const std::optional<RunRecord> failed = p.recordOf(1);
        QVERIFY(failed);
        QCOMPARE(failed->outcome, RunOutcome::Exited);
        QCOMPARE(failed->exitCode, 3);
        QCOMPARE(failed->program, failing);
        QCOMPARE(failed->description, QStringLiteral("fails on purpose"));
        QVERIFY(!failed->remote);
        QVERIFY(!failed->machine.isEmpty());
        QCOMPARE(failed->due, QDateTime(QDate(2026, 12, 24), QTime(10, 0), Qt::UTC));
        QVERIFY(failed->start >= failed->due);
        QVERIFY(failed->end >= failed->start);
        QVERIFY(failed->latenessMs() >= 0);
        QVERIFY(failed->output.startsWith(QStringLiteral("output/1-20261224-1000")));
        const QByteArray printed = readFile(p.data.filePath(failed->output));
        QVERIFY2(printed.contains("to stdout\n") && printed.contains("to stderr\n"), printed.constData());
        QCOMPARE(failed->outputBytes, printed.size());
        QVERIFY2(p.errors.contains("failure notice: Skedo - Task 1 failed | " + failing.toUtf8() +
                                   " ended with exit code 3."),
                 p.errors.constData());
        // The log keeps its own lines; the record does not replace them.
        const QByteArray log = readFile(p.data.filePath(QStringLiteral("sktab.log")));
        QVERIFY(log.contains("- Task 1 " + failing.toUtf8() + " ended with exit code 3."));

        const std::optional<RunRecord> limited = p.recordOf(2);
        QVERIFY(limited);
        QCOMPARE(limited->outcome, RunOutcome::StoppedByLimit);
        QVERIFY(limited->durationMs() >= 59000);
        QVERIFY(!p.errors.contains("Task 2 failed"));

        const std::optional<RunRecord> talked = p.recordOf(3);
        QVERIFY(talked);
        QCOMPARE(talked->outcome, RunOutcome::Exited);
        QCOMPARE(talked->exitCode, 0);
        const QString talkedPath = p.data.filePath(talked->output);
        const QByteArray kept = readFile(talkedPath);
        QVERIFY2(kept.size() <= 1024 * 1024 && kept.size() > 1000 * 1024, QByteArray::number(kept.size()).constData());
        QVERIFY(kept.endsWith("last line\n"));
        QVERIFY(kept.startsWith("line ")); // whole lines only
        QCOMPARE(talked->outputBytes, kept.size());
        QVERIFY(talked->outputCut > 4 * 1024 * 1024);
        QCOMPARE(talked->outputCut + talked->outputBytes, 80000LL * 66 + 10);

        const std::optional<RunRecord> reminder = p.recordOf(4);
        QVERIFY(reminder);
        QVERIFY(reminder->output.isEmpty());
        QVERIFY(QDir(p.data.filePath(QStringLiteral("output"))).entryList({QStringLiteral("4-*")}).isEmpty());

        const std::optional<RunRecord> notStarted = p.recordOf(5);
        QVERIFY(notStarted);
        QCOMPARE(notStarted->outcome, RunOutcome::FailedToStart);
        QVERIFY(notStarted->output.isEmpty());
        QVERIFY(QDir(p.data.filePath(QStringLiteral("output"))).entryList({QStringLiteral("5-*")}).isEmpty());
        QVERIFY2(p.errors.contains("failure notice: Skedo - Task 5 failed | " + missing.toUtf8() + " did not start."),
                 p.errors.constData());

        // runs.log is its own file: the task file and the activity log hold no record.
        QVERIFY(!readFile(p.data.filePath(QStringLiteral("sktab.dat"))).contains("\"outcome\""));
        QVERIFY(!log.contains("\"outcome\""));
    }

    // Twelve runs of one task, one a minute: runs.log holds all twelve, output/ the last ten.
    void keepsTheLastTenOutputsOfATask()
    {
        Program p;
        const QString script = p.data.filePath(QStringLiteral("tick.sh"));
        writeScript(script, "date\n");
        p.writeTasks(taskRow(1, script, QStringLiteral("Minute 1")));
        p.start(60);
        QTRY_VERIFY2_WITH_TIMEOUT(p.records().size() >= 12,
                                  readFile(p.data.filePath(QStringLiteral("sktab.log"))).constData(), 60000);
        p.stop();
        const QList<RunRecord> runs = p.records();
        QVERIFY(runs.size() >= 12);
        const QDir folder(p.data.filePath(QStringLiteral("output")));
        const QStringList files = folder.entryList({QStringLiteral("1-*.log")}, QDir::Files);
        QVERIFY2(files.size() <= 11, qPrintable(files.join(QLatin1Char(' ')))); // a 13th may have begun
        for (qsizetype i = 0; i < runs.size(); ++i) {
            const bool keptOne = i >= runs.size() - 10;
            QVERIFY2(QFileInfo::exists(p.data.filePath(runs.at(i).output)) == keptOne, qPrintable(runs.at(i).output));
        }
        QVERIFY(!p.errors.contains("failure notice"));
    }

    // A task still running when the scheduler ends (a log-out) keeps printing into its file.
    void outputAfterTheSchedulerEndsKeepsGoingToItsFile()
    {
        Program p;
        const QString script = p.data.filePath(QStringLiteral("long.sh"));
        const QString done = p.data.filePath(QStringLiteral("done.txt"));
        writeScript(script, "echo before\nsleep 20\necho after\ntouch '" + QFile::encodeName(done) + "'\n");
        p.writeTasks(taskRow(1, script));
        p.start(10);
        const QString logPath = p.data.filePath(QStringLiteral("sktab.log"));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(logPath).contains("- Began task 1 "), 60000);
        p.stop();
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(done), 30000); // 20 s of the task's fast clock
        const QStringList files =
            QDir(p.data.filePath(QStringLiteral("output"))).entryList({QStringLiteral("1-*.log")});
        QCOMPARE(files.size(), 1);
        QCOMPARE(readFile(p.data.filePath(QStringLiteral("output/") + files.first())), QByteArray("before\nafter\n"));
        QVERIFY(p.records().isEmpty()); // the run had not ended while the scheduler ran
    }

    // An output "folder" that is a file and a runs.log that is a folder: the task runs and is
    // reported as always, only the record and the output are lost.
    void unwritableFolderLosesOnlyTheRecords()
    {
        Program p;
        const QString marker = p.data.filePath(QStringLiteral("ran.txt"));
        const QString script = p.data.filePath(QStringLiteral("job.sh"));
        writeScript(script, "echo ran >> '" + QFile::encodeName(marker) + "'\nexit 4\n");
        {
            QFile blocker(p.data.filePath(QStringLiteral("output")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(p.data.path()).mkdir(QStringLiteral("runs.log")));
        p.writeTasks(taskRow(1, script));
        p.start(10);
        const QString logPath = p.data.filePath(QStringLiteral("sktab.log"));
        QTRY_VERIFY_WITH_TIMEOUT(readFile(logPath).contains("- Completed task 1 "), 60000);
        QCOMPARE(readFile(marker), QByteArray("ran\n"));
        // The notice does not depend on a file.
        QTRY_VERIFY_WITH_TIMEOUT(p.errors.contains("failure notice: Skedo - Task 1 failed"), 10000);
        p.stop();
        QVERIFY(QFileInfo(p.data.filePath(QStringLiteral("output"))).isFile());
        QVERIFY(QFileInfo(p.data.filePath(QStringLiteral("runs.log"))).isDir());
        QVERIFY(readFile(logPath).contains("- Began task 1 "));
    }
};

QTEST_GUILESS_MAIN(RunsProgramTest)
#include "test_runs_program.moc"
