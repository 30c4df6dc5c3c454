// The line format of sktab.dat and sktab.bak: parsing bytes into rows and composing rows into bytes.
#pragma once

#include "store/TaskTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace skedo {

inline const QString kTaskFileHeader =
    QStringLiteral("Number-!-Task-!-Start Date-!-Start Time-!-Run Task On-!-Status-!-Frequency");

// The longest field a task file may hold. The editor's one-line boxes stop at this length; a longer
// field read from a file means the file is damaged, and a longer field is cut at a save.
inline constexpr qsizetype kMaxFieldLength = 32767;
// A task file larger than this cannot be one the program wrote: 501 rows of fields that long.
inline constexpr qsizetype kMaxTaskFileBytes = 64 * 1024 * 1024;

// The rows a task file holds: element 0 is the settings row, then the task rows in file order.
using TaskFileRows = std::vector<TaskRow>;

// Reads the bytes of a task file (UTF-8, or Windows-1252 when they are not valid UTF-8, which
// readAsWindows1252 then tells; lines ended by CR LF, LF or a lone CR) by the task-file
// rules: the 74-character header, blank lines and lines with an empty task field skipped, 26 trimmed
// fields per line (the 26th takes the rest of the line), each task row numbered by its position, a
// kept "Waiting", "Starting" or "Running" read as "Active", at most 500 task lines, no field longer
// than kMaxFieldLength. std::nullopt when the file is invalid. No side effects.
std::optional<TaskFileRows> parseTaskFile(const QByteArray& content, bool* readAsWindows1252 = nullptr);

// The bytes saveTaskFile writes for the table: rows 0 to taskCount, each line ended by CR LF, each
// field as parseTaskFile reads it back (line breaks within a field become blanks).
QByteArray composeTaskFile(const TaskTable& table);

} // namespace skedo
