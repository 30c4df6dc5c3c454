// How a remote task reaches its machine: one interface per way (the agent, SSH, ...), chosen per machine.
#pragma once

#include <QString>

namespace skedo {

// A way to run a task on another machine. Every transport reports through the same task states,
// lines, e-mails and run records, and answers a check through the check hooks ("-p", "-f", or an
// unreachable machine), so that the windows and the engine never ask which one a machine uses.
class RemoteTransport {
public:
    virtual ~RemoteTransport() = default;

    // Whether this transport reaches machine (a task's runTaskOn).
    virtual bool handles(const QString& machine) const = 0;
    // Starts row's command line on machine; the row is "Starting" until the start is known.
    virtual void run(int row, const QString& machine, const QString& commandLine) = 0;
    // Stops row's run on machine.
    virtual void stop(int row, const QString& machine) = 0;
    // The check of a machine: it answers, and program exists there.
    virtual void check(int taskNumber, const QString& machine, const QString& program) = 0;
    // The task's next start came while its run is still in progress: make sure the run is not
    // waited for in vain.
    virtual void askWhetherAlive(int row, const QString& machine) = 0;
    // What the user is told when machine could not be reached during a check; empty for the
    // agent's own prompt, which offers to install it.
    virtual QString unreachableText(const QString& machine) const = 0;
    // The end of the line that says a run did not start there: what must hold on machine, after
    // "... and that ".
    virtual QString failureAdvice(const QString& machine) const = 0;
    // Whether the program's output comes back to this computer and is kept with the run.
    virtual bool outputComesBack() const = 0;
    // Picks up the runs an earlier session of the program left going (once, at the start).
    virtual void resume() {}
    // Ends every run and check still in flight and forgets them (tests, shutdown).
    virtual void reset() {}
};

// The transport of machine: the first registered one that handles it; the agent takes every
// machine no other transport claims.
RemoteTransport& transportFor(const QString& machine);
// resume() of every transport.
void resumeRemoteTransports();
// reset() of every transport.
void resetRemoteTransports();

} // namespace skedo
