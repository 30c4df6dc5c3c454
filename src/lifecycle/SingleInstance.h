// The previous-instance test: one running scheduler per data folder, held as a lock file.
#pragma once

#include <chrono>

namespace skedo {

// Who asks for the data folder's lock.
enum class LockTaker {
    // A start that would become the scheduler. A lock that a terminal command holds for the moment
    // of its change is waited for (kCommandHoldWait at most); a lock a running copy holds answers
    // at once, as it always did.
    Scheduler,
    // A terminal command that changes the data folder's files. It marks its hold (skedo-command.lock,
    // flock'd for as long as it holds skedo.lock), so that a start can tell it from a running copy.
    Command,
};

// The longest a start waits for a terminal command to let go of the lock. A command holds it for
// the milliseconds of one read and save of the task file; a command still holding it after this
// long is treated as a running copy would be, so that no start hangs behind a stuck command.
inline constexpr std::chrono::seconds kCommandHoldWait{5};

// Takes the data folder's lock for the rest of the process, when no other copy holds it. True
// when another copy (the tray copy or the service, visible or hidden) already holds it, or, for a
// command, when another command holds it. The answer of the first call is kept: later calls return
// it without trying again. Asked before any event loop runs: a lock file nobody holds but whose
// holder cannot be read costs a 100 ms pause, and a start waits out a command's hold.
bool anotherCopyRunning(LockTaker taker = LockTaker::Scheduler);

// The answer of anotherCopyRunning once it was asked at start-up; false before.
bool startedBesideAnotherCopy();

// Gives the lock up early (a copy that only carried out a switch and ends); the answer stays.
void releaseInstanceLock();

// Gives the lock up and forgets the answer, so that the next call tries again (tests).
void resetInstanceLock();

} // namespace skedo
