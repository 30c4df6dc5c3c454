// The details view's wording of a row: the frequency, stop and policy sentences and the next starts.
#pragma once

#include "store/TaskPolicies.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace skedo {

// "Weekly - Every Wednesday", "Daily - Excluding Saturday and Sunday", "Monthly - Last Day of The
// Month", "Hourly - Every 6 Hours", ...; empty for a "Once" rule.
QString frequencySentence(const QString& frequency);
// "1 Hour", "45 Minutes", or "Don't Stop Task" without a limit.
QString stopSentence(const QString& stopAfter);
// One sentence for each policy a task has, in the order of the editor's controls; none for a task
// without policies. Without a value (a stored text that does not read) the one sentence says so.
QStringList policySentences(const std::optional<TaskPolicies>& policies);

// The next starts of a task row as the scheduler will make them, at most count of them: the stored
// start when the scheduler would launch at it, then the starts its next-run step gives, with the
// occurrences the tick skips (weekdays the rule does not name, holidays the row skips) left out.
// A "Once" reminder has its one start. Each text is the weekday, the short date, " at " and the
// time in the row's clock form; with a random delay the time is the window the start falls in,
// "10:00–10:15". Nothing is written.
QStringList nextStartTexts(int row, int count);

} // namespace skedo
