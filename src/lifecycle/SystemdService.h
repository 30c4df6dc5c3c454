// The service control of a systemd user service: skedo.service of `systemctl --user`.
#pragma once

#include "lifecycle/ServiceControl.h"

namespace skedo {

class SystemdService final : public ServiceControl {
public:
    QString status(const QString& computer, const QString& service) override;
    void start(const QString& computer, const QString& service) override;
    void stop(const QString& computer, const QString& service) override;
    void pause(const QString& computer, const QString& service) override;
    bool runsAsService() override;
};

// The unit name of a service name ("skedo" gives "skedo.service").
QString unitName(const QString& service);

// The state text for the properties systemctl show reports (LoadState, ActiveState, FreezerState).
QString stateText(const QString& showOutput);

// Whether a /proc/self/cgroup text places the process in the unit's cgroup.
bool cgroupNamesUnit(const QString& cgroupText, const QString& unit);

// Installs a SystemdService as the program's service control (for the program's whole run).
void installSystemdService();

} // namespace skedo
