// Remote tasks on SSH machines against a real sshd on loopback: runs, output, exit codes, stops that
// leave nothing behind, failures, quoting, and the remote check.
#include "RemoteFixture.h"
#include "SshdRunner.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DateText.h"
#include "engine/Launcher.h"
#include "engine/Monitor.h"
#include "engine/RunHistory.h"
#include "remote/SshCommand.h"
#include "remote/SshMachines.h"
#include "remote/SshTransport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace skedo;
using namespace skedo::test;

namespace {

// A word of a task's command line as the launcher splits it: in double quotes, a quote as three.
QString commandLineWord(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The newest run of task 1 in the history, once its file work is done.
RunRecord lastRun(const QString& program)
{
    flushRunHistory();
    return recentRuns(1, program, 1).value(0);
}

QByteArray outputOf(const RunRecord& record)
{
    QFile f(outputPathOf(record));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Accounts whose login shell is one of those a remote machine may give, made for the test (which
// needs root for that) and removed at its end.
class ShellAccounts {
public:
    ~ShellAccounts() { removeAll(); }

    void removeAll()
    {
        for (const QString& user : std::as_const(made_))
            QProcess::execute(QStringLiteral("userdel"), {user});
        made_.clear();
    }

    // The account for shell, made on first use; empty, with the reason in skipReason, when it cannot be.
    QString accountFor(const QString& shell, const QString& homeFolder)
    {
        // Named after this run too: suites that run side by side on one machine would otherwise
        // make, key and remove the same accounts under each other.
        const QString user =
            QStringLiteral("skedo-t-%1-%2").arg(QFileInfo(shell).fileName()).arg(QCoreApplication::applicationPid());
        if (made_.contains(user))
            return user;
        if (::geteuid() != 0) {
            skipReason = QStringLiteral("making accounts with other login shells needs root");
            return {};
        }
        if (!QFileInfo(shell).isExecutable()) {
            skipReason = shell + QStringLiteral(" is not installed (scripts/install-deps.sh installs it)");
            return {};
        }
        // A left-over account of an earlier run with the same process id goes first.
        QProcess::execute(QStringLiteral("userdel"), {user});
        // "*": no password, yet not locked, which sshd without PAM would refuse.
        const int made = QProcess::execute(
            QStringLiteral("useradd"), {QStringLiteral("-M"), QStringLiteral("-N"), QStringLiteral("-d"), homeFolder,
                                        QStringLiteral("-s"), shell, QStringLiteral("-p"), QStringLiteral("*"), user});
        if (made != 0) {
            skipReason = QStringLiteral("useradd failed for ") + user;
            return {};
        }
        made_.append(user);
        QDir().mkpath(homeFolder);
        QProcess::execute(QStringLiteral("chown"), {user, homeFolder});
        return user;
    }

    QString skipReason;

private:
    QStringList made_;
};

} // namespace

class TestSsh : public QObject {
    Q_OBJECT

    const QDate today{2026, 12, 24};
    FixedClock clock{QDateTime(today, QTime(10, 0, 30))};
    SshdRunner sshd;
    ShellAccounts accounts;
    QTemporaryDir shared; // what the other accounts may read: the program they run, their homes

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
        const QString file = sshd.path(name);
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        f.write(("#!/bin/sh\n" + body + "\n").toLocal8Bit());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther);
        return file;
    }

private slots:
    void initTestCase()
    {
        isolateSettings();
        setClock(&clock);
        QVERIFY2(sshd.start(), qPrintable(sshd.failure));
        sshTimings() = SshTimings{3, 3, 500};
    }
    void init()
    {
        resetRunHistory();
        settings::setValue(settings::kSshConfigFile, sshd.configFile());
        for (const QString& m : {SshdRunner::kMachine, SshdRunner::kBadKey, SshdRunner::kNobody})
            markSshMachine({m, QString(), 0});
        markSshMachine({SshdRunner::kPortless, QString(), sshd.port});
        clock.set(QDateTime(today, QTime(10, 0, 30)));
    }
    void cleanup() { QTRY_COMPARE_WITH_TIMEOUT(openSshProcesses(), 0, 10000); }

    void quoting_data();
    void quoting();
    void startCommandLine();
    void configHosts_data();
    void configHosts();
    void machineList();

    void runsWithOutputAndExitCode_data();
    void runsWithOutputAndExitCode();
    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void stopLeavesNothingThere_data();
    void stopLeavesNothingThere();
    void stopWhileStarting();
    void endlessOutputIsBounded_data();
    void endlessOutputIsBounded();
    void notRun_data();
    void notRun();
    void check_data();
    void check();
    void unreachableCheckPrompt();
    void agentMachinesStayWithTheAgent();
    void everyLoginShellReadsTheWordsAlike_data();
    void everyLoginShellReadsTheWordsAlike();
    void cleanupTestCase();
};

void TestSsh::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "abc"
                           << "'abc'";
    QTest::newRow("empty") << ""
                           << "''";
    QTest::newRow("single quote") << "it's"
                                  << "'it'\"'\"'s'";
    QTest::newRow("metacharacters") << "$(id);`x`&|<>*"
                                    << "'$(id);`x`&|<>*'";
}

