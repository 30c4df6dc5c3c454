// The previous-instance test: one running scheduler per data folder, held as a lock file.
#pragma once

namespace skedo {

// Takes the data folder's lock for the rest of the process, when no other copy holds it. True
// when another copy (the tray copy or the service, visible or hidden) already holds it. The
// answer of the first call is kept: later calls return it without trying again. Asked before any
// event loop runs: a lock file nobody holds but whose holder cannot be read costs a 100 ms pause.
bool anotherCopyRunning();

// The answer of anotherCopyRunning once it was asked at start-up; false before.
bool startedBesideAnotherCopy();

// Gives the lock up early (a copy that only carried out a switch and ends); the answer stays.
void releaseInstanceLock();

// Gives the lock up and forgets the answer, so that the next call tries again (tests).
void resetInstanceLock();

} // namespace skedo
