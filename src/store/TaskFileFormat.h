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

// The rows a task file holds: element 0 is the settings row, then the task rows in file order.
using TaskFileRows = std::vector<TaskRow>;

// Reads the bytes of a task file (UTF-8, lines ended by LF or CR LF) by the task-file rules: the
// 74-character header, blank lines and lines with an empty task field skipped, 26 trimmed fields
// per line (the 26th takes the rest of the line), a kept "Waiting", "Starting" or "Running" read as
// "Active", at most 500 task lines. std::nullopt when the file is invalid. No side effects.
std::optional<TaskFileRows> parseTaskFile(const QByteArray& content);

// The bytes saveTaskFile writes for the table: rows 0 to taskCount, each line ended by CR LF.
QByteArray composeTaskFile(const TaskTable& table);

} // namespace skedo
