// The process-wide service control and the "no service" control used until another is installed.
#include "lifecycle/ServiceControl.h"

namespace skedo {
namespace {

class NoService final : public ServiceControl {
public:
    QString status(const QString&, const QString&) override { return {}; }
    void start(const QString&, const QString&) override {}
    void stop(const QString&, const QString&) override {}
    void pause(const QString&, const QString&) override {}
    bool runsAsService() override { return false; }
};

NoService noService;
ServiceControl* current = &noService;

} // namespace

void setServiceControl(ServiceControl* installed)
{
    current = installed ? installed : &noService;
}

QString ServiceStatus(const QString& computer, const QString& service)
{
    return current->status(computer, service);
}

void ServiceStart(const QString& computer, const QString& service)
{
    current->start(computer, service);
}

void ServiceStop(const QString& computer, const QString& service)
{
    current->stop(computer, service);
}

void ServicePause(const QString& computer, const QString& service)
{
    current->pause(computer, service);
}

bool runsAsService()
{
    return current->runsAsService();
}

} // namespace skedo
