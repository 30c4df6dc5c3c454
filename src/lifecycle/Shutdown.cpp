// Shutdown: the exit question, the service's share of it, and the end of the process.
#include "lifecycle/Shutdown.h"

#include "core/AppState.h"
#include "core/Prompt.h"
#include "core/WindowHooks.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/ProgramEnd.h"
#include "lifecycle/ServiceControl.h"
#include "lifecycle/SingleInstance.h"
#include "notify/ActivityLog.h"
#include "notify/SmtpTransport.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>

namespace skedo {
namespace {

// The exit question's texts, found by lupdate under the "Shutdown" context; log lines stay English.
struct ShutdownText {
    Q_DECLARE_TR_FUNCTIONS(Shutdown)
};

bool askExit()
{
    return prompt().ask(PromptIcon::Critical, PromptButtons::YesNo, ShutdownText::tr("Exit Skedo?"),
                        exitQuestionText()) != PromptAnswer::No;
}

void endProcess()
{
    endProgramAfterMail();
}

} // namespace

QString exitQuestionText()
{
    return ShutdownText::tr("Are you sure you want to exit? In order for your scheduled "
                            "tasks to execute, Skedo must be running. If you minimize Skedo, Skedo will "
                            "reside as an Icon in your system tray and will still be able to execute your "
                            "scheduled tasks.");
}

void exitCommand()
{
    processFlags().serviceInstalled = false;
    const QString state = ServiceStatus(QString(), kServiceName);
    if (state.isEmpty()) {
        emit lifecycleSignals().closeMainWindow();
        return;
    }
    if (!askExit())
        return;
    if (state != servicestate::running) {
        processFlags().closingByProgram = true;
        emit lifecycleSignals().closeMainWindow();
        return;
    }
    emit lifecycleSignals().showStopWait(ShutdownText::tr("Please wait while service is being stopped..."));
    emit hooks().removeTrayIcon();
    if (runsAsService()) {
        ServiceStop(QString(), kServiceName);
        return;
    }
    // A tray copy beside a running service has no service stop to wait for: it closes itself
    // rather than leave the wait window up for good.
    emit lifecycleSignals().closeStopWait();
    processFlags().closingByProgram = true;
    emit lifecycleSignals().closeMainWindow();
}

bool unloadMainWindow()
{
    const bool earlierCopy = startedBesideAnotherCopy();
    if (earlierCopy) {
        endProcess();
        return true;
    }
    if (processFlags().serviceInstalled && runsAsService()) {
        emit lifecycleSignals().minimiseMainWindow();
        return false;
    }
    if (warnOnExitChecked() && !processFlags().closingByProgram) {
        if (!askExit()) {
            if (!ServiceStatus(QString(), kServiceName).isEmpty() && runsAsService())
                processFlags().serviceInstalled = true;
            return false;
        }
        saveTaskFile();
        writeLog(QStringLiteral("- User terminated Skedo!"));
    }
    emit hooks().removeTrayIcon();
    emit lifecycleSignals().closeToolWindows();
    if (!ServiceStatus(QString(), kServiceName).isEmpty() && runsAsService())
        ServiceStop(QString(), kServiceName);
    endProcess();
    return true;
}

void endProcessNow()
{
    giveUpEmails();
    QCoreApplication::exit(0);
}

void toggleWarnOnExit()
{
    taskTable().at(0, SettingsField::warnOnExit) = warnOnExitChecked() ? QString() : QStringLiteral("y");
    saveTaskFile();
}

bool warnOnExitChecked()
{
    return taskTable().at(0, SettingsField::warnOnExit) == QLatin1String("y");
}

} // namespace skedo
