// The remote check's windows: the wait window, the machine browser and the agent prompt react to its signals.
#include "ui/RemoteWindows.h"

#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"
#include "ui/TaskEditor.h"
#include "ui/WaitWindow.h"
#include "ui/frmDownloadOT.h"
#include "ui/frmNetworkMachines.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace skedo {
namespace {

struct Windows {
    QPointer<TaskEditor> editor;
    QPointer<QWidget> window;
    // The connections to the check live as long as this object.
    std::unique_ptr<QObject> listener;
};

Windows& windows()
{
    static Windows w;
    return w;
}

// The prompt's parent: the browser while it is open, so that it comes up in front of it.
QWidget* promptParent()
{
    if (frmNetworkMachines* browser = openMachineBrowser())
        return browser;
    return windows().window;
}

void withBrowser(void (frmNetworkMachines::*action)())
{
    if (frmNetworkMachines* browser = openMachineBrowser())
        (browser->*action)();
}

bool browserVisible()
{
    return openMachineBrowser() && openMachineBrowser()->isVisible();
}

void showUnreachable(int compactHeight, const QString& agentPromptHost)
{
    withBrowser(&frmNetworkMachines::restorePointer);
    if (!agentPromptHost.isEmpty()) {
        frmDownloadOT prompt(promptParent());
        prompt.fillUnreachablePrompt(agentPromptHost, compactHeight);
        prompt.exec();
    }
    // A machine that never answered is no longer the browser's choice.
    if (compactHeight == kUnreachableOnReceive)
        machineChoice().chosenHost.clear();
}

} // namespace

void connectRemoteWindows(TaskEditor* editor, QWidget* window)
{
    windows().editor = editor;
    windows().window = window;
    windows().listener = std::make_unique<QObject>();
    QObject* listener = windows().listener.get();
    RemoteCheck* check = &remoteCheck();
    QObject::connect(check, &RemoteCheck::waitStarted, listener,
                     [](const QString& caption, const QString& text) { showWaitWindow(caption, text, true); });
    QObject::connect(check, &RemoteCheck::waitOver, listener, [] {
        if (waitWindowVisible())
            closeWaitWindow();
    });
    // Whoever asked, an open browser has its machine checked: it closes with it.
    QObject::connect(check, &RemoteCheck::programFound, listener, [] {
        if (browserVisible())
            withBrowser(&frmNetworkMachines::takeValidatedHost);
    });
    QObject::connect(check, &RemoteCheck::machineUnreachable, listener,
                     [](const CheckRequest&, int compactHeight, const QString& agentPromptHost) {
                         showUnreachable(compactHeight, agentPromptHost);
                     });
    QObject::connect(check, &RemoteCheck::ended, listener, [] { withBrowser(&frmNetworkMachines::restorePointer); });
}

void disconnectRemoteWindows()
{
    windows() = Windows{};
}

} // namespace skedo
