// SSH runs: one local ssh client per run, in a session of its own; the remote side tells its process
// group on its first line of standard error, which plays the agent's "s"; the client's end plays "c".
// The program's output goes to the run's file like a local run's.
#include "remote/SshTransport.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/PolicyHooks.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "remote/RemoteProtocol.h"
#include "remote/SshCommand.h"
#include "remote/SshMachines.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <array>
#include <memory>
#include <vector>

#include <signal.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSsh, "skedo.ssh")

namespace skedo {
namespace {

// What ssh itself writes beyond this much is dropped: it goes to memory first.
constexpr qsizetype kErrorLimit = 64 * 1024;

struct SshRun {
    int row = 0;
    QString machine;
    QString reply; // the run's start reply, held in remoteStartReply while it runs
    QPointer<QProcess> process;
    qint64 remoteGroup = 0;
    bool started = false;
    bool stopRequested = false;
    bool finished = false;
    QString outputPath; // the run's output file; empty when nothing is captured
    QByteArray err;     // ssh's own standard error (the start line taken out)
};

std::vector<std::shared_ptr<SshRun>>& runs()
{
    static std::vector<std::shared_ptr<SshRun>> list;
    return list;
}

// Clients that are no run: checks and stops.
QList<QPointer<QProcess>>& helpers()
{
    static QList<QPointer<QProcess>> list;
    return list;
}

QHash<QString, QString>& failures()
{
    static QHash<QString, QString> reasons;
    return reasons;
}

int& runSerial()
{
    static int n = 0;
    return n;
}

struct CheckState {
    QPointer<QProcess> process;
    int generation = 0;
};
CheckState& check()
{
    static CheckState c;
    return c;
}

bool validRow(int row)
{
    return row >= 1 && row <= taskTable().taskCount && row <= kMaxTasks;
}

QString sshProgram()
{
    const QString configured = settings::value(settings::kSshProgram).toString().trimmed();
    return configured.isEmpty() ? QStringLiteral("ssh") : configured;
}

// A client of its own session: no terminal to ask a password on, and a stop of its group reaches
// only it. Standard input is empty: nothing the scheduler holds goes to the remote side. With an
// outputFd, the client's standard output is that descriptor (the output keeper's pipe).
QProcess* startClient(const SshMachine& machine, const QString& remoteCommand, int connectTimeoutSeconds,
                      int outputFd = -1)
{
    auto* process = new QProcess;
    process->setProgram(sshProgram());
    process->setArguments(sshArguments(machine, remoteCommand, connectTimeoutSeconds));
    process->setStandardInputFile(QProcess::nullDevice());
    if (outputFd >= 0)
        process->setStandardOutputFile(QProcess::nullDevice());
    // Runs after QProcess has set up the child's channels, so the pipe replaces the null device.
    process->setChildProcessModifier([outputFd] {
        ::setsid();
        if (outputFd >= 0)
            ::dup2(outputFd, STDOUT_FILENO);
    });
    return process;
}

void signalClient(QProcess* process, int sig)
{
    if (process && process->state() != QProcess::NotRunning && process->processId() > 0)
        ::kill(-static_cast<pid_t>(process->processId()), sig);
}

// The last line ssh wrote about a failure of its own.
QString failureReason(const QByteArray& err, const QString& fallback)
{
    const QList<QByteArray> lines = err.trimmed().split('\n');
    const QString last = QString::fromLocal8Bit(lines.isEmpty() ? QByteArray() : lines.last()).trimmed();
    return last.isEmpty() ? fallback : last;
}

// What ssh said goes after the program's output in the run's file, before its record is closed.
void addSshMessages(int row, const SshRun& run)
{
    if (!run.err.trimmed().isEmpty())
        recordRemoteMessages(row, run.outputPath, run.err);
}

void append(QByteArray& to, const QByteArray& data)
{
    if (to.size() < kErrorLimit)
        to.append(data.left(kErrorLimit - to.size()));
}

int rowHolding(const SshRun& run)
{
    TaskTable& t = taskTable();
    for (int r = 1; r <= t.taskCount && r <= kMaxTasks; ++r)
        if (t.state(r).remoteStartReply == run.reply)
            return r;
    return 0;
}

std::shared_ptr<SshRun> runOf(int row)
{
    if (!validRow(row))
        return nullptr;
    const QString& reply = taskTable().state(row).remoteStartReply;
    for (const std::shared_ptr<SshRun>& run : runs()) {
        if (run->finished)
            continue;
        if (run->started ? (!reply.isEmpty() && run->reply == reply) : run->row == row)
            return run;
    }
    return nullptr;
}

void forget(const std::shared_ptr<SshRun>& run)
{
    std::erase(runs(), run);
    if (run->process)
        run->process->deleteLater();
}

void trackHelper(QProcess* process)
{
    helpers().removeIf([](const QPointer<QProcess>& p) { return p.isNull(); });
    helpers().append(process);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            process->deleteLater();
    });
}

