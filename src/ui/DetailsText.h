// The details view's wording of a row: the frequency and stop sentences and the next starts.
#pragma once

#include <QString>
#include <QStringList>

namespace skedo {

// "Weekly - Every Wednesday", "Daily - Excluding Saturday and Sunday", "Monthly - Last Day of The
// Month", "Hourly - Every 6 Hours", ...; empty for a "Once" rule.
QString frequencySentence(const QString& frequency);
// "1 Hour", "45 Minutes", or "Don't Stop Task" without a limit.
QString stopSentence(const QString& stopAfter);

// The next starts of a task row as the scheduler will make them, at most count of them: the stored
// start when the scheduler would launch at it, then the starts its next-run step gives, with the
// occurrences the tick skips (weekdays the rule does not name, holidays the row skips) left out.
// A "Once" reminder has its one start. Each text is the weekday, the short date, " at " and the
// time in the row's clock form. Nothing is written.
QStringList nextStartTexts(int row, int count);

} // namespace skedo
