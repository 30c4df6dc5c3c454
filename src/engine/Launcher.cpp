// launchTask and the local start of a program.
#include "engine/Launcher.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/HeldMoment.h"
#include "core/WindowHooks.h"
#include "engine/ChildProcesses.h"
#include "engine/NextRun.h"
#include "engine/PolicyHooks.h"
#include "engine/RemoteSeam.h"
#include "engine/RunHistory.h"
#include "notify/ActivityLog.h"
#include "notify/EmailComposition.h"
#include "store/TaskFile.h"
#include "store/TaskLabels.h"
#include "store/TaskPriority.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <array>
#include <memory>
#include <optional>

namespace skedo {
namespace {

int retryWaitMs = 2000;
constexpr int kRetries = 4;

// A local start between its attempts: what the next attempt needs. It lives on the row from the
// first failed attempt until a start succeeds or the last retry has failed; its timer is the wait
// before the next attempt, so that the event loop, the other ticks and the user's commands run on
// meanwhile instead of inside the launch.
struct PendingStart {
    QString task; // the row's task text at the first attempt: the row must still hold that task
    QString commandLine;
    QString workingFolder;
    int code = 2;
    bool manual = false;
    int retriesDone = 0;
    LocalLaunch recorded;
    std::unique_ptr<QTimer> wait;
};

std::array<std::optional<PendingStart>, kMaxTasks + 1>& pendingStarts()
{
    static std::array<std::optional<PendingStart>, kMaxTasks + 1> rows;
    return rows;
}

// A text as one word of a command line: in double quotes, each quote inside written as three, which
// the command splitter reads back as the text unchanged.
QString quotedWord(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A program path as one word of a command line, quoted when it holds blanks or quotes.
QString commandWord(const QString& path)
{
    if (!path.contains(QLatin1Char(' ')) && !path.contains(QLatin1Char('"')) && !path.contains(QLatin1Char('\t')))
        return path;
    return quotedWord(path);
}

bool isCompanionPresent(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

void replaceReminderCommand(int row, QString& commandLine)
{
    TaskTable& t = taskTable();
    const QString& description = t.at(row, Field::description);
    if (t.at(row, Field::emailOnComplete) == QLatin1String("1")) {
        const QString nullProgram = companionProgramPath(QStringLiteral("null"));
        if (isCompanionPresent(nullProgram))
            commandLine = commandWord(nullProgram) + QLatin1Char(' ') + quotedWord(description);
        else
            writeLog(QStringLiteral("- Unable to locate ") + nullProgram + QStringLiteral(". This ") +
                     QStringLiteral("program is required in order to send automated email reminder messages. ") +
                     QStringLiteral("To correct this problem, you will need to re-install Skedo."));
        return;
    }
    const QString remind = companionProgramPath(QStringLiteral("skremind"));
    if (isCompanionPresent(remind))
        commandLine = commandWord(remind) + QLatin1Char(' ') + quotedWord(description);
    else
        writeLog(QStringLiteral("- Error. Unable to locate ") + remind + QStringLiteral(". ") +
                 QStringLiteral("This program is required to send automated email reminders. To correct this ") +
                 QStringLiteral("problem, you will need to re-install Skedo."));
}

// The folder of the program: the command's first word up to and including its last "/" (empty
// without one). Only the program counts: an argument holding "/" must not name the folder.
QString programFolderOf(const QString& commandLine)
{
    const QString program = QProcess::splitCommand(commandLine).value(0);
    if (program.endsWith(QLatin1Char('/')))
        return {};
    const qsizetype slash = program.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : program.left(slash + 1);
}

// Whether the row's own start has come, as the tick tests it: a launch that only a Run Task
// request made due is outside the schedule.
bool dueBySchedule(int row)
{
    const TaskTable& t = taskTable();
    const std::optional<QDate> date = datetext::parseDate(t.at(row, Field::startDate));
    if (!date)
        return false;
    const QDateTime moment = now();
    if (moment.date() != *date)
        return moment.date() > *date;
    // On the time line, as the tick tests it: in an hour the clock repeats, the time of day alone
    // would call a start due an hour early or not yet due an hour late.
    const std::optional<qint64> start = startInstantOf(row);
    return start && nowMsecs() >= *start;
}

// A run asked for outside the schedule leaves the next start as it was, and so does a task that
// waited for its files: its wait moved it. So does a start that a tick already moved while the
// launch waited between its attempts (it met the row "Starting"): the occurrence is spent once.
bool movesNextStart(int row, bool manual)
{
    return !manual && taskTable().at(row, Field::status) != statustext::waiting && dueBySchedule(row);
}

void reportStarted(int row, PendingStart& p, pid_t pid, bool nicenessRefused)
{
    TaskTable& t = taskTable();
    TaskRuntime& rt = t.state(row);
    rt.processId = pid;
    recordLocalStart(p.recorded, pid, now());
    reportEvent(QStringLiteral("- Began task ") + taskLabel(row) + QLatin1Char('.'));
    if (nicenessRefused)
        writeLog(QStringLiteral("- Task ") + taskLabel(row) +
                 QStringLiteral(" runs at normal priority: the system refused its priority."));
    rt.startedAt = datetext::stampText(now());
    if (movesNextStart(row, p.manual))
        advanceTask(row);
    // "Running" only while the process is there to watch: should its end already have been
    // reported, the row stays as the monitor left it.
    if (rt.processId == pid)
        t.at(row, Field::status) = statustext::running;
    refreshTaskList();
    sendTaskEmails(t.rows[static_cast<size_t>(row)], EmailOccasion::Launch);
    emit hooks().setBusyCursor(false);
}

void reportGivenUp(int row, PendingStart& p)
{
    TaskTable& t = taskTable();
    recordFailedStart(p.recorded);
    if (isReminder(t.rows[static_cast<size_t>(row)]))
        showMessage(QStringLiteral("- Unable to locate ") + companionProgramPath(QStringLiteral("skremind")) +
                    QStringLiteral(". This program is required for the automated reminder message."));
    else
        reportEvent(QStringLiteral("- Task ") + taskLabel(row) +
                    QStringLiteral(" did not execute. Please verify that ") +
                    QStringLiteral("the task is a valid executable (e.g. a program or a shell script) and that you "
                                   "have the appropriate system rights to run the program."));
    // The occurrence is spent, as when a tick meets the row "Starting": left due, the next tick
    // would start the failing program again at once, each time holding up every other task
    // through the retries. A task that waited for files was moved on when its wait began.
    if (movesNextStart(row, p.manual))
        advanceTask(row);
    t.at(row, Field::status) = statustext::active;
    t.state(row).manualRun = false;
    // The grid would go on showing "Starting" until something else redrew it.
    refreshTaskList();
    emit hooks().setBusyCursor(false);
}

void attemptStart(int row, PendingStart p);

// The wait before a retry is over. The row may have moved on meanwhile: the user stopped or
// deleted the task, or a sort put another task in its place; that start is then dropped.
void retryStart(int row)
{
    std::optional<PendingStart>& slot = pendingStarts()[static_cast<size_t>(row)];
    if (!slot)
        return;
    const HeldMoment moment; // one reading of the clock for the whole attempt
    PendingStart p = std::move(*slot);
    slot.reset();
    p.wait.release()->deleteLater(); // its own timeout is what runs here
    const TaskTable& t = taskTable();
    const QString& status = t.at(row, Field::status);
    if (row > t.taskCount || t.at(row, Field::task) != p.task ||
        (status != statustext::starting && status != statustext::waiting)) {
        recordFailedStart(p.recorded);
        emit hooks().setBusyCursor(false);
        return;
    }
    attemptStart(row, std::move(p));
}

// One attempt of the start; a failed one waits on the row for its retry, up to four retries. The
// wait is a timer of the row's own: the attempt returns to the event loop at once, so that the
// tick, the monitor and the user's commands run on meanwhile and no handler runs inside another.
void attemptStart(int row, PendingStart p)
{
    bool nicenessRefused = false;
    const pid_t pid = startWithPriority(p.commandLine, p.workingFolder, p.code, &nicenessRefused, p.recorded.output.fd);
    if (pid > 0) {
        reportStarted(row, p, pid, nicenessRefused);
        return;
    }
    // Without an event loop no timer could bring a retry: the start is given up at once rather
    // than left "Starting" for good.
    if (p.retriesDone == kRetries || !QCoreApplication::instance()) {
        reportGivenUp(row, p);
        return;
    }
    ++p.retriesDone;
    p.wait = std::make_unique<QTimer>();
    p.wait->setSingleShot(true);
    p.wait->setTimerType(Qt::PreciseTimer);
    QObject::connect(p.wait.get(), &QTimer::timeout, [row] { retryStart(row); });
    p.wait->start(retryWaitMs);
    pendingStarts()[static_cast<size_t>(row)] = std::move(p);
}

} // namespace

bool isLaunching(int row)
{
    return row >= 1 && row <= kMaxTasks && pendingStarts()[static_cast<size_t>(row)].has_value();
}

void abandonPendingStarts()
{
    for (std::optional<PendingStart>& slot : pendingStarts()) {
        if (!slot)
            continue;
        PendingStart p = std::move(*slot);
        slot.reset();
        p.wait->stop();
        // The row keeps its next start: the occurrence never ran, so the next copy of the program
        // finds it due. The record says the start did not come about.
        recordFailedStart(p.recorded);
        emit hooks().setBusyCursor(false);
    }
}

void setLaunchRetryWaitMs(int ms)
{
    retryWaitMs = ms;
}

int launchRetryWaitMs()
{
    return retryWaitMs;
}

int priorityCode(const QString& priorityField)
{
    return TaskPriority::parse(priorityField).code();
}

int nicenessOf(int code)
{
    return code == 4 ? -10 : code == 1 ? 10 : 0;
}

pid_t startWithPriority(const QString& commandLine, const QString& workingFolder, int code, bool* nicenessRefused,
                        int outputFd)
{
    const QStringList argv = QProcess::splitCommand(commandLine);
    const SpawnResult started = ChildProcesses::instance().spawn(argv, workingFolder, nicenessOf(code), outputFd);
    if (nicenessRefused)
        *nicenessRefused = started.nicenessRefused;
    return started.pid > 0 ? started.pid : 0;
}

void launchTask(const QString& numberText, QString& commandLine)
{
    const int row = leadingInteger(numberText);
    // A row between the attempts of its start is still being launched (one that waited for its
    // files keeps "Waiting" through them, so its status alone does not tell).
    if (row < 1 || row > kMaxTasks || isLaunching(row))
        return;
    // Its due test, its record, its start line and its next start all read the clock here.
    const HeldMoment moment;
    TaskTable& t = taskTable();

    // The program runs in its own folder; the scheduler's own folder is left alone, since a
    // change there would move every relative path of the running scheduler. A reminder's folder
    // stays as it was: its task text names no program.
    const QString workingFolder = programFolderOf(commandLine);
    if (isReminder(t.rows[static_cast<size_t>(row)]))
        replaceReminderCommand(row, commandLine);
    commandLine = commandLine.trimmed();

    QString& status = t.at(row, Field::status);
    if (status == statustext::running || status == statustext::starting)
        return;
    QDateTime due = dueInstantOf(row, now());                       // before the next start moves
    if (const std::optional<qint64> policyDue = takePolicyDue(row)) // a missed start, a retry, a queued start
        due = QDateTime::fromMSecsSinceEpoch(*policyDue);
    if (status != statustext::waiting)
        status = statustext::starting;
    emit hooks().setBusyCursor(true);
    refreshTaskList();

    TaskRuntime& rt = t.state(row);
    const bool manual = rt.runNowRequested && !dueBySchedule(row);
    rt.runNowRequested = false;
    rt.waitLogged = false;
    rt.manualRun = manual;

    if (!t.at(row, Field::runTaskOn).isEmpty()) {
        if (movesNextStart(row, manual))
            advanceTask(row);
        recordRemoteSent(row, due);
        emit remoteSeam().executeRemoteTask(row, t.at(row, Field::runTaskOn), commandLine);
        refreshTaskList();
        emit hooks().setBusyCursor(false);
        return;
    }

    PendingStart p;
    p.task = t.at(row, Field::task);
    p.commandLine = commandLine;
    p.workingFolder = workingFolder;
    p.code = priorityCode(t.at(row, Field::priority));
    p.manual = manual;
    p.recorded = beginLocalLaunch(row, due, now());
    attemptStart(row, std::move(p));
}

} // namespace skedo
