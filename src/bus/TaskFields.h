// A task's settings given by name (the terminal's options, a bus client's map), checked as the
// editor checks its entries and written into a row.
#pragma once

#include "store/TaskTable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace skedo {

// The names a map may hold, each with the value it takes:
//   program (s, a full path; a task), reminder (s, the message; a reminder), args (s, empty: none),
//   rule (s, see RuleText), start (s, "YYYY-MM-DD HH:MM"), stop-after (s, "2h", "30m" or "none"),
//   skip-holidays (b), wait-for (as, full paths; empty: none), priority (s, high, normal or low),
//   on (s, a machine; empty: this one), description (s), mail-on-launch and mail-on-complete (as,
//   addresses; empty: no e-mail), launch-message and complete-message (s); and the task's policies
//   under the policy text's own keys (s): missed, retry, retry-delay, retry-doubling, overlap,
//   wait-ac, wait-network, wait-deadline, random-delay (docs/task-policies.md).
QStringList taskFieldNames();
QStringList policyNames();

// A fresh task row numbered `number`: active, every flag "0", normal priority.
TaskRow newTaskRow(int number);

struct FieldsOutcome {
    std::optional<TaskRow> row; // the row with the fields applied; nothing when refused
    QString refusal;            // "<name>: <reason>" for the first field that fails
};

// Applies the fields to `base` (a new task's row when `newTask`: program or reminder, rule and
// start are then required). The checks are the editor's: a start in the past, a program that is
// not there, files without a full path, e-mail without a server or with a bad address, and
// "-!-" in any text, which the task file cannot hold. `mailServer` is the settings row's.
FieldsOutcome applyTaskFields(const TaskRow& base, const QVariantMap& fields, bool newTask, const QString& mailServer,
                              const QDateTime& now);

} // namespace skedo