// Signals the run's process group on its machine: SIGTERM, SIGKILL after the grace. Should the
// machine not take the stop, the local client is ended once the stop has had its time.
void stopRemoteGroup(const std::shared_ptr<SshRun>& run)
{
    const std::optional<SshMachine> machine = sshMachine(run->machine);
    if (machine && run->remoteGroup > 1) {
        QProcess* stop = startClient(*machine, remoteStopCommand(run->remoteGroup, sshTimings().stopGraceMs),
                                     sshTimings().connectTimeoutSeconds);
        trackHelper(stop);
        stop->start();
    }
    const int backstopMs = sshTimings().stopGraceMs + sshTimings().connectTimeoutSeconds * 1000 + 2000;
    QPointer<QProcess> client = run->process;
    QTimer::singleShot(backstopMs, client, [client] {
        signalClient(client, SIGTERM);
        QTimer::singleShot(1000, client, [client] { signalClient(client, SIGKILL); });
    });
}

// The remote side has started the program: the agent's "s".
void onStarted(const std::shared_ptr<SshRun>& run, qint64 group)
{
    run->started = true;
    run->remoteGroup = group;
    TaskTable& t = taskTable();
    const int row = run->row;
    const bool stillWaiting = !run->stopRequested && validRow(row) &&
                              t.at(row, Field::status) == statustext::starting &&
                              t.at(row, Field::runTaskOn) == run->machine && t.state(row).remoteStartReply.isEmpty();
    if (!stillWaiting) {
        // Stopped while "Starting": the program must not go on with nobody watching it.
        run->stopRequested = true;
        stopRemoteGroup(run);
        return;
    }
    TaskRuntime& rt = t.state(row);
    rt.remoteStartReply = run->reply + QStringLiteral("-!-") + QString::number(group) + QStringLiteral("-!-s");
    run->reply = rt.remoteStartReply;
    reportEvent(QStringLiteral("- Began task ") + taskLabel(row) + QStringLiteral(" on ") + run->machine +
                QStringLiteral(" ."));
    t.at(row, Field::status) = statustext::running;
    rt.startedAt = datetext::defaultText(skedo::now());
    recordRemoteStart(row);
    sendTaskEmails(t.rows[static_cast<size_t>(row)], EmailOccasion::RemoteStart);
    refreshTaskList();
}

void reportNotRun(const std::shared_ptr<SshRun>& run, const QString& reason)
{
    TaskTable& t = taskTable();
    const int row = run->row;
    failures().insert(run->machine.toLower(), reason);
    if (run->stopRequested || !validRow(row) || t.at(row, Field::runTaskOn) != run->machine ||
        t.at(row, Field::status) != statustext::starting)
        return;
    t.at(row, Field::status) = statustext::active;
    refreshTaskList();
    addSshMessages(row, *run);
    recordRemoteEnd(row, RunOutcome::RemoteFailed);
    reportEvent(remoteFailureLine(row));
    writeLog(QStringLiteral("- SSH to ") + run->machine + QStringLiteral(": ") + reason);
}

