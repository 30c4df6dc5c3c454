// The task file sktab.dat with its backup sktab.bak: load, recovery, save, default file.
#pragma once

#include "store/TaskTable.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace skedo {

inline const QString kTaskFileHeader =
    QStringLiteral("Number-!-Task-!-Start Date-!-Start Time-!-Run Task On-!-Status-!-Frequency");

QString taskFilePath();   // data folder + "/sktab.dat"
QString backupFilePath(); // data folder + "/sktab.bak"

// The rows a task file holds: element 0 is the settings row, then the task rows in file order.
using TaskFileRows = std::vector<TaskRow>;

// Reads the bytes of a task file (UTF-8, lines ended by LF or CR LF) by the task-file rules: the
// 74-character header, blank lines and lines with an empty task field skipped, 26 trimmed fields
// per line (the 26th takes the rest of the line), a kept "Waiting", "Starting" or "Running" read as
// "Active", at most 500 task lines. std::nullopt when the file is invalid. No side effects.
std::optional<TaskFileRows> parseTaskFile(const QByteArray& content);

// The bytes saveTaskFile writes for the table: rows 0 to taskCount, each line ended by CR LF.
QByteArray composeTaskFile(const TaskTable& table);

// Fills the task table, taskCount, clock24 and smtpServer from sktab.dat, recovering from a missing
// or invalid file with the user's consent. Returns false when the user chose to end the program
// (closingByProgram is then set and the removeTrayIcon and shutdownProgram hooks have been called).
bool loadTaskFile();

// Copies sktab.dat to sktab.bak, writes the table to sktab.dat so that a crash at any moment leaves a
// complete file, then calls refreshTaskList. Returns false when the file could not be written.
bool saveTaskFile();

// Empties the table and writes a task file holding only the default settings row.
void writeDefaultTaskFile();

// The recovery run when a load finds the file invalid; same result as loadTaskFile.
bool recoverInvalidTaskFile();

// Rewrites startDate and startTime of every task row in their canonical forms, then redraws the grid.
void refreshTaskList();

// The count of invalid files met since the program started (tests reset it).
void resetInvalidFileCount();

} // namespace skedo
