// The main window with the real agent on loopback and a stand-in avahi-browse first on PATH.
#pragma once

#include "../remote/AgentRunner.h"
#include "UiFixture.h"

#include "core/Settings.h"
#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"
#include "ui/RemoteCheckWatch.h"
#include "ui/RemoteWindows.h"
#include "ui/frmDownloadOT.h"
#include "ui/frmNetworkMachines.h"
#include "ui/wizard/NewTaskWizard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

namespace skedo::test {

// Runs action on the modal window named name as soon as it is the active modal window; the caller
// then does what opens it. Gives up after timeoutMs so that a window that never comes fails the test
// instead of hanging it.
inline void whenModal(const QString& name, std::function<void(QWidget*)> action, int timeoutMs = 15000)
{
    auto* timer = new QTimer(qApp);
    auto* waited = new QElapsedTimer;
    waited->start();
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->objectName() == name && modal->isVisible();
        if (!found && waited->elapsed() < timeoutMs)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        if (!found) {
            qWarning("no modal window %s appeared", qPrintable(name));
            return;
        }
        QPointer<QWidget> window = modal;
        action(modal);
        // A failed check inside the action must not leave the test waiting on an open window.
        if (QTest::currentTestFailed() && window && window->isVisible())
            window->hide();
    });
    timer->start();
}

// A stand-in avahi-browse: prints its body's output (parsable form), first on PATH.
class FakeAvahi {
public:
    explicit FakeAvahi(const QByteArray& body)
    {
        QFile script(dir.filePath(QStringLiteral("avahi-browse")));
        if (script.open(QIODevice::WriteOnly)) {
            script.write("#!/bin/sh\n" + body);
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        qputenv("PATH", dir.path().toUtf8() + ':' + savedPath);
    }
    ~FakeAvahi() { qputenv("PATH", savedPath); }

    // The resolved-service line of one host.
    static QByteArray line(const QByteArray& host)
    {
        return "=;lo;IPv4;" + host + ";_ssh._tcp;local;" + host + ";127.0.0.1;22;\n";
    }
    static QByteArray listing(const QList<QByteArray>& hosts)
    {
        QByteArray body = "/bin/cat <<'EOF'\n";
        for (const QByteArray& host : hosts)
            body += line(host);
        return body + "EOF\n";
    }

    QTemporaryDir dir;
    QByteArray savedPath = qgetenv("PATH");
};

struct RemoteUiFixture {
    UiFixture ui;
    AgentRunner agent;
    bool agentStarted = false;

    explicit RemoteUiFixture(const QByteArray& taskLines) : ui(taskLines)
    {
        resetRemoteProtocol();
        wizardPageHidden() = false;
        remoteTimings() = RemoteTimings{50, 50, 3};
        settings::setValue(settings::kRemoteLocalPort, freeUdpPort());
        installRemoteProtocol();
        connectRemoteWindows(&ui.editor(), ui.window.get());
        machineChoice() = MachineChoice{};
        checkTimeLimitMs() = 10000;
        frmDownloadOT::addressOpener() = [this](const QUrl& address) {
            opened << address;
            return true;
        };
        agentStarted = agent.start();
        settings::setValue(settings::kRemoteAgentPort, agent.port);
    }
    ~RemoteUiFixture()
    {
        resetRemoteProtocol();
        frmDownloadOT::addressOpener() = nullptr;
    }

    TaskEditor& editor() const { return ui.editor(); }
    // Opens task n on the Conditions/Options tab.
    void openConditions(int n)
    {
        ui.openTask(n);
        ui.SSTab()->setCurrentIndex(2);
    }

    QList<QUrl> opened;
};

inline frmNetworkMachines* browserOf(QWidget* w)
{
    return qobject_cast<frmNetworkMachines*>(w);
}

} // namespace skedo::test
