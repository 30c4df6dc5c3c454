// The launcher's, the tick's and the monitor's hand-off of remote tasks to the remote layer.
#pragma once

#include <QObject>
#include <QString>

namespace skedo {

// The engine emits; installRemoteProtocol (remote) connects each signal once to the transport of
// the machine. A signal nobody connects does nothing; tests connect their own listeners.
class RemoteSeam final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // executeRemoteTask (row, machine, command line)
    void executeRemoteTask(int row, const QString& machine, const QString& commandLine);
    // stopRemoteTask (row, machine)
    void stopRemoteTask(int row, const QString& machine);
    // The task's next start has come while its remote run is still in progress (row, machine).
    void askWhetherAlive(int row, const QString& machine);
};

// The one seam of the process.
RemoteSeam& remoteSeam();

} // namespace skedo