// The local client has ended: the agent's "c" for a run that started, its failure for one that did not.
void onFinished(const std::shared_ptr<SshRun>& run, int exitCode, QProcess::ExitStatus exitStatus)
{
    if (run->finished)
        return;
    run->finished = true;
    if (run->process)
        append(run->err, run->process->readAllStandardError());
    const std::shared_ptr<SshRun> keep = run;
    forget(run);
    if (!run->started) {
        if (std::optional<qint64> group = takeStartLine(run->err)) {
            onStarted(run, *group);
        } else {
            const QString fallback = exitStatus == QProcess::CrashExit
                                         ? QStringLiteral("ssh ended by a signal")
                                         : QStringLiteral("ssh ended with %1").arg(exitCode);
            reportNotRun(run, failureReason(run->err, fallback));
            return;
        }
    }
    const int row = rowHolding(*run);
    if (row == 0)
        return; // the task is gone, or its run was already ended
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    const int code = exitStatus == QProcess::NormalExit ? exitCode : -1;
    t.at(row, Field::status) = statustext::active;
    rt.remoteStartReply.clear();
    rt.startedAt.clear();
    rt.runNowRequested = false;
    rt.waitLogged = false;
    // A stop has already closed the run's record; otherwise the remote program's status is the run's.
    addSshMessages(row, *run);
    if (code >= 0)
        recordRemoteExit(row, code);
    else
        recordRemoteEnd(row, RunOutcome::Unknown);
    reportEvent(QStringLiteral("- Completed task ") + taskLabel(row) + QStringLiteral(" on ") + run->machine +
                QStringLiteral("."));
    if (!run->stopRequested && code != 0)
        reportEvent(QStringLiteral("- Task ") + taskLabel(row) + QStringLiteral(" ended with exit code ") +
                    QString::number(code) + QStringLiteral(" on ") + run->machine + QLatin1Char('.'));
    if (!retryFollows(row)) // of a series of retries only the last attempt sends its e-mail
        sendTaskEmails(t.rows[static_cast<size_t>(row)], EmailOccasion::RemoteCompletion);
    refreshTaskList();
}

} // namespace

SshTimings& sshTimings()
{
    static SshTimings timings;
    return timings;
}

void runTaskOverSsh(int row, const QString& machine, const QString& commandLine)
{
    auto run = std::make_shared<SshRun>();
    run->row = row;
    run->machine = machine;
    run->reply = QStringLiteral("ssh%1").arg(++runSerial());
    const std::optional<SshMachine> entry = sshMachine(machine);
    const QStringList argv = QProcess::splitCommand(commandLine);
    if (!entry || argv.isEmpty()) {
        reportNotRun(run, QStringLiteral("nothing to run"));
        return;
    }
    // A run of this row still connecting was stopped while "Starting": it must not take this run's place.
    for (const std::shared_ptr<SshRun>& earlier : runs()) {
        if (earlier->row == row && !earlier->started && !earlier->finished) {
            earlier->stopRequested = true;
            signalClient(earlier->process, SIGTERM);
        }
    }
    // The program's output goes through the output keeper, as a local run's does: however fast it
    // comes, the file holds little more than its last part. Without the keeper the client appends
    // to the file itself, and the monitor's passes bound it.
    RunOutputFile output = recordRemoteOutput(row);
    run->outputPath = output.path;
    const bool kept = output.keeper > 0;
    QProcess* process =
        startClient(*entry, remoteRunCommand(argv), sshTimings().connectTimeoutSeconds, kept ? output.fd : -1);
    run->process = process;
    runs().push_back(run);
    if (output.path.isEmpty())
        process->setStandardOutputFile(QProcess::nullDevice());
    else if (!kept)
        process->setStandardOutputFile(output.path, QIODevice::Append);
    QObject::connect(process, &QProcess::readyReadStandardError, process, [run] {
        append(run->err, run->process->readAllStandardError());
        if (!run->started)
            if (const std::optional<qint64> group = takeStartLine(run->err))
                onStarted(run, *group);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [run](int code, QProcess::ExitStatus status) { onFinished(run, code, status); });
    QObject::connect(process, &QProcess::errorOccurred, process, [run](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || run->finished)
            return;
        run->finished = true;
        const QString reason = run->process ? run->process->errorString() : QString();
        forget(run);
        reportNotRun(run, reason);
    });
    qCDebug(lcSsh) << "run" << row << "on" << machine << process->arguments();
    process->start();
    // The client holds its end of the pipe now (or failed to start, and the keeper closes the file).
    recordRemoteOutputStart(output);
}

void stopTaskOverSsh(int row, const QString& machine)
{
    const std::shared_ptr<SshRun> run = runOf(row);
    if (!run || run->machine != machine) {
        qCDebug(lcSsh) << "task" << row << "has no SSH run on" << machine;
        return;
    }
    run->stopRequested = true;
    if (run->started)
        stopRemoteGroup(run);
    else
        signalClient(run->process, SIGTERM); // nothing runs there yet; a late start is stopped there
}

