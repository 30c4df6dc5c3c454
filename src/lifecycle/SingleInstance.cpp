// A QLockFile in the data folder: it is taken atomically, and a lock left by a copy that crashed
// is recognised by its dead process and taken over.
#include "lifecycle/SingleInstance.h"

#include "core/DataFolder.h"

#include <QLockFile>

#include <memory>
#include <optional>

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

} // namespace

bool anotherCopyRunning()
{
    if (answer())
        return *answer();
    auto file = std::make_unique<QLockFile>(dataFilePath(QStringLiteral("skedo.lock")));
    // Only a dead holder makes the lock stale; a scheduler that has run for days still holds it.
    file->setStaleLockTime(0);
    const bool taken = file->tryLock(0);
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
