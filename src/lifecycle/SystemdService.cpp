// ServiceStatus and the requests of clsServices through systemctl --user; "this process is the
// service" from the process's own cgroup.
#include "lifecycle/SystemdService.h"

#include "lifecycle/Systemctl.h"

#include <QFile>
#include <QMap>

namespace skedo {

QString unitName(const QString& service)
{
    return service.toLower() + QStringLiteral(".service");
}

QString stateText(const QString& showOutput)
{
    QMap<QString, QString> properties;
    for (const QString& line : showOutput.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        properties.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    const QString load = properties.value(QStringLiteral("LoadState"));
    if (load.isEmpty() || load == QLatin1String("not-found") || load == QLatin1String("bad-setting") ||
        load == QLatin1String("error") || load == QLatin1String("masked"))
        return {};
    const QString freezer = properties.value(QStringLiteral("FreezerState"));
    if (freezer == QLatin1String("frozen"))
        return servicestate::paused;
    if (freezer == QLatin1String("freezing"))
        return servicestate::pausePending;
    if (freezer == QLatin1String("thawing"))
        return servicestate::continuePending;
    const QString active = properties.value(QStringLiteral("ActiveState"));
    if (active == QLatin1String("active") || active == QLatin1String("reloading"))
        return servicestate::running;
    if (active == QLatin1String("activating"))
        return servicestate::startPending;
    if (active == QLatin1String("deactivating"))
        return servicestate::stopPending;
    if (active == QLatin1String("inactive") || active == QLatin1String("failed"))
        return servicestate::stopped;
    return {};
}

bool cgroupNamesUnit(const QString& cgroupText, const QString& unit)
{
    for (const QString& line : cgroupText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // "hierarchy:controllers:path"; the unit is one component of the path.
        const QString path = line.section(QLatin1Char(':'), 2);
        if (path.split(QLatin1Char('/'), Qt::SkipEmptyParts).contains(unit))
            return true;
    }
    return false;
}

QString SystemdService::status(const QString& computer, const QString& service)
{
    if (!computer.isEmpty())
        return {};
    const SystemctlResult show = runSystemctl(
        {QStringLiteral("show"), unitName(service), QStringLiteral("--property=LoadState,ActiveState,FreezerState")});
    return show.ok() ? stateText(show.output) : QString();
}

void SystemdService::start(const QString& computer, const QString& service)
{
    if (computer.isEmpty())
        runSystemctl({QStringLiteral("start"), unitName(service)});
}

void SystemdService::stop(const QString& computer, const QString& service)
{
    // Not waited for: the service may be this very process, which can only end once the call returns.
    if (computer.isEmpty())
        runSystemctl({QStringLiteral("--no-block"), QStringLiteral("stop"), unitName(service)});
}

void SystemdService::pause(const QString& computer, const QString& service)
{
    if (computer.isEmpty())
        runSystemctl({QStringLiteral("freeze"), unitName(service)});
}

bool SystemdService::runsAsService()
{
    QFile cgroup(QStringLiteral("/proc/self/cgroup"));
    return cgroup.open(QIODevice::ReadOnly) &&
           cgroupNamesUnit(QString::fromUtf8(cgroup.readAll()), unitName(kServiceName));
}

void installSystemdService()
{
    static SystemdService service;
    setServiceControl(&service);
}

} // namespace skedo
