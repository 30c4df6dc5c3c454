// The Change buttons: choosing another program for the shown task, checked before it is taken.
#include "ui/TaskEditor.h"

#include "core/AppState.h"
#include "core/Prompt.h"
#include "remote/RemoteCheck.h"
#include "store/TaskTable.h"
#include "ui/DropDownList.h"
#include "ui/RemoteCheckWatch.h"
#include "ui/RemoteWindows.h"
#include "ui/WaitWindow.h"
#include "ui/frmNetworkMachines.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace skedo {

void TaskEditor::changeProgram()
{
    dlgTaskFileName_.clear();
    const TaskTable& table = taskTable();
    if (table.taskCount <= 0) {
        dialogFolder_ = QDir::currentPath();
    } else {
        const int n = editorState().currentTaskNumber;
        const QString path = n >= 1 && n <= kMaxTasks ? table.at(n, Field::task) : QString();
        const QFileInfo file(path);
        if (!path.isEmpty() && file.exists())
            dialogFolder_ = path.startsWith(QLatin1Char('/')) ? file.absolutePath() : QDir::currentPath();
    }
    const QString chosen = prompt().chooseFile(tr("Choose the program to schedule"), dialogFolder_, {});
    if (chosen.trimmed().isEmpty())
        return;
    dlgTaskFileName_ = chosen;
    // The program check itself (a local file, or the remote machine's answer) is the remote layer's.
    validateDlgTask();
    watchRunningCheck();
}

void TaskEditor::connectRemoteCheck()
{
    RemoteCheckWindows& w = remoteCheckWindows();
    w.dlgTaskFileName = [this] { return dlgTaskFileName_; };
    w.clearDlgTaskFileName = [this] { dlgTaskFileName_.clear(); };
    w.selectedTaskText = [this] { return cboTaskNum->currentText(); };
    w.remoteTaskTicked = [this] { return chkRemoteTask->isChecked(); };
    // While the browser is open its machine is the one being chosen: a program picked after its "cannot
    // find" answer is checked there, not on the machine the host box held before.
    w.remoteHostText = [this] {
        const frmNetworkMachines* browser = openMachineBrowser();
        return browser && !machineChoice().chosenHost.isEmpty() ? machineChoice().chosenHost : txtRemoteHost->text();
    };
    w.waitWindowVisible = [] { return waitWindowVisible(); };
    w.showWaitWindow = [](const QString& caption, const QString& text) { showWaitWindow(caption, text, true); };
    w.closeWaitWindow = [] { closeWaitWindow(); };
    w.setTaskChooserEntry = [this](int index, const QString& text) { setChooserText(index, text); };
    w.loadSettingsForm = [this](int n) { loadSettingsForm(n); };
    w.runEditorChange = [this] { changeProgram(); };
    connectRemoteWindows(this, SSTab1->window());
}

void TaskEditor::disconnectRemoteCheck()
{
    RemoteCheckWindows& w = remoteCheckWindows();
    w.dlgTaskFileName = nullptr;
    w.clearDlgTaskFileName = nullptr;
    w.selectedTaskText = nullptr;
    w.remoteTaskTicked = nullptr;
    w.remoteHostText = nullptr;
    w.waitWindowVisible = nullptr;
    w.showWaitWindow = nullptr;
    w.closeWaitWindow = nullptr;
    w.setTaskChooserEntry = nullptr;
    w.loadSettingsForm = nullptr;
    w.runEditorChange = nullptr;
    disconnectRemoteWindows();
}

} // namespace skedo
