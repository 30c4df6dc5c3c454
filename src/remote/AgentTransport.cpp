// The agent's transport over the protocol's senders; the answers come back through its socket.
#include "remote/AgentTransport.h"

#include "remote/RemoteProtocol.h"

namespace skedo {

bool AgentTransport::handles(const QString&) const
{
    return true;
}

void AgentTransport::run(int row, const QString& machine, const QString& commandLine)
{
    executeRemoteTask(row, machine, commandLine);
}

void AgentTransport::stop(int row, const QString& machine)
{
    stopRemoteTask(row, machine);
}

void AgentTransport::check(int taskNumber, const QString& machine, const QString&)
{
    // The path question follows the agent's "connectTestPass" (the remote check).
    executeRemoteTask(taskNumber, machine, QStringLiteral("connectTest"));
}

void AgentTransport::askWhetherAlive(int row, const QString&)
{
    askWhetherRemoteRunAlive(row);
}

QString AgentTransport::unreachableText(const QString&) const
{
    return QString(); // the prompt that offers the agent's installation says it
}

QString AgentTransport::failureAdvice(const QString& machine) const
{
    return QStringLiteral("Ostrel is running on ") + machine +
           QStringLiteral(" with the appropriate system rights to run the program.");
}

bool AgentTransport::outputComesBack() const
{
    return false; // the agent's runs write to /dev/null on their machine
}

} // namespace skedo
