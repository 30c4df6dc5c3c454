// clsServices: the scheduler's user service as the rest of the program sees it (state, start,
// stop, pause, and whether this process is the service), behind one replaceable interface.
#pragma once

#include <QString>

namespace skedo {

// The state texts that ServiceStatus returns; "" means no service (or no answer).
namespace servicestate {
inline const QString stopped = QStringLiteral("Stopped");
inline const QString startPending = QStringLiteral("Start Pending");
inline const QString stopPending = QStringLiteral("Stop Pending");
inline const QString running = QStringLiteral("Running");
inline const QString continuePending = QStringLiteral("Coninue Pending");
inline const QString pausePending = QStringLiteral("Pause Pending");
inline const QString paused = QStringLiteral("Paused");
} // namespace servicestate

inline const QString kServiceName = QStringLiteral("skedo");

class ServiceControl {
public:
    virtual ~ServiceControl() = default;
    // The state text of the service, "" when it does not exist or cannot be asked.
    virtual QString status(const QString& computer, const QString& service) = 0;
    virtual void start(const QString& computer, const QString& service) = 0;
    virtual void stop(const QString& computer, const QString& service) = 0;
    virtual void pause(const QString& computer, const QString& service) = 0;
    // Whether this very process is the service's process.
    virtual bool runsAsService() = 0;
};

// Installs the service control; until one is installed there is no service at all.
void setServiceControl(ServiceControl* installed); // nullptr restores "no service"

// The operations under their established names.
QString ServiceStatus(const QString& computer, const QString& service);
void ServiceStart(const QString& computer, const QString& service);
void ServiceStop(const QString& computer, const QString& service);
void ServicePause(const QString& computer, const QString& service);
bool runsAsService();

} // namespace skedo
