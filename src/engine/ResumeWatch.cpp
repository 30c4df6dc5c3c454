// The match on logind's PrepareForSleep signal.
#include "engine/ResumeWatch.h"

#include <QDBusConnection>

namespace skedo {

ResumeWatch::ResumeWatch(QObject* parent) : QObject(parent)
{
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return;
    listening_ = bus.connect(QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
                             QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"), this,
                             SLOT(prepareForSleep(bool)));
}

void ResumeWatch::prepareForSleep(bool starting)
{
    // true comes before the sleep; false after the resume.
    if (!starting)
        emit resumed();
}

} // namespace skedo