void TestSsh::quoting()
{
    QFETCH(QString, text);
    QFETCH(QString, quoted);
    QCOMPARE(shellQuoted(text), quoted);
    // Read back by a real shell, the word is the text again.
    QProcess sh;
    sh.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf %s ") + quoted});
    QVERIFY(sh.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(sh.readAllStandardOutput()), text);
}

void TestSsh::startCommandLine()
{
    QByteArray err = "motd line\nskedo-ssh-started 4242\nrest";
    QCOMPARE(takeStartLine(err), std::optional<qint64>(4242));
    QCOMPARE(err, QByteArray("motd line\nrest"));
    QByteArray partial = "skedo-ssh-started 42";
    QCOMPARE(takeStartLine(partial), std::nullopt);

    const QStringList args =
        sshArguments({QStringLiteral("-oProxyCommand=x"), QStringLiteral("u"), 2222}, QStringLiteral("true"), 7);
    QVERIFY(args.contains(QStringLiteral("BatchMode=yes")));
    QCOMPARE(args.mid(args.indexOf(QStringLiteral("-p")), 2),
             QStringList({QStringLiteral("-p"), QStringLiteral("2222")}));
    QCOMPARE(args.mid(args.indexOf(QStringLiteral("-l")), 2), QStringList({QStringLiteral("-l"), QStringLiteral("u")}));
    // The machine name comes after "--": never an option of ssh.
    QCOMPARE(args.mid(args.size() - 3), QStringList({QStringLiteral("--"), QStringLiteral("-oProxyCommand=x"),
                                                     portableRemoteCommand(QStringLiteral("true"))}));
    // The remote command holds only what every login shell reads alike, and carries the script whole.
    const QString script = QStringLiteral("printf '%s\\n' \"it's $HOME\" `x` \\; a\nb");
    const QString command = portableRemoteCommand(script);
    static const QRegularExpression portable(QStringLiteral("^echo [A-Za-z0-9+/=]+ \\| base64 -d \\| /bin/sh$"));
    QVERIFY2(portable.match(command).hasMatch(), qPrintable(command));
    QProcess decode;
    decode.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command.section(QLatin1Char('|'), 0, 1)});
    QVERIFY(decode.waitForFinished(5000));
    QCOMPARE(QString::fromUtf8(decode.readAllStandardOutput()),
             QStringLiteral("{\n") + script + QStringLiteral("\n} </dev/null\n"));
}

