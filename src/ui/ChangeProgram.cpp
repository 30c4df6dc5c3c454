// The Change buttons: choosing another program for the shown task, checked before it is taken.
#include "ui/TaskEditor.h"

#include "core/Prompt.h"
#include "remote/RemoteCheck.h"
#include "store/TaskTable.h"
#include "store/TextNumber.h"
#include "ui/DropDownList.h"
#include "ui/EditorState.h"
#include "ui/RemoteCheckWatch.h"
#include "ui/RemoteWindows.h"
#include "ui/frmNetworkMachines.h"

#include <QCheckBox>
#include <QComboBox>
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
    ChosenProgram program;
    program.fileName = dlgTaskFileName_;
    program.chooserTask = leadingInteger(cboTaskNum->currentText().section(QLatin1Char(' '), 0, 0));
    program.shownTask = editorState().currentTaskNumber;
    program.remote = chkRemoteTask->isChecked();
    // While the browser is open its machine is the one being chosen: a program picked after its "cannot
    // find" answer is checked there, not on the machine the host box held before.
    const frmNetworkMachines* browser = openMachineBrowser();
    program.host =
        browser && !machineChoice().chosenHost.isEmpty() ? machineChoice().chosenHost : txtRemoteHost->text();
    program.waitShown = !(browser && browser->isVisible());
    remoteCheck().checkChosenProgram(program);
    watchRunningCheck();
}

CheckRequest TaskEditor::machineCheck(const QString& host) const
{
    const int shown = editorState().currentTaskNumber;
    // A program chosen with a Change button and not yet taken is the one the machine is asked for.
    if (dlgTaskFileName_.isEmpty())
        return browserCheck(shown, host);
    CheckRequest request;
    request.asker = CheckAsker::Editor;
    request.host = host;
    request.path = dlgTaskFileName_.trimmed();
    request.shownPath = request.path;
    request.chosenText = dlgTaskFileName_;
    request.chooserTask = leadingInteger(cboTaskNum->currentText().section(QLatin1Char(' '), 0, 0));
    return request;
}

void TaskEditor::takeCheckedProgram(int n, const QString& fileName)
{
    // Both choosers, a reload, and the changed flag: the reload clears the flag unless the program
    // differs from the stored one.
    editorState().settingsChanged = true;
    setChooserText(n - 1, QString::number(n) + QLatin1Char(' ') + fileName);
    loadSettingsForm(n);
    const int current = editorState().currentTaskNumber;
    const QString stored = current >= 0 && current <= kMaxTasks ? taskTable().at(current, Field::task) : QString();
    if (fileName != stored)
        editorState().settingsChanged = true;
}

void TaskEditor::connectRemoteCheck()
{
    // Connected before the browser's reactions (connectRemoteWindows), which must follow the
    // editor's: a found program is taken before the browser closes with its machine.
    RemoteCheck* check = &remoteCheck();
    connect(check, &RemoteCheck::localProgramChosen, this, [this](int n, const QString& fileName) {
        takeCheckedProgram(n, fileName);
        dlgTaskFileName_.clear();
    });
    connect(check, &RemoteCheck::programFound, this, [this](const CheckRequest& request) {
        if (request.asker == CheckAsker::Editor && !request.chosenText.isEmpty())
            takeCheckedProgram(request.chooserTask, request.chosenText);
    });
    connect(check, &RemoteCheck::programMissing, this, [this](const CheckRequest& request, const QString& message) {
        if (request.asker == CheckAsker::Wizard)
            return;
        tell(PromptIcon::Information, kProgramTitle, message);
        changeProgram();
    });
    connectRemoteWindows(this, SSTab1->window());
}

void TaskEditor::disconnectRemoteCheck()
{
    disconnect(&remoteCheck(), nullptr, this, nullptr);
    disconnectRemoteWindows();
}

} // namespace skedo
