// A QLockFile in the data folder: it is taken atomically, and a lock left by a copy that crashed
// is recognised by its dead process and taken over. A terminal command's hold is told from a
// running copy's by a second file beside it, flock'd by the command for the whole of its hold.
#include "lifecycle/SingleInstance.h"

#include "core/DataFolder.h"

#include <QFile>
#include <QLockFile>
#include <QThread>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace skedo {
namespace {

// skedo.lock's own format stays as every copy wrote it, so that a copy already running still
// reads as one; the command's mark lives in a file of its own, which is never removed (removing a
// file others may be about to flock would let two holders each lock a different file).
constexpr QLatin1String kCommandMarkName("skedo-command.lock");

// How often a start looks whether a command has let go of its mark.
constexpr std::chrono::milliseconds kMarkLookEvery{10};

// An flock on the command mark file.
class CommandMark {
public:
    enum class Take { Taken, Busy, Failed };

    // Only a command makes the file, before it takes the lock; a start that finds none knows that
    // no command holds the lock, and leaves the folder as it was.
    enum class Open { MakingIt, IfThere };

    CommandMark(const QString& path, Open open)
        // O_NONBLOCK: a FIFO planted under the name cannot hold the open up; O_NOFOLLOW: nor a link
        // lead the lock elsewhere. Either leaves no mark, and the lock is then judged as before.
        : fd_(::open(QFile::encodeName(path).constData(),
                     O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (open == Open::MakingIt ? O_CREAT : 0), 0600))
    {}
    ~CommandMark()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    CommandMark(const CommandMark&) = delete;
    CommandMark& operator=(const CommandMark&) = delete;

    bool usable() const { return fd_ >= 0; }
    Take tryTake() const
    {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return Take::Taken;
        return errno == EWOULDBLOCK ? Take::Busy : Take::Failed;
    }

private:
    int fd_;
};

// What this process holds. The mark (a command's only) is declared first so that it goes after
// the lock: while a command's skedo.lock exists, its mark is held.
struct HeldLock {
    std::unique_ptr<CommandMark> mark;
    std::unique_ptr<QLockFile> file;

    void release()
    {
        file.reset();
        mark.reset();
    }
};

HeldLock& lock()
{
    static HeldLock held;
    return held;
}

std::optional<bool>& answer()
{
    static std::optional<bool> known;
    return known;
}

// A live holder keeps a lock on the file's descriptor from the moment it made the file; a file
// that nobody locks has no live holder.
bool lockedByLiveHolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

bool holderReadable(QLockFile& file)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return file.getLockInfo(&pid, &host, &application) && pid > 0;
}

// A lock whose holder cannot be read (empty after a power cut, or damaged) is stale once no live
// process holds it. A holder that has just made the file writes it at once, so the test is made
// twice, a moment apart, before the file is taken over. The test is made before any event loop
// runs: in start-up's command-line steps and in a terminal command, neither of which has anything
// else to run on its thread, so the moment is a plain, bounded sleep.
constexpr std::chrono::milliseconds kSecondLookAfter{100};

bool heldOrBeingWritten(QLockFile& file, const QString& path)
{
    return holderReadable(file) || lockedByLiveHolder(path);
}

bool unreadableAndDead(QLockFile& file, const QString& path)
{
    if (heldOrBeingWritten(file, path))
        return false;
    Q_ASSERT(QThread::currentThread()->loopLevel() == 0);
    std::this_thread::sleep_for(kSecondLookAfter);
    return !heldOrBeingWritten(file, path);
}

// The lock, or a stale one taken over.
bool take(QLockFile& file, const QString& path)
{
    if (file.tryLock(0))
        return true;
    return file.error() == QLockFile::LockFailedError && unreadableAndDead(file, path) && file.removeStaleLockFile() &&
           file.tryLock(0);
}

// A start that found the lock held takes the command mark, waiting while a command holds it. Once
// the start holds the mark no command holds skedo.lock, so whoever still holds it is a running
// copy. Null when the folder gives no mark, or when a command still holds it after
// kCommandHoldWait. The wait is made in start-up's command-line steps, before any event loop
// runs, with nothing else on the thread to hold up: a plain, bounded sleep, as before.
std::unique_ptr<CommandMark> waitForCommandsToLetGo()
{
    auto mark = std::make_unique<CommandMark>(dataFilePath(kCommandMarkName), CommandMark::Open::IfThere);
    if (!mark->usable())
        return nullptr;
    const auto giveUp = std::chrono::steady_clock::now() + kCommandHoldWait;
    for (;;) {
        switch (mark->tryTake()) {
        case CommandMark::Take::Taken:
            return mark;
        case CommandMark::Take::Failed:
            return nullptr;
        case CommandMark::Take::Busy:
            break;
        }
        if (std::chrono::steady_clock::now() >= giveUp)
            return nullptr;
        Q_ASSERT(QThread::currentThread()->loopLevel() == 0);
        std::this_thread::sleep_for(kMarkLookEvery);
    }
}

} // namespace

bool anotherCopyRunning(LockTaker taker)
{
    if (answer())
        return *answer();
    const QString path = dataFilePath(QStringLiteral("skedo.lock"));
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale; a scheduler that has run for days still holds it.
    file->setStaleLockTime(0);
    std::unique_ptr<CommandMark> mark;
    bool taken = false;
    if (taker == LockTaker::Command) {
        // The mark first, so that the lock is never held unmarked. Another command's mark means
        // it holds the lock or is about to: held elsewhere, to be asked again.
        mark = std::make_unique<CommandMark>(dataFilePath(kCommandMarkName), CommandMark::Open::MakingIt);
        if (mark->usable() && mark->tryTake() == CommandMark::Take::Busy) {
            answer() = true;
            return true;
        }
        taken = take(*file, path);
    } else {
        taken = take(*file, path);
        // A command's hold ends within moments; a copy's lasts. Only the start's own mark, given
        // up again at once, tells them apart; a command's lock given up meanwhile is then taken.
        if (!taken && file->error() == QLockFile::LockFailedError) {
            if (const std::unique_ptr<CommandMark> own = waitForCommandsToLetGo())
                taken = take(*file, path);
        }
    }
    // Only a lock that someone holds means another copy; a folder where no lock can be made
    // (read-only, full) cannot tell, and this copy goes on as the scheduler.
    const bool heldElsewhere = !taken && file->error() == QLockFile::LockFailedError;
    if (taken) {
        lock().mark = std::move(mark);
        lock().file = std::move(file);
    }
    answer() = heldElsewhere;
    return heldElsewhere;
}

bool startedBesideAnotherCopy()
{
    return answer().value_or(false);
}

void releaseInstanceLock()
{
    lock().release();
}

void resetInstanceLock()
{
    lock().release();
    answer().reset();
}

} // namespace skedo