void TestSsh::configHosts_data()
{
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QStringList>("hosts");
    QTest::newRow("entries") << QByteArray("Host web1 db\n  HostName 10.0.0.2\nhost=backup # nightly\n")
                             << QStringList{"web1", "db", "backup"};
    QTest::newRow("patterns left out") << QByteArray("Host *\n  User me\nHost *.lan web? !bad gate\n")
                                       << QStringList{"gate"};
    QTest::newRow("once each, indented, quoted")
        << QByteArray("  Host \"alpha\"\nHost ALPHA beta\nMatch host x\n") << QStringList{"alpha", "beta"};
    QTest::newRow("none") << QByteArray("# nothing\n") << QStringList{};
}

void TestSsh::configHosts()
{
    QFETCH(QByteArray, config);
    QFETCH(QStringList, hosts);
    QCOMPARE(parseSshConfigHosts(config), hosts);
}

void TestSsh::machineList()
{
    markSshMachine({QStringLiteral("Build.lan"), QStringLiteral("ops"), 2200});
    QVERIFY(isSshMachine(QStringLiteral("build.LAN")));
    QCOMPARE(sshMachine(QStringLiteral("build.lan"))->user, QStringLiteral("ops"));
    markSshMachine({QStringLiteral("build.lan"), QString(), 0}); // replaces, never a second entry
    QCOMPARE(sshMachine(QStringLiteral("Build.lan"))->port, 0);
    unmarkSshMachine(QStringLiteral("BUILD.lan"));
    QVERIFY(!isSshMachine(QStringLiteral("build.lan")));
    QVERIFY(isSshMachine(SshdRunner::kMachine));
    QVERIFY(!isSshMachine(QString()));
}

void TestSsh::runsWithOutputAndExitCode_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("port in the ssh config") << SshdRunner::kMachine << 0;
    QTest::newRow("port in the machine list") << SshdRunner::kPortless << 0;
    QTest::newRow("failing program") << SshdRunner::kMachine << 3;
}

// The launcher hands the task over: "Starting" until the remote side started it, the " on " lines,
// both e-mails, the program's output and exit status.
void TestSsh::runsWithOutputAndExitCode()
{
    QFETCH(QString, machine);
    QFETCH(int, exitCode);
    RemoteFixture fx;
    setClock(&clock);
    const QString script = writeScript(QStringLiteral("report.sh"),
                                       QStringLiteral("sleep 0.3; echo \"out in $(pwd)\"; echo err >&2; exit $1"));
    putTask(fx, script, machine);
    TaskTable& t = taskTable();
    t.at(1, Field::emailOnLaunch) = QStringLiteral("1");
    t.at(1, Field::launchAddresses) = QStringLiteral("start@example.test");
    t.at(1, Field::emailOnComplete) = QStringLiteral("1");
    t.at(1, Field::completeAddresses) = QStringLiteral("end@example.test");
    launch(script + QStringLiteral(" ") + QString::number(exitCode));
    QCOMPARE(fx.status(1), statustext::starting);
    QCOMPARE(datetext::parseDate(t.at(1, Field::startDate)),
             std::optional<QDate>(today.addDays(1))); // advanced on handing over
    QVERIFY(fx.mails.isEmpty());                      // the launch e-mail waits for the remote start
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);
    const QString label = QStringLiteral("1 ") + script;
    QVERIFY(
        reported(QStringLiteral("- Began task ") + label + QStringLiteral(" on ") + machine + QStringLiteral(" .")));
    QCOMPARE(fx.mails.size(), 1);
    QVERIFY(!t.state(1).startedAt.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(
        reported(QStringLiteral("- Completed task ") + label + QStringLiteral(" on ") + machine + QStringLiteral(".")),
        10000);
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(fx.reply(1).isEmpty());
    QVERIFY(t.state(1).startedAt.isEmpty());
    QCOMPARE(fx.mails.size(), 2);
    QCOMPARE(fx.mails.at(1).recipient, QStringLiteral("end@example.test"));
    const RunRecord run = lastRun(script);
    QVERIFY(run.remote);
    QCOMPARE(run.machine, machine);
    QCOMPARE(run.outcome, RunOutcome::Exited);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.failed(), exitCode != 0);
    QVERIFY(run.start <= run.end);
    // The program runs in its own folder; both streams in the order written, no start line.
    QCOMPARE(outputOf(run), QByteArray("out in ") + QFileInfo(script).absolutePath().toLocal8Bit() + "\nerr\n");
    const QString exitLine =
        QStringLiteral("- Task ") + label + QStringLiteral(" ended with exit code 3 on ") + machine + QLatin1Char('.');
    QCOMPARE(reported(exitLine), exitCode == 3);
}

