// Runs in progress, their records, the recent-runs cache and the failure notice.
#include "engine/RunHistory.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "engine/FileWorker.h"
#include "engine/NextRun.h"
#include "engine/OutputIndex.h"
#include "engine/PolicyHooks.h"
#include "store/DurableFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcRuns, "skedo.runs", QtWarningMsg)

namespace skedo {
namespace {

const QString kNoticeKey = QStringLiteral("Notifications/TaskFailed");
// Per task number: the details view shows ten; a few more cover runs of an earlier program that
// had the number.
constexpr size_t kRecentKept = 20;
constexpr qint64 kLoadedTail = 1024 * 1024; // of runs.log (and of runs-old.log) read at start

struct OpenRun {
    RunRecord record;
    QString outputPath;
    std::optional<RunOutcome> stop;
    bool began = false; // a remote run's "s" came
    QByteArray trailer; // what an SSH client said, added after the program's output
};

struct History {
    QHash<pid_t, OpenRun> local;
    QHash<quint64, OpenRun> remote;
    quint64 lastRunId = 0;
    std::optional<bool> notices;

    std::mutex recentMutex;                   // the background load fills recent too
    QHash<int, std::deque<RunRecord>> recent; // by task number, oldest first
    bool loadRequested = false;
    bool loaded = false;
    std::condition_variable loadedChanged;

    // Makes the output files of launches: a thread of its own, so that a launch's file is never
    // queued behind the waits of ended runs. The jobs of `worker` that touch a run's file wait
    // for it first; it goes after `worker`, whose jobs it serves.
    FileWorker outputSetUp;
    FileWorker worker; // last: it finishes its jobs before the rest goes
};

History& history()
{
    static History h;
    return h;
}

QString hostName()
{
    static const QString name = QSysInfo::machineHostName();
    return name;
}

// The notice's texts, found by lupdate under the "RunHistory" context.
struct RunHistoryText {
    Q_DECLARE_TR_FUNCTIONS(RunHistory)
};

QString signalName(int sig)
{
    if (const char* abbrev = ::sigabbrev_np(sig))
        return QStringLiteral("SIG") + QString::fromLatin1(abbrev);
    return QString::number(sig);
}

RunRecord recordOfRow(int row)
{
    const TaskTable& t = taskTable();
    RunRecord r;
    r.task = row;
    r.program = t.at(row, Field::task);
    r.description = t.at(row, Field::description);
    const QString& machine = t.at(row, Field::runTaskOn);
    r.remote = !machine.isEmpty();
    r.machine = r.remote ? machine : hostName();
    r.attempt = policyAttempt(row);
    return r;
}

void remember(const RunRecord& record)
{
    History& h = history();
    std::lock_guard lock(h.recentMutex);
    std::deque<RunRecord>& runs = h.recent[record.task];
    runs.push_back(record);
    while (runs.size() > kRecentKept)
        runs.pop_front();
}

// The sizes of a remembered run's output, known once the background thread has trimmed it.
void rememberOutputSize(const RunRecord& trimmed)
{
    History& h = history();
    std::lock_guard lock(h.recentMutex);
    std::deque<RunRecord>& runs = h.recent[trimmed.task];
    for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
        if (it->output == trimmed.output && it->start == trimmed.start) {
            it->outputBytes = trimmed.outputBytes;
            it->outputCut = trimmed.outputCut;
            return;
        }
    }
}

// Appends one line with one write; a log past its limit goes to runs-old.log first.
void appendRecordLine(const QString& path, const QString& oldPath, const QByteArray& line)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > kRunsLogArchiveLimit)
        ::rename(encoded.constData(), QFile::encodeName(oldPath).constData());
    // Never through a link, never waiting on a pipe someone put there; read too, for its last byte.
    const int fd = ::open(encoded.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0)
        return;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return;
    }
    QByteArray withBreak;
    withBreak.reserve(line.size() + 2);
    // A torn last line (a crash, a full disk) gets its end first, so this record stays a line of
    // its own instead of continuing the torn one.
    char last = '\n';
    if (info.st_size > 0 && ::pread(fd, &last, 1, info.st_size - 1) == 1 && last != '\n')
        withBreak += '\n';
    withBreak += line;
    withBreak += '\n';
    // One write, so that a line is never interleaved with another writer's and a crash leaves at
    // most a torn last line, which the reader skips.
    [[maybe_unused]] const ssize_t written = ::write(fd, withBreak.constData(), static_cast<size_t>(withBreak.size()));
    ::close(fd);
}

