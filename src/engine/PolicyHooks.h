// The task policies in the engine: the points at which the tick, the launcher, the monitor, the
// run history and start-up ask a row's policies (store/TaskPolicies.h) what to do. A row without
// policies gets the answer that leaves everything as it was.
#pragma once

#include "engine/RunRecord.h"

#include <optional>

namespace skedo {

// --- The tick -------------------------------------------------------------------------------
// Whether a start that has come is due yet: its random delay, chosen once per occurrence, has
// passed too.
bool policyStartReached(int row, qint64 startMs, qint64 nowMs);
// The instant a start at startMs is due, its random delay included.
qint64 policyDueOf(int row, qint64 startMs);
// The earliest instant a policy of the row wants the tick (a retry, a wait's deadline), if any.
std::optional<qint64> policyWakeInstant(int row);
// Whether the row is due by a policy alone: a missed start to run once, a retry whose time has
// come, a queued start whose wait has ended.
bool policyRequested(int row, qint64 nowMs);
// Whether the row waits for a policy (a retry's time, AC power, the network) and is to be left
// as it is in this tick; such a wait is "Waiting" and may end in a skip.
bool holdForPolicy(int row, bool dueByStart);
// Right before the tick hands a row to the launcher: the due instant and the attempt of the launch.
void beforePolicyLaunch(int row, bool dueByStart);
// After the tick has handled a launched row: a start missed in a sleep moves past now, so it runs once.
void afterPolicyLaunch(int row);
// A start came while the row's last run goes on (after it was moved on): queue it or stop the run.
void overlapWhileRunning(int row, qint64 startMs);
// Whether a "Waiting" row waits for a policy only (no file to look for on the tick's interval).
bool isPolicyWait(int row);
// The row was stopped or made inactive: no retry, missed start or queued start is left to run.
void dropPolicyRequests(int row);

// --- The launcher and the run history -----------------------------------------------------------
// The due instant the policies set for the launch in progress, taken once.
std::optional<qint64> takePolicyDue(int row);
// The attempt number for the record of the row's launch (0: the task has no retry).
int policyAttempt(int row);
// A recorded run has ended; true when another attempt follows (the last attempt alone is told
// about: no failure notice and no completion e-mail for this one).
bool policyRunEnded(const RunRecord& record);
// Whether the row waits for another attempt of its failed run.
bool retryFollows(int row);
// The attempt a row's grid status names and the attempts of its series: while a retry waits or
// runs; nullopt otherwise (a first run, a task without retries).
struct ShownAttempt {
    int attempt = 0;
    int of = 0;
};
std::optional<ShownAttempt> shownAttempt(int row);

// --- Start-up's catch-up --------------------------------------------------------------------------
// Before the catch-up moves a row: its start, when it passed and the row asks to run it once.
std::optional<qint64> missedStartOf(int row);
// After it: the row runs once for the start when the catch-up moved it on.
void noteMissedStart(int row, qint64 startMs);

// The line "- Task N ran once for the start missed at <date time>." for a row and instant.
QString missedStartLine(int row, qint64 startMs);

} // namespace skedo
