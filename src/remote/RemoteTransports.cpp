// The registered transports, in the order they are asked; a new transport is one line here.
#include "remote/RemoteTransport.h"

#include "remote/AgentTransport.h"
#include "remote/SlurmTransport.h"
#include "remote/SshTransport.h"

#include <memory>
#include <vector>

namespace skedo {
namespace {

std::vector<std::unique_ptr<RemoteTransport>> registeredTransports()
{
    std::vector<std::unique_ptr<RemoteTransport>> list;
    list.push_back(std::make_unique<SshTransport>());
    list.push_back(std::make_unique<SlurmTransport>());
    list.push_back(std::make_unique<AgentTransport>()); // every machine: last
    return list;
}

const std::vector<std::unique_ptr<RemoteTransport>>& transports()
{
    static const std::vector<std::unique_ptr<RemoteTransport>> list = registeredTransports();
    return list;
}

} // namespace

RemoteTransport& transportFor(const QString& machine)
{
    for (const std::unique_ptr<RemoteTransport>& t : transports())
        if (t->handles(machine))
            return *t;
    return *transports().back();
}

void resumeRemoteTransports()
{
    for (const std::unique_ptr<RemoteTransport>& t : transports())
        t->resume();
}

void resetRemoteTransports()
{
    for (const std::unique_ptr<RemoteTransport>& t : transports())
        t->reset();
}

} // namespace skedo
