// The windows' watch over a running remote check: its time limit, and what follows its end.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

// The longest a check waits for the agent's answers; then the machine counts as unreachable.
int& checkTimeLimitMs();

// Starts a check from a window (startRemoteCheck) under the time limit.
void startWindowCheck(int taskNumber, const QString& host);
// Puts a check that is already running (the editor's program check) under the time limit.
void watchRunningCheck();
// Ends a running check without a report: the window that waits for it was cancelled.
void abandonCheck();

// Fills the check hooks with the check's own handling, each followed by onCheckEnded once the check
// is over; removeCheckWatch puts the plain handling back.
void installCheckWatch(std::function<void()> onCheckEnded);
void removeCheckWatch();

} // namespace skedo
