// The launcher's, the tick's and the monitor's hand-off of remote tasks to the remote protocol.
#pragma once

#include <QString>
#include <functional>

namespace skedo {

struct RemoteSeam {
    // executeRemoteTask (row, machine, command line)
    std::function<void(int row, const QString& machine, const QString& commandLine)> executeRemoteTask;
    // stopRemoteTask (row, machine)
    std::function<void(int row, const QString& machine)> stopRemoteTask;
    // The task's next start has come while its remote run is still in progress (row, machine).
    std::function<void(int row, const QString& machine)> askWhetherAlive;
};

// Filled by the remote layer when the program starts; empty hooks do nothing.
RemoteSeam& remoteSeam();

// Calls the hook when it is filled; an empty hook is a no-op.
template <typename Hook, typename... Args> void callHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace skedo