void TestSsh::argumentsArriveUnchanged_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::newRow("blanks and quotes") << QStringList{"a b", "it's", "say \"hi\"", "  "};
    QTest::newRow("shell metacharacters") << QStringList{
        "$HOME", "$(touch pwned)", "`touch pwned`", ";touch pwned", "a|b&c", "<in>out", "*", "~", "#not a comment"};
    QTest::newRow("backslashes and braces") << QStringList{"\\", "a\\'b", "{x,y}", "!$", "\t"};
}

void TestSsh::argumentsArriveUnchanged()
{
    QFETCH(QStringList, words);
    RemoteFixture fx;
    setClock(&clock);
    const QString script =
        writeScript(QStringLiteral("args.sh"), QStringLiteral("for a in \"$@\"; do printf '[%s]' \"$a\"; done"));
    putTask(fx, script, SshdRunner::kMachine);
    QString commandLine = script;
    QByteArray expected;
    for (const QString& w : words) {
        commandLine += QLatin1Char(' ') + commandLineWord(w);
        expected += '[' + w.toUtf8() + ']';
    }
    launch(commandLine);
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 ")), 10000);
    QCOMPARE(outputOf(lastRun(script)), expected);
    QVERIFY(!QFile::exists(QDir::home().filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(sshd.path(QStringLiteral("pwned"))));
}

void TestSsh::stopLeavesNothingThere_data()
{
    QTest::addColumn<bool>("byLimit");
    QTest::newRow("the user's Stop") << false;
    QTest::newRow("the stop-after limit") << true;
}

// The program there has children of its own, one of which ignores SIGTERM: none of them survives.
void TestSsh::stopLeavesNothingThere()
{
    QFETCH(bool, byLimit);
    RemoteFixture fx;
    setClock(&clock);
    const QString sleeper = sshd.path(QStringLiteral("skedo-test-sleeper"));
    QFile::remove(sleeper);
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), sleeper));
    const QString script =
        writeScript(QStringLiteral("family.sh"),
                    QStringLiteral("\"%1\" 301 & (trap '' TERM; \"%1\" 302) & \"%1\" 303; wait").arg(sleeper));
    putTask(fx, script, SshdRunner::kMachine);
    taskTable().at(1, Field::stopAfter) = QStringLiteral("Minutes 5");
    launch(script);
    QTRY_COMPARE_WITH_TIMEOUT(fx.status(1), statustext::running, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(SshdRunner::processesWith(sleeper).size(), 3, 30000);
    const QString label = QStringLiteral("1 ") + script;
    if (byLimit) {
        clock.set(QDateTime(today, QTime(10, 5, 0)));
        monitorTick();
        QVERIFY(reported(QStringLiteral("- Terminated task ") + label + QStringLiteral(" on ") + SshdRunner::kMachine +
                         QLatin1Char('.')));
    } else {
        fx.prompt.answers.push_back(PromptAnswer::Yes);
        stopTaskByUser(1);
        QTRY_VERIFY(reported(QStringLiteral("- User terminated task ") + label + QStringLiteral(" on ") +
                             SshdRunner::kMachine + QLatin1Char('.')));
    }
    QTRY_VERIFY_WITH_TIMEOUT(reported(QStringLiteral("- Completed task ") + label + QStringLiteral(" on ") +
                                      SshdRunner::kMachine + QLatin1Char('.')),
                             10000);
    QCOMPARE(fx.status(1), statustext::active);
    QTRY_COMPARE_WITH_TIMEOUT(SshdRunner::processesWith(sleeper), QStringList(), 30000);
    QVERIFY(SshdRunner::processesWith(script).isEmpty());
    QVERIFY(!paneText().contains(QStringLiteral("ended with exit code"))); // a stop is no failure
    QCOMPARE(lastRun(script).outcome, byLimit ? RunOutcome::StoppedByLimit : RunOutcome::StoppedByUser);
}

