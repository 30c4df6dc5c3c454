// The texts of the task grid's cells, computed from a task row.
#pragma once

#include "store/TaskTable.h"

#include <QString>

namespace skedo::gridtext {

inline constexpr int kColumnCount = 8;

// "Number", "Task", "Start Date", "Start Time", "Run Task On", "Frequency", "Status", "Description".
QString columnTitle(int column);
// A stored status or frequency word ("Active", "Weekly ") as shown, in the user's language; the
// task file keeps the English word.
QString shownWord(const QString& stored);
// The design widths of the columns; the grid shares its width in these proportions.
int relativeWidth(int column);

// "Local Machine" for an empty machine name, else its first character followed by the rest in
// lower case ("SERVER" shows as "Server").
QString runTaskOnText(const QString& runTaskOn);
// The "Frequency" column: the frequency up to and including its first space, empty when it holds
// no space. A rule of the grid only; what the frequency means is FrequencyRule's.
QString frequencyColumnText(const QString& frequency);

// The cell text of column c for task row r.
QString cell(const TaskRow& row, int taskNumber, int column);

} // namespace skedo::gridtext
