// A QLockFile in the data folder: it is taken atomically, and a lock left by a copy that crashed
// is recognised by its dead process and taken over.
#include "lifecycle/SingleInstance.h"

#include "core/DataFolder.h"

#include <QFile>
#include <QLockFile>
#include <QThread>

#include <chrono>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace skedo {
namespace {

std::unique_ptr<QLockFile>& lock()
{
    static std::unique_ptr<QLockFile> held;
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

} // namespace

bool anotherCopyRunning()
{
    if (answer())
        return *answer();
    const QString path = dataFilePath(QStringLiteral("skedo.lock"));
    auto file = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale; a scheduler that has run for days still holds it.
    file->setStaleLockTime(0);
    bool taken = file->tryLock(0);
    if (!taken && file->error() == QLockFile::LockFailedError && unreadableAndDead(*file, path) &&
        file->removeStaleLockFile())
        taken = file->tryLock(0);
    // Only a lock that someone holds means another copy; a folder where no lock can be made
    // (read-only, full) cannot tell, and this copy goes on as the scheduler.
    const bool heldElsewhere = !taken && file->error() == QLockFile::LockFailedError;
    if (taken)
        lock() = std::move(file);
    answer() = heldElsewhere;
    return heldElsewhere;
}

bool startedBesideAnotherCopy()
{
    return answer().value_or(false);
}

void releaseInstanceLock()
{
    lock().reset();
}

void resetInstanceLock()
{
    lock().reset();
    answer().reset();
}

} // namespace skedo