QList<RunRecord> readRecordsTail(const QString& path)
{
    QList<RunRecord> records;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return records;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return records;
    }
    const qint64 size = info.st_size;
    const bool partial = size > kLoadedTail;
    const qint64 from = partial ? size - kLoadedTail : 0;
    // At most the tail's size is read, whatever the file does meanwhile.
    QByteArray tail(static_cast<qsizetype>(qMin(size, kLoadedTail)), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, static_cast<size_t>(tail.size() - got), from + got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    tail.truncate(got);
    QList<QByteArray> lines = tail.split('\n');
    if (partial && !lines.isEmpty())
        lines.removeFirst(); // begins inside a line
    for (const QByteArray& line : lines)
        if (std::optional<RunRecord> record = decodeRunRecord(line))
            records.append(*record);
    return records;
}

void notifyFailure(const RunRecord& r)
{
    if (!r.failed() || !failureNoticesEnabled())
        return;
    const QString title = RunHistoryText::tr("Skedo - Task %1 failed").arg(r.task);
    QString text;
    switch (r.outcome) {
    case RunOutcome::Exited:
        text = RunHistoryText::tr("%1 ended with exit code %2.").arg(r.program).arg(r.exitCode);
        break;
    case RunOutcome::Signalled:
        text = RunHistoryText::tr("%1 ended by signal %2.").arg(r.program, signalName(r.signal));
        break;
    case RunOutcome::FailedToStart:
        text = RunHistoryText::tr("%1 did not start.").arg(r.program);
        break;
    default:
        text = RunHistoryText::tr("%1 did not execute on %2.").arg(r.program, r.machine);
        break;
    }
    qCInfo(lcRuns).noquote() << "failure notice:" << title << "|" << text;
    emit hooks().notifyTaskFailed(title, text, r.task, r.program);
}

// Adds text at the end of a run's output file, never through a link.
void appendToOutput(const QString& path, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    writeAll(fd, text.constData(), text.size());
    ::close(fd);
}

// Ends a run: the recent list and the notice at once, the trimming, pruning and the line later.
void finish(OpenRun run)
{
    RunRecord record = run.record;
    remember(record);
    // Of a series of retries only the last attempt is told about.
    if (!policyRunEnded(record))
        notifyFailure(record);
    const QString logPath = runsLogPath();
    const QString oldPath = oldRunsLogPath();
    history().worker.post([record, outputPath = run.outputPath, trailer = run.trailer, logPath, oldPath]() mutable {
        if (!outputPath.isEmpty()) {
            history().outputSetUp.flush(); // the file exists and its keeper has it
            // The keeper drains what the run left in its pipe first; one that still writes (a child
            // of the run holds the pipe) keeps the file bounded itself, and it is not replaced.
            const bool settled = waitForOutputKeeper(outputPath, 2000);
            appendToOutput(outputPath, trailer);
            const TrimmedSize size =
                settled ? trimEndedOutput(outputPath, kRunOutputLimit) : TrimmedSize{kRunOutputLimit, 0};
            record.outputBytes = size.kept;
            record.outputCut = size.cut;
            pruneIndexedOutputs(QFileInfo(outputPath).absolutePath(), record.task, kRunOutputsPerTask);
            rememberOutputSize(record);
        }
        appendRecordLine(logPath, oldPath, encodeRunRecord(record));
    });
}

OpenRun* remoteRunOf(int row)
{
    const quint64 id = taskTable().state(row).runId;
    if (id == 0)
        return nullptr;
    auto it = history().remote.find(id);
    return it == history().remote.end() ? nullptr : &it.value();
}

