// The scheduler tick: find due tasks, hold them for their files, hand them to the launcher.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace skedo {

// tmrMain's handler: one walk over the task table.
void schedulerTick();

// tmrDependentFiles's handler: every 20th call repeats the waiting line of every waiting task.
void waitingReminderTick();
void resetWaitingReminderCounter();
// Sets the calls counted towards the next reminder (0 to 19), for a reminder timer that slept.
void setWaitingReminderCounter(int calls);
int waitingReminderCounter();

// The tasks that wait for their files: whether any does, whether any has logged its waiting line
// (the reminder repeats it), and the folders in which their files are to appear (those that can
// be named without a wildcard).
struct FileWaits {
    bool any = false;
    bool logged = false;
    QStringList folders;
};
FileWaits fileWaits();

// The earliest instant (ms since the epoch) at which an active task that was not yet due at the
// last tick falls due, or nullopt; the scheduler arms a single-shot tick for it.
std::optional<qint64> nextDueInstant();
// Whether the last tick ended at a row (weekday or holiday rule) before it had seen every row: the
// rows behind it wait for the next tick, one interval later.
bool lastTickEndedEarly();

// The command line of a row: task, and the arguments when argsCheck is 1, each token with its
// angle-bracket segment dropped.
QString commandLineOf(int row);

// A token with the segment from its first "<" to its first ">" dropped.
QString dropAngleSegment(const QString& token);

// The names of requiredFiles, split at single blanks, with their angle-bracket segments dropped.
QStringList requiredFileNames(const QString& requiredFiles);

// Whether a required file exists; a name with "*" or "?" exists when any file matches it, and the
// empty name when the current folder holds any file.
bool requiredFileExists(const QString& name);

// "- Waiting to receive "<requiredFiles>" for task number N (task)."
QString waitingLine(int row);

} // namespace skedo