// A stop while the connection is still being made: the program must not run on unwatched.
void TestSsh::stopWhileStarting()
{
    RemoteFixture fx;
    setClock(&clock);
    const QString sleeper = sshd.path(QStringLiteral("skedo-test-early"));
    QFile::remove(sleeper);
    QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), sleeper));
    putTask(fx, sleeper, SshdRunner::kMachine);
    launch(sleeper + QStringLiteral(" 300"));
    QCOMPARE(fx.status(1), statustext::starting);
    fx.prompt.answers.push_back(PromptAnswer::Yes);
    stopTaskByUser(1);
    QCOMPARE(fx.status(1), statustext::active);
    QTRY_COMPARE_WITH_TIMEOUT(openSshProcesses(), 0, 10000);
    QTest::qWait(300);
    QVERIFY(SshdRunner::processesWith(sleeper).isEmpty());
    QCOMPARE(fx.status(1), statustext::active);
    QVERIFY(!logText().contains(QStringLiteral("- Began task")));
    QVERIFY(!logText().contains(QStringLiteral("did not execute")));

    // Stopped while "Starting" and run again at once: only the second run is the task's.
    launch(sleeper + QStringLiteral(" 301"));
    fx.prompt.answers.push_back(PromptAnswer::Yes);
    stopTaskByUser(1);
    launch(sleeper + QStringLiteral(" 0.2"));
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains(QStringLiteral("- Completed task 1 ")), 10000);
    QCOMPARE(logText().count(QStringLiteral("- Began task 1 ")), 1);
    QTRY_COMPARE_WITH_TIMEOUT(openSshProcesses(), 0, 10000);
    QVERIFY(SshdRunner::processesWith(sleeper).isEmpty());
    QCOMPARE(fx.status(1), statustext::active);
}

void TestSsh::endlessOutputIsBounded_data()
{
    QTest::addColumn<bool>("endless");
    QTest::newRow("64 MiB, then its end") << false;
    QTest::newRow("printing until stopped") << true;
}

