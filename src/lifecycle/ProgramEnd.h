// The last state of the running copy: the scheduler stops, the e-mails on their way get their
// bounded time, then the application's event loop ends.
#pragma once

#include <QObject>

namespace skedo {

class ProgramEnd final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The program has begun to end: nothing new may start (the program stops the scheduler).
    void ending();
};

// The one instance; main connects it to the scheduler.
ProgramEnd& programEnd();

// Emits ending, then ends the event loop with code 0 once the mail on its way has its outcomes
// or its time is up (the failure lines of the messages given up written first). Nothing waits
// meanwhile; the end comes from a later pass, so it also ends a copy whose event loop has not
// started yet. exit(), not quit(): quit() would close the main window a second time.
void endProgramAfterMail();

} // namespace skedo
