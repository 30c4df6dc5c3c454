// Start-up: load the task file and the holidays, bring overdue tasks forward, save once, show the
// windows and enable the scheduler's timers.
#pragma once

#include <QString>
#include <QStringList>

namespace skedo {

class Scheduler;

// The command line as one text: the arguments after the program name joined by single blanks.
QString commandLineText(const QStringList& arguments);

// Whether the exact command line starts the window minimised ("-m", "-start").
bool startsMinimised(const QString& commandLine);

// Runs the start-up sequence for the given command line text and enables the scheduler's timers
// at its end. Returns false when the task file's recovery chose to end the program.
bool runStartup(const QString& commandLine, Scheduler& scheduler);

// Moves one row's start forward past now: minute, hourly and once tasks in whole days keeping
// their time of day, the others by their own rule.
void bringTaskForward(int row);

} // namespace skedo
