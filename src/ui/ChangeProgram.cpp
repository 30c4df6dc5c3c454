// The Change buttons: choosing another program for the shown task, checked before it is taken.
#include "ui/TaskEditor.h"

#include "core/AppState.h"
#include "core/Prompt.h"
#include "store/TaskTable.h"
#include "ui/DropDownList.h"
#include "ui/EditorText.h"
#include "ui/UiCommands.h"
#include "ui/WaitWindow.h"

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
    const QString chosen = prompt().chooseFile(QStringLiteral("Choose the program to schedule"), dialogFolder_, {});
    if (chosen.trimmed().isEmpty())
        return;
    dlgTaskFileName_ = chosen;
    validateDlgTask();
}

void TaskEditor::validateDlgTask()
{
    const int n = chooserTaskNumber();
    const QString name = dlgTaskFileName_.trimmed();
    if (!chkRemoteTask->isChecked()) {
        if (name.isEmpty() || !QFileInfo::exists(name)) {
            tell(PromptIcon::Exclamation, QStringLiteral("File Not Found"),
                 QStringLiteral("Unable to locate ") + name + QStringLiteral("\r\n\r\n") +
                     QStringLiteral("Please verify the correct file name was given."));
            return;
        }
        EditorState& state = editorState();
        state.settingsChanged = true;
        setChooserEntry(n, name);
        loadSettingsForm(n);
        const int current = state.currentTaskNumber;
        if (current >= 1 && current <= kMaxTasks && name != taskTable().at(current, Field::task))
            state.settingsChanged = true;
        dlgTaskFileName_.clear();
        return;
    }
    showWaitWindow(QStringLiteral("Validating"), QStringLiteral("Validing remote task. Please wait..."), true);
    runCommand(uiCommands().startRemoteCheck, editorState().currentTaskNumber, txtRemoteHost->text().trimmed());
}

} // namespace skedo