void finishRemote(int row, RunOutcome outcome)
{
    OpenRun* run = remoteRunOf(row);
    if (!run)
        return;
    OpenRun ended = std::move(*run);
    history().remote.remove(taskTable().state(row).runId);
    taskTable().state(row).runId = 0;
    ended.record.end = now();
    ended.record.outcome = outcome;
    finish(std::move(ended));
}

} // namespace

QString runsLogPath()
{
    return dataFilePath(QStringLiteral("runs.log"));
}

QString oldRunsLogPath()
{
    return dataFilePath(QStringLiteral("runs-old.log"));
}

void startRunHistory()
{
    History& h = history();
    h.notices = settings::value(kNoticeKey, true).toBool();
    const QString current = runsLogPath();
    const QString old = oldRunsLogPath();
    const QString outputs = runOutputFolder();
    {
        std::lock_guard lock(h.recentMutex);
        h.loadRequested = true;
    }
    h.worker.post([current, old, outputs] {
        if (const int made = openOutputFolder(outputs); made >= 0)
            ::close(made);
        indexOutputFolder(outputs);
        QList<RunRecord> loaded = readRecordsTail(old);
        loaded.append(readRecordsTail(current));
        History& hh = history();
        {
            std::lock_guard lock(hh.recentMutex);
            // Runs that ended meanwhile are newer than anything in the files.
            for (auto it = loaded.crbegin(); it != loaded.crend(); ++it) {
                std::deque<RunRecord>& runs = hh.recent[it->task];
                if (runs.size() < kRecentKept)
                    runs.push_front(*it);
            }
            hh.loaded = true;
        }
        hh.loadedChanged.notify_all();
        // A run that outlived the last scheduler may still be writing: freed in place, never replaced.
        for (const QString& name : indexedOutputNames(outputs))
            boundGrowingOutput(outputs + QLatin1Char('/') + name, kRunOutputLimit);
    });
}

void flushRunHistory()
{
    history().outputSetUp.flush();
    history().worker.flush();
}

void resetRunHistory()
{
    History& h = history();
    h.outputSetUp.flush();
    h.worker.flush();
    h.local.clear();
    h.remote.clear();
    h.notices.reset();
    resetOutputIndex();
    std::lock_guard lock(h.recentMutex);
    h.recent.clear();
    h.loadRequested = false;
    h.loaded = false;
}

QDateTime dueInstantOf(int row, const QDateTime& launch)
{
    const TaskTable& t = taskTable();
    std::optional<qint64> due;
    if (t.at(row, Field::status) == statustext::waiting && !t.runtime[static_cast<size_t>(row)].startedAt.isEmpty()) {
        if (const std::optional<QDateTime> began =
                datetext::parseDateTime(t.runtime[static_cast<size_t>(row)].startedAt)) {
            // A stamp of the past: in an hour the clock repeated, its latest reading not after the launch.
            const WallReading reading = readWall({began->date(), began->time()}, WallClockZone::local());
            due = reading.secondMs <= launch.toMSecsSinceEpoch() ? reading.secondMs : reading.firstMs;
        }
    }
    if (!due)
        due = startInstantOf(row);
    if (!due || *due > launch.toMSecsSinceEpoch())
        return launch;
    return QDateTime::fromMSecsSinceEpoch(*due);
}

namespace {

// The launch bursts alive and the files they hold back (the scheduler's thread only). A held-back
// file is made when its burst ends, when the event loop next gets a pass (a modal box inside a
// tick runs one), or with the next few launches, whichever comes first.
int burstDepth = 0;
int heldBack = 0;
std::shared_ptr<const OpenOutputFolder> burstFolder; // opened by the burst's first launch
bool passWakeQueued = false;
constexpr int kHeldBackAtMost = 32; // the first launches of a long burst do not wait for its end

void wakeOutputSetUp()
{
    heldBack = 0;
    history().outputSetUp.wake();
}

void setUpLaunchOutput(std::function<void()> setUp)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (burstDepth == 0 || !app || QThread::currentThread() != app->thread()) {
        history().outputSetUp.post(std::move(setUp));
        return;
    }
    history().outputSetUp.postQuietly(std::move(setUp));
    if (++heldBack >= kHeldBackAtMost)
        wakeOutputSetUp();
    if (!passWakeQueued) {
        passWakeQueued = true;
        QTimer::singleShot(0, app, [] {
            passWakeQueued = false;
            if (heldBack > 0)
                wakeOutputSetUp();
        });
    }
}

} // namespace

