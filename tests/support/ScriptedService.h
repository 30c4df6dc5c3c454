// A service control for tests: answers a set state and records every request.
#pragma once

#include "lifecycle/ServiceControl.h"

#include <QStringList>

namespace skedo::test {

class ScriptedService final : public ServiceControl {
public:
    ScriptedService() { setServiceControl(this); }
    ~ScriptedService() override { setServiceControl(nullptr); }
    ScriptedService(const ScriptedService&) = delete;
    ScriptedService& operator=(const ScriptedService&) = delete;

    QString state;          // what status() answers; "" is no service
    bool isService = false; // what runsAsService() answers
    QStringList calls;      // "start skedo", "stop skedo", "pause skedo"

    QString status(const QString&, const QString&) override { return state; }
    void start(const QString&, const QString& service) override { calls << QStringLiteral("start ") + service; }
    void stop(const QString&, const QString& service) override { calls << QStringLiteral("stop ") + service; }
    void pause(const QString&, const QString& service) override { calls << QStringLiteral("pause ") + service; }
    bool runsAsService() override { return isService; }
};

} // namespace skedo::test
