// The time limit of a remote check started from a window.
#pragma once

namespace skedo {

struct CheckRequest;

// The longest a window's check waits for the machine's answers; then the machine counts as unreachable.
int& checkTimeLimitMs();

// Starts a check from a window under the time limit.
void startWindowCheck(const CheckRequest& request);
// Puts a check that is already running (the editor's program check) under the time limit.
void watchRunningCheck();
// Ends a running check without a report: the window that waits for it was cancelled.
void abandonCheck();

} // namespace skedo