LaunchBurst::LaunchBurst()
{
    ++burstDepth;
}

LaunchBurst::~LaunchBurst()
{
    if (--burstDepth > 0)
        return;
    burstFolder.reset();
    if (heldBack > 0)
        wakeOutputSetUp();
}

LocalLaunch beginLocalLaunch(int row, const QDateTime& due, const QDateTime& firstAttempt)
{
    LocalLaunch launch;
    launch.record = recordOfRow(row);
    launch.record.due = due;
    launch.record.start = firstAttempt;
    if (!isReminder(taskTable().rows[static_cast<size_t>(row)])) {
        StagedRunOutput staged = stageRunOutput(row, firstAttempt, burstFolder);
        if (burstDepth > 0)
            burstFolder = staged.folder;
        launch.output = staged.file;
        if (staged.setUp)
            setUpLaunchOutput(std::move(staged.setUp));
    }
    return launch;
}

void recordLocalStart(LocalLaunch& launch, pid_t pid, const QDateTime& start)
{
    closeRunOutputDescriptor(launch.output);
    OpenRun run;
    run.record = launch.record;
    run.record.start = start;
    run.record.output = launch.output.relativePath;
    run.outputPath = launch.output.path;
    history().local.insert(pid, std::move(run));
}

void recordFailedStart(LocalLaunch& launch)
{
    closeRunOutputDescriptor(launch.output);
    if (!launch.output.path.isEmpty()) {
        const QString empty = launch.output.path;
        history().worker.post([empty] {
            history().outputSetUp.flush();
            QFile::remove(empty);
        });
    }
    OpenRun run;
    run.record = launch.record;
    run.record.end = now();
    run.record.outcome = RunOutcome::FailedToStart;
    finish(std::move(run));
}

void recordStopRequest(int row, RunOutcome why)
{
    const TaskRuntime& rt = taskTable().state(row);
    if (!taskTable().at(row, Field::runTaskOn).isEmpty()) {
        finishRemote(row, why);
        return;
    }
    auto it = history().local.find(rt.processId);
    if (it != history().local.end() && !it->stop)
        it->stop = why;
}

void recordLocalEnd(pid_t pid, const ChildState& state)
{
    auto it = history().local.find(pid);
    if (it == history().local.end())
        return;
    OpenRun run = std::move(it.value());
    history().local.erase(it);
    run.record.end = now();
    if (state.kind == ChildState::NotOurs) {
        run.record.outcome = RunOutcome::Unknown;
    } else if (state.stoppedByUs) {
        run.record.outcome = run.stop.value_or(RunOutcome::StoppedByUser);
    } else if (state.signal != 0) {
        run.record.outcome = RunOutcome::Signalled;
        run.record.signal = state.signal;
    } else {
        run.record.outcome = RunOutcome::Exited;
        run.record.exitCode = state.exitCode;
    }
    finish(std::move(run));
}

void recordRemoteSent(int row, const QDateTime& due)
{
    // A run that never had its answer is over once the next one goes out.
    finishRemote(row, RunOutcome::Unknown);
    History& h = history();
    OpenRun run;
    run.record = recordOfRow(row);
    run.record.due = due;
    run.record.start = now(); // until the agent's "s" says when it began
    const quint64 id = ++h.lastRunId;
    h.remote.insert(id, std::move(run));
    taskTable().state(row).runId = id;
}

void recordRemoteStart(int row)
{
    if (OpenRun* run = remoteRunOf(row); run && !run->began) {
        run->record.start = now();
        run->began = true;
    }
}

void recordRemoteEnd(int row, RunOutcome outcome)
{
    finishRemote(row, outcome);
}

