// Remote tasks through the Ostrel agent: the UDP messages of the remote task protocol.
#pragma once

#include "remote/RemoteTransport.h"

namespace skedo {

class AgentTransport final : public RemoteTransport {
public:
    bool handles(const QString& machine) const override;
    void run(int row, const QString& machine, const QString& commandLine) override;
    void stop(int row, const QString& machine) override;
    void check(int taskNumber, const QString& machine, const QString& program) override;
    void askWhetherAlive(int row, const QString& machine) override;
    QString unreachableText(const QString& machine) const override;
    QString failureAdvice(const QString& machine) const override;
    bool outputComesBack() const override;
};

} // namespace skedo