// A remote program printing as fast as ssh carries it: its file never holds more than a few MiB on
// disk while it runs, and keeps the run's last MiB of whole lines, as a local run's does.
void TestSsh::endlessOutputIsBounded()
{
    QFETCH(bool, endless);
    RemoteFixture fx;
    setClock(&clock);
    constexpr qint64 kPrinted = 64LL * 1024 * 1024;
    const QByteArray line = QByteArray(63, 'y') + '\n';
    const QString script = writeScript(QStringLiteral("flood.sh"),
                                       endless ? QStringLiteral("exec yes %1").arg(QString::fromLatin1(line.trimmed()))
                                               : QStringLiteral("yes %1 | head -c %2; echo last line")
                                                     .arg(QString::fromLatin1(line.trimmed()))
                                                     .arg(kPrinted));
    putTask(fx, script, SshdRunner::kMachine);
    const QDir outputs(runOutputFolder());
    const QStringList before = outputs.entryList(QDir::Files);
    launch(script);
    QStringList made = outputs.entryList(QDir::Files);
    made.removeIf([&](const QString& name) { return before.contains(name); });
    QCOMPARE(made.size(), 1);
    const QByteArray path = QFile::encodeName(outputs.filePath(made.first()));

    std::atomic<bool> done{false};
    std::atomic<qint64> mostOnDisk{0};
    std::atomic<qint64> printed{0}; // the file's stated size: freed blocks keep it
    std::thread sampler([&] {
        while (!done) {
            struct stat info {};
            if (::stat(path.constData(), &info) == 0) {
                mostOnDisk = qMax<qint64>(mostOnDisk, static_cast<qint64>(info.st_blocks) * 512);
                printed = qMax<qint64>(printed, info.st_size);
            }
        }
    });
    const QString label = QStringLiteral("1 ") + script;
    const QString completed =
        QStringLiteral("- Completed task ") + label + QStringLiteral(" on ") + SshdRunner::kMachine + QLatin1Char('.');
    if (endless) {
        QTRY_VERIFY_WITH_TIMEOUT(printed >= kPrinted, 120000);
        fx.prompt.answers.push_back(PromptAnswer::Yes);
        stopTaskByUser(1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(reported(completed), 120000);
    const RunRecord run = lastRun(script);
    done = true;
    sampler.join();
    qInfo("most on disk while %lld bytes came: %lld bytes", qint64(printed), qint64(mostOnDisk));
    QVERIFY2(mostOnDisk <= 4 * kRunOutputLimit, QByteArray::number(qint64(mostOnDisk)).constData());
    QCOMPARE(run.output, QStringLiteral("output/") + made.first());
    if (endless) {
        // The record closes at the stop, perhaps before the last bytes came; what is shown is
        // the last MiB: the program's lines, then what the remote side said about its end.
        QCOMPARE(run.outcome, RunOutcome::StoppedByUser);
        const QByteArray shown = readOutputTail(outputPathOf(run), kRunOutputLimit);
        QVERIFY2(shown.size() > kRunOutputLimit - 4096, QByteArray::number(shown.size()).constData());
        const qsizetype lines = (kRunOutputLimit - 8192) / line.size();
        QVERIFY2(shown.mid(shown.indexOf('\n') + 1).startsWith(line.repeated(lines)), shown.right(300).constData());
        return;
    }
    QCOMPARE(run.outcome, RunOutcome::Exited);
    const QByteArray kept = outputOf(run);
    QVERIFY2(kept.size() <= kRunOutputLimit && kept.size() > kRunOutputLimit - 4096,
             QByteArray::number(kept.size()).constData());
    QVERIFY(kept.startsWith(line));
    QVERIFY(kept.endsWith(line + "last line\n"));
    QCOMPARE(run.outputBytes + run.outputCut, kPrinted + 10);
}

void TestSsh::notRun_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("reason"); // in ssh's own words, in the log
    QTest::newRow("unreachable") << SshdRunner::kNobody << "/bin/true"
                                 << "Connection refused";
    QTest::newRow("key refused") << SshdRunner::kBadKey << "/bin/true"
                                 << "Permission denied";
    QTest::newRow("program missing there") << SshdRunner::kMachine << "/nonexistent/skedo-prog"
                                           << "program not found";
    QTest::newRow("not a program") << SshdRunner::kMachine << "plain.txt"
                                   << "program not found";
}

void TestSsh::notRun()
{
    QFETCH(QString, machine);
    QFETCH(QString, program);
    QFETCH(QString, reason);
    RemoteFixture fx;
    setClock(&clock);
    if (program == QLatin1String("plain.txt")) {
        program = writeScript(program, QStringLiteral("exit 0"));
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    putTask(fx, program, machine);
    taskTable().at(1, Field::emailOnLaunch) = QStringLiteral("1");
    taskTable().at(1, Field::launchAddresses) = QStringLiteral("start@example.test");
    launch(program);
    const QString failure = remoteFailureLine(1);
    QVERIFY(failure.startsWith(QStringLiteral("- Remote task 1 ") + program + QStringLiteral(" did not execute on ") +
                               machine + QStringLiteral(". ")));
    // No agent is involved: the line points to ssh, whose reason is the log's next line.
    QVERIFY2(!failure.contains(QStringLiteral("Ostrel")) && failure.contains(QStringLiteral("ssh login")),
             qPrintable(failure));
    QTRY_VERIFY_WITH_TIMEOUT(reported(failure), 10000);
    QCOMPARE(fx.status(1), statustext::active);
    const QStringList logLines = logText().split(QLatin1Char('\n'));
    const auto failed = std::find_if(logLines.cbegin(), logLines.cend(),
                                     [&](const QString& line) { return line.trimmed().endsWith(failure); });
    QVERIFY(failed != logLines.cend() && failed + 1 != logLines.cend());
    QVERIFY2((failed + 1)->contains(QStringLiteral("- SSH to ") + machine + QStringLiteral(": ")) &&
                 (failed + 1)->contains(reason),
             qPrintable(*(failed + 1)));
    QVERIFY(!logText().contains(QStringLiteral("- Began task")));
    QVERIFY(fx.mails.isEmpty());
    const RunRecord run = lastRun(program);
    QCOMPARE(run.outcome, RunOutcome::RemoteFailed);
    QVERIFY(outputOf(run).contains(reason.toUtf8())); // ssh's words are the run's output
}

void TestSsh::check_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("answer"); // what reaches the check hooks
    QTest::newRow("program there") << SshdRunner::kMachine << "/bin/true"
                                   << "-p";
    QTest::newRow("on PATH there") << SshdRunner::kPortless << "true"
                                   << "-p";
    QTest::newRow("missing there") << SshdRunner::kMachine << "/nonexistent/it's here"
                                   << "-f";
    QTest::newRow("a folder") << SshdRunner::kMachine << "/bin"
                              << "-f";
    QTest::newRow("unreachable") << SshdRunner::kNobody << "/bin/true"
                                 << "unreachable";
    QTest::newRow("key refused") << SshdRunner::kBadKey << "/bin/true"
                                 << "unreachable";
}

// The check of the browser's machine asks for the program of the task shown in the editor.
void TestSsh::check()
{
    QFETCH(QString, machine);
    QFETCH(QString, program);
    QFETCH(QString, answer);
    RemoteFixture fx;
    fx.addTask(1, program, QString());
    QStringList answers;
    // The transport's answers, as the check hears them.
    QObject listener;
    QObject::connect(&hooks(), &WindowHooks::remoteCheckAnswer, &listener,
                     [&](const QString& text) { answers.append(text); });
    QObject::connect(&hooks(), &WindowHooks::remoteCheckUnreachable, &listener,
                     [&](int) { answers.append(QStringLiteral("unreachable")); });
    startBrowserCheck(1, machine, 1);
    QVERIFY(remoteState().validatingRemote);
    QTRY_COMPARE_WITH_TIMEOUT(answers, QStringList{answer}, 10000);
    QVERIFY(!udpClientOpen()); // nothing went to an agent
}

void TestSsh::unreachableCheckPrompt()
{
    RemoteFixture fx;
    fx.addTask(1, QStringLiteral("/bin/true"), QString());
    bool agentPrompt = false;
    QObject listener;
    QObject::connect(&remoteCheck(), &RemoteCheck::machineUnreachable, &listener,
                     [&](const CheckRequest&, int, const QString& agentHost) { agentPrompt = !agentHost.isEmpty(); });
    startBrowserCheck(1, SshdRunner::kBadKey, 1);
    QTRY_VERIFY_WITH_TIMEOUT(!remoteState().validatingRemote, 10000);
    QVERIFY(!agentPrompt); // no agent to install
    QCOMPARE(fx.prompt.shown.size(), 1);
    QVERIFY(fx.prompt.last().text.startsWith(QStringLiteral("Unable to connect to ") + SshdRunner::kBadKey +
                                             QStringLiteral(" with ssh: ")));
    QVERIFY(fx.prompt.last().text.contains(QStringLiteral("Permission denied")));
}

// A machine not in the list still goes to the agent.
void TestSsh::agentMachinesStayWithTheAgent()
{
    RemoteFixture fx;
    setClock(&clock);
    FakeAgent agent;
    QVERIFY(agent.bound);
    fx.useAgentPort(agent.port());
    putTask(fx, QStringLiteral("/bin/true"), QStringLiteral("127.0.0.1"));
    launch(QStringLiteral("/bin/true"));
    QTRY_COMPARE_WITH_TIMEOUT(agent.received, QList<QByteArray>{"/bin/true"}, 30000);
    QCOMPARE(openSshProcesses(), 0);
}

QTEST_GUILESS_MAIN(TestSsh)
void TestSsh::cleanupTestCase()
{
    // The accounts go with the test; their processes have ended with their runs.
    accounts.removeAll();
}

void TestSsh::everyLoginShellReadsTheWordsAlike_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QStringList>("words");
    const QList<QPair<const char*, QStringList>> sets{
        {"quotes and blanks", {"a b", "it's", "say \"hi\"", "  ", "", "'", "\"'\"'\""}},
        {"substitutions", {"$HOME", "$(touch pwned)", "`touch pwned`", "(touch pwned)", "${x:-y}", "%self", "$$"}},
        {"separators", {";touch pwned", "a;touch pwned;b", "a|touch pwned", "&touch pwned&", "<in", ">pwned"}},
        {"line breaks", {"a\ntouch pwned", "\n", "x\r\ntouch pwned\n", "\t"}},
        {"backslashes", {"\\", "a\\'b", "\\'; touch pwned; echo \\'", "\\\\", "end\\"}},
        {"globs and braces", {"*", "~", "{a,b}", "#not a comment", "!$", "-n", "--", "=cmd", "^x"}},
    };
    for (const char* shell : {"/bin/sh", "/bin/bash", "/bin/zsh", "/usr/bin/fish"}) {
        for (const auto& [name, words] : sets)
            QTest::newRow(qPrintable(QFileInfo(QString::fromLatin1(shell)).fileName() + QLatin1Char(' ') +
                                     QString::fromLatin1(name)))
                << QString::fromLatin1(shell) << words;
    }
}