RunOutputFile recordRemoteOutput(int row)
{
    OpenRun* run = remoteRunOf(row);
    if (!run)
        return {};
    RunOutputFile file = openRunOutput(row, run->record.start);
    run->record.output = file.relativePath;
    run->outputPath = file.path;
    return file;
}

void recordRemoteOutputStart(RunOutputFile& file)
{
    closeRunOutputDescriptor(file);
}

void recordRemoteMessages(int row, const QString& outputPath, const QByteArray& messages)
{
    if (outputPath.isEmpty() || messages.isEmpty())
        return;
    if (OpenRun* run = remoteRunOf(row); run && run->outputPath == outputPath) {
        run->trailer += messages;
        return;
    }
    // The record closed already (a stop): the words still follow whatever the keeper drains.
    history().worker.post([outputPath, messages] {
        waitForOutputKeeper(outputPath, 2000);
        appendToOutput(outputPath, messages);
    });
}

void recordRemoteExit(int row, int exitCode)
{
    if (OpenRun* run = remoteRunOf(row)) {
        run->record.exitCode = exitCode;
        finishRemote(row, RunOutcome::Exited);
    }
}

std::optional<RunRecord> openRemoteRecord(int row)
{
    if (row < 1 || row > kMaxTasks)
        return std::nullopt;
    const OpenRun* run = remoteRunOf(row);
    return run ? std::optional<RunRecord>(run->record) : std::nullopt;
}

void recordEarlierRemoteRun(const RunRecord& record)
{
    OpenRun run;
    run.record = record;
    run.outputPath = outputPathOf(record);
    finish(std::move(run));
}

void boundRunningOutputs()
{
    QStringList paths;
    for (const OpenRun& run : std::as_const(history().local))
        if (!run.outputPath.isEmpty())
            paths.append(run.outputPath);
    for (const OpenRun& run : std::as_const(history().remote))
        if (!run.outputPath.isEmpty())
            paths.append(run.outputPath);
    if (paths.isEmpty())
        return;
    history().worker.post([paths] {
        for (const QString& path : paths)
            boundGrowingOutput(path, kRunOutputLimit);
    });
}

namespace {

// Start-up's load takes milliseconds; a window filled in them waits that long, never more.
std::unique_lock<std::mutex> loadedRecent()
{
    History& h = history();
    std::unique_lock lock(h.recentMutex);
    h.loadedChanged.wait_for(lock, std::chrono::seconds(1), [&h] { return h.loaded || !h.loadRequested; });
    return lock;
}

} // namespace

QList<RunRecord> recentRuns(int task, const QString& program, int count)
{
    const std::unique_lock lock = loadedRecent();
    QList<RunRecord> found;
    const auto runs = history().recent.constFind(task);
    if (runs == history().recent.cend())
        return found;
    for (auto it = runs->crbegin(); it != runs->crend() && found.size() < count; ++it)
        if (it->program == program)
            found.append(*it);
    return found;
}

std::vector<std::optional<RunRecord>> lastRuns(const std::vector<std::pair<int, QString>>& tasks)
{
    const std::unique_lock lock = loadedRecent();
    const QHash<int, std::deque<RunRecord>>& recent = history().recent;
    std::vector<std::optional<RunRecord>> found(tasks.size());
    for (size_t i = 0; i < tasks.size(); ++i) {
        const auto runs = recent.constFind(tasks[i].first);
        if (runs == recent.cend())
            continue;
        const auto last = std::find_if(runs->crbegin(), runs->crend(),
                                       [&](const RunRecord& run) { return run.program == tasks[i].second; });
        if (last != runs->crend())
            found[i] = *last;
    }
    return found;
}

QString outputPathOf(const RunRecord& record)
{
    return record.output.isEmpty() ? QString() : dataFilePath(record.output);
}

bool failureNoticesEnabled()
{
    History& h = history();
    if (!h.notices)
        h.notices = settings::value(kNoticeKey, true).toBool();
    return *h.notices;
}

void setFailureNoticesEnabled(bool enabled)
{
    history().notices = enabled;
    settings::setValue(kNoticeKey, enabled);
}

} // namespace skedo
