// Wiring the machine browser and the agent prompt into the remote check and the editor's commands.
#include "ui/RemoteWindows.h"

#include "remote/RemoteCheck.h"
#include "ui/RemoteCheckWatch.h"
#include "ui/TaskEditor.h"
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
    std::unique_ptr<frmDownloadOT> unreachablePrompt; // filled by the check, then shown once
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

} // namespace

void connectRemoteWindows(TaskEditor* editor, QWidget* window)
{
    windows().editor = editor;
    windows().window = window;

    RemoteCheckWindows& w = remoteCheckWindows();
    w.browserVisible = [] { return openMachineBrowser() && openMachineBrowser()->isVisible(); };
    w.browserHostValidated = [] { withBrowser(&frmNetworkMachines::takeValidatedHost); };
    w.restoreBrowserPointer = [] { withBrowser(&frmNetworkMachines::restorePointer); };
    w.clearBrowserChosenHost = [] { machineChoice().chosenHost.clear(); };
    w.fillUnreachablePrompt = [](const QString& host, int compactHeight) {
        windows().unreachablePrompt = std::make_unique<frmDownloadOT>(promptParent());
        windows().unreachablePrompt->fillUnreachablePrompt(host, compactHeight);
    };
    w.showUnreachablePrompt = [] {
        std::unique_ptr<frmDownloadOT> prompt = std::move(windows().unreachablePrompt);
        if (prompt)
            prompt->exec();
    };

    installCheckWatch([] { withBrowser(&frmNetworkMachines::restorePointer); });
}

void disconnectRemoteWindows()
{
    RemoteCheckWindows& w = remoteCheckWindows();
    w.browserVisible = nullptr;
    w.browserHostValidated = nullptr;
    w.restoreBrowserPointer = nullptr;
    w.clearBrowserChosenHost = nullptr;
    w.fillUnreachablePrompt = nullptr;
    w.showUnreachablePrompt = nullptr;
    windows().unreachablePrompt.reset();
    windows() = Windows{};
    removeCheckWatch();
}

} // namespace skedo