// ssh gives the remote command to the account's login shell: whatever that shell is, the words
// arrive as they were sent, and nothing in them runs.
void TestSsh::everyLoginShellReadsTheWordsAlike()
{
    QFETCH(QString, shell);
    QFETCH(QStringList, words);
    // The other accounts reach the key list and the program through folders they may enter.
    QFile::setPermissions(sshd.dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    QFile::setPermissions(shared.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString home = shared.filePath(QFileInfo(shell).fileName() + QStringLiteral("-home"));
    const QString user = accounts.accountFor(shell, home);
    if (user.isEmpty())
        QSKIP(qPrintable(accounts.skipReason));
    const QString program = shared.filePath(QStringLiteral("words.sh"));
    {
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done\n");
    }
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QByteArray expected;
    for (const QString& w : words)
        expected += '[' + w.toUtf8() + ']';

    const QDir places[] = {QDir(home), QDir(shared.path()), QDir(sshd.dir.path()), QDir::current()};
    auto runThere = [&](const QString& remoteCommand) {
        QProcess ssh;
        ssh.start(QStringLiteral("ssh"), sshArguments({SshdRunner::kMachine, user, 0}, remoteCommand, 10));
        ssh.waitForFinished(30000);
        return std::make_pair(ssh.exitCode(), ssh.readAllStandardOutput() + ssh.readAllStandardError());
    };
    const auto [code, output] = runThere(remoteRunCommand(QStringList{program} + words));
    QVERIFY2(code == 0, output.constData());
    QVERIFY2(output.startsWith(expected), output.constData());
    // The check of a program whose name is hostile finds nothing, and runs nothing either.
    for (const QString& w : words) {
        const auto [checked, said] = runThere(remoteCheckCommand(w));
        QVERIFY2(checked == 1, qPrintable(w + QStringLiteral(": ") + QString::fromUtf8(said)));
    }
    for (const QDir& place : places)
        QVERIFY2(!place.exists(QStringLiteral("pwned")), qPrintable(place.path()));
}

#include "test_ssh.moc"
