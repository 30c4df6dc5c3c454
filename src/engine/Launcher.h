// The task launcher: reminder commands, the local start with priority or the remote hand-off,
// the next-run move, the start line and the launch e-mails, with retries for a failed start.
#pragma once

#include <QString>
#include <sys/types.h>

namespace skedo {

// launchTask (task number text, command line): the command line may be replaced for a reminder
// and is trimmed.
void launchTask(const QString& numberText, QString& commandLine);

// Whether the row's local start is between its attempts: the first one failed and a retry waits.
bool isLaunching(int row);

// Drops every start waiting for its retry, timers stopped, so that nothing starts once the program
// has begun to end; each is recorded as a start that did not come about.
void abandonPendingStarts();

// The priority code of the priority field (TaskPriority): "h" 4, "l" 1, anything else 2.
int priorityCode(const QString& priorityField);
// The niceness of a priority code: 4 gives -10, 1 gives 10, else 0.
int nicenessOf(int code);

// Starts the command line (split like a shell splits words, no shell) in the given folder at the
// priority of the code. Returns the process id, 0 when nothing started; nicenessRefused tells
// that the process runs at normal priority because the requested one was refused.
// outputFd >= 0 receives the program's standard output and standard error.
pid_t startWithPriority(const QString& commandLine, const QString& workingFolder, int code,
                        bool* nicenessRefused = nullptr, int outputFd = -1);

// The wait before each of the four retries (2,000 ms); tests shorten it.
void setLaunchRetryWaitMs(int ms);
int launchRetryWaitMs();

} // namespace skedo