void startSshCheck(const QString& machine, const QString& program)
{
    CheckState& c = check();
    signalClient(c.process, SIGKILL);
    const int generation = ++c.generation;
    const std::optional<SshMachine> entry = sshMachine(machine);
    if (!entry)
        return;
    QProcess* process = startClient(*entry, remoteCheckCommand(program), sshTimings().checkConnectTimeoutSeconds);
    c.process = process;
    trackHelper(process);
    // The answer of a check that was abandoned or replaced is dropped, as a late datagram is.
    auto current = [generation, machine] {
        return check().generation == generation && remoteState().validatingRemote && remoteState().checkHost == machine;
    };
    QObject::connect(
        process, &QProcess::finished, process, [process, current, machine](int code, QProcess::ExitStatus status) {
            const QByteArray err = process->readAllStandardError();
            if (!current())
                return;
            if (status == QProcess::NormalExit && code == 0) {
                emit hooks().remoteCheckAnswer(QStringLiteral("-p"));
            } else if (status == QProcess::NormalExit && code == 1) {
                emit hooks().remoteCheckAnswer(QStringLiteral("-f"));
            } else {
                failures().insert(machine.toLower(), failureReason(err, QStringLiteral("ssh ended with %1").arg(code)));
                emit hooks().remoteCheckUnreachable(kUnreachableOnReceive);
            }
        });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, current, machine](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart || !current())
                             return;
                         failures().insert(machine.toLower(), process->errorString());
                         emit hooks().remoteCheckUnreachable(kUnreachableOnSend);
                     });
    process->start();
}

QString lastSshFailure(const QString& machine)
{
    return failures().value(machine.toLower());
}

QString sshUnreachableText(const QString& machine)
{
    const QString reason = lastSshFailure(machine);
    const QString text =
        reason.isEmpty()
            ? QCoreApplication::translate("SshTransport", "Unable to connect to %1 with ssh.").arg(machine)
            : QCoreApplication::translate("SshTransport", "Unable to connect to %1 with ssh: %2.").arg(machine, reason);
    return text + QStringLiteral("\r\n\r\n") +
           QCoreApplication::translate("SshTransport",
                                       "Skedo never asks for a password: the machine must accept your SSH key "
                                       "(ssh-copy-id), and its host key must be known here (connect to it once with "
                                       "ssh in a terminal).");
}

int openSshProcesses()
{
    int n = 0;
    for (const std::shared_ptr<SshRun>& run : runs())
        if (run->process && run->process->state() != QProcess::NotRunning)
            ++n;
    for (const QPointer<QProcess>& p : helpers())
        if (p && p->state() != QProcess::NotRunning)
            ++n;
    return n;
}

void resetSshTransport()
{
    for (const std::shared_ptr<SshRun>& run : runs()) {
        run->finished = true;
        if (run->process) {
            run->process->disconnect();
            signalClient(run->process, SIGKILL);
            run->process->waitForFinished(2000);
            delete run->process;
        }
    }
    runs().clear();
    for (const QPointer<QProcess>& p : helpers()) {
        if (!p)
            continue;
        p->disconnect();
        signalClient(p, SIGKILL);
        p->waitForFinished(2000);
        delete p;
    }
    helpers().clear();
    failures().clear();
    check() = CheckState{};
}

bool SshTransport::handles(const QString& machine) const
{
    return isSshMachine(machine);
}

void SshTransport::run(int row, const QString& machine, const QString& commandLine)
{
    runTaskOverSsh(row, machine, commandLine);
}

void SshTransport::stop(int row, const QString& machine)
{
    stopTaskOverSsh(row, machine);
}

void SshTransport::check(int, const QString& machine, const QString& program)
{
    startSshCheck(machine, program);
}

void SshTransport::askWhetherAlive(int, const QString&)
{
    // The local ssh client's end is the run's end, and the client is watched here: nothing is lost.
}

QString SshTransport::unreachableText(const QString& machine) const
{
    return sshUnreachableText(machine);
}

QString SshTransport::failureAdvice(const QString& machine) const
{
    // No agent needs to run there: ssh's own reason is the log's next line.
    return machine + QStringLiteral(" accepts your ssh login and lets your account run the program there (ssh's "
                                    "reason is on the next line of the log).");
}

bool SshTransport::outputComesBack() const
{
    return true;
}

void SshTransport::reset()
{
    resetSshTransport();
}

} // namespace skedo
