// The policies of a task row (missed start, retry, overlap, waits, random delay): read and written.
#pragma once

#include "store/TaskTable.h"

#include <QString>
#include <optional>

namespace skedo {

// What a start does when it comes while the task's last run still goes on.
enum class OverlapPolicy { Skip, QueueOne, StopAndRestart };

// Limits of the numbers a policy text may hold; a number outside them makes the text unreadable.
inline constexpr int kMaxRetryCount = 10;
inline constexpr int kMaxRetryDelayMinutes = 1440;
inline constexpr int kMaxWaitDeadlineMinutes = 10080;
inline constexpr int kMaxRandomDelayMinutes = 1440;

// The field of a row that holds its policy text; the other reserved fields (15 to 18) stay as read.
inline constexpr int kPolicyField = Field::reserved14;

struct TaskPolicies {
    bool runMissedOnce = false;
    int retryCount = 0;        // 0: no retry; 1 to 10
    int retryDelayMinutes = 1; // first delay
    bool retryDoubling = false;
    OverlapPolicy overlap = OverlapPolicy::Skip;
    bool waitForAcPower = false;
    bool waitForNetwork = false;
    int waitDeadlineMinutes = 0; // 0: wait without a deadline
    int randomDelayMinutes = 0;  // 0: none
    bool isDefault() const;
    // Whether a launch waits for a condition besides its files.
    bool waitsForCondition() const { return waitForAcPower || waitForNetwork; }
    // The delay before retry number `attempt` (1 for the first retry), in minutes.
    int retryDelayBefore(int attempt) const;
    bool operator==(const TaskPolicies&) const = default;
};

// The policy text of a row (its field 14): nullopt when the text does not read (the row keeps the
// text as it is; windows show it as unreadable).
std::optional<TaskPolicies> readPolicies(const TaskRow& row);
// The policies the engine applies to a row: those it reads, none for an unreadable text.
TaskPolicies effectivePolicies(const TaskRow& row);
// Writes the policy field; a default value writes it empty, so files without policies stay byte
// for byte the same. Fields 15 to 18 are not touched.
void writePolicies(TaskRow& row, const TaskPolicies& policies);
// The key=value text (docs/task-policies.md), "" for default.
QString policyText(const TaskPolicies& policies);
// Reads a policy text: blank-separated key=value pairs in any order, each key once, every number
// within its limit. nullopt for anything else (an unknown key included: a later version's text is
// kept rather than half read).
std::optional<TaskPolicies> parsePolicyText(const QString& text);

} // namespace skedo
