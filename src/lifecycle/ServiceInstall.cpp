// Installing, removing and reporting the user service skedo.service, and the logon start item.
#include "lifecycle/ServiceInstall.h"

#include "core/AppState.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "lifecycle/CommandLine.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/LogonStart.h"
#include "lifecycle/ServiceControl.h"
#include "lifecycle/Shutdown.h"
#include "lifecycle/Systemctl.h"
#include "lifecycle/SystemdService.h"
#include "notify/ActivityLog.h"
#include "store/TaskFile.h"
#include "store/TaskTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <exception>
#include <unistd.h>

namespace skedo {
namespace {

// The service menus' texts, found by lupdate under the "ServiceInstall" context; log lines stay English.
struct ServiceInstallText {
    Q_DECLARE_TR_FUNCTIONS(ServiceInstall)
};

// The question before a file of the user's own is replaced or deleted.
bool askToReplace(const QString& path)
{
    return prompt().ask(PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
                        ServiceInstallText::tr("The file %1 was not written by Skedo, or it was changed since. Do "
                                               "you want Skedo to replace it?")
                            .arg(path)) == PromptAnswer::Yes;
}

bool askToDelete(const QString& path)
{
    return prompt().ask(PromptIcon::Question, PromptButtons::YesNo, kProgramTitle,
                        ServiceInstallText::tr("The file %1 was not written by Skedo, or it was changed since. Do "
                                               "you want Skedo to delete it?")
                            .arg(path)) == PromptAnswer::Yes;
}

// The log line stays English; the box shows the same sentence in the user's language.
void reportMissingRestart()
{
    const QString path = restartProgramPath();
    writeLog(QStringLiteral("- Error! Unable to locate %1. If you wish to install Skedo as a service, you will need to "
                            "re-install Skedo to correct this error.")
                 .arg(path));
    tell(PromptIcon::Critical, ServiceInstallText::tr("Error!"),
         ServiceInstallText::tr("Error! Unable to locate %1. If you wish to install Skedo as a service, you will need "
                                "to re-install Skedo to correct this error.")
             .arg(path));
}

void reportRunTimeError(const std::exception& error)
{
    tell(PromptIcon::Critical, kProgramTitle,
         ServiceInstallText::tr("Error while trying to install the user service. Error: ") + QString::number(errno) +
             QString::fromLocal8Bit(error.what()) + ServiceInstallText::tr(". Please report this error to support."));
}

// Where the unit is written: the folder the user must be able to write to.
QString unitFolder()
{
    return QFileInfo(unitFilePath()).absolutePath();
}

bool restartPresent()
{
    return QFileInfo(restartProgramPath()).isExecutable();
}

// Without lingering the user manager, and so the service, starts only when the user logs on.
bool lingering()
{
    const QByteArray user = qgetenv("USER");
    return !user.isEmpty() &&
           QFileInfo::exists(QStringLiteral("/var/lib/systemd/linger/") + QString::fromLocal8Bit(user));
}

bool installUnit()
{
    const QByteArray unit = serviceUnit();
    if (unit.isEmpty()) {
        writeLog(QStringLiteral("- The service unit was not written: the program's path holds a quote, a backslash "
                                "or a control character, which systemd refuses in a command."));
        return false;
    }
    if (writeOwnedFile(unitFilePath(), unit, askToReplace) != OwnedFileResult::Done)
        return false;
    return runSystemctl({QStringLiteral("daemon-reload")}).ok() &&
           runSystemctl({QStringLiteral("enable"), unitName(kServiceName)}).ok();
}

bool uninstallUnit()
{
    if (!runSystemctl({QStringLiteral("disable"), unitName(kServiceName)}).ok())
        return false;
    if (removeOwnedFile(unitFilePath(), askToDelete) != OwnedFileResult::Done)
        return false;
    return runSystemctl({QStringLiteral("daemon-reload")}).ok();
}

void installNtSvc()
{
    if (runsAsService()) {
        tell(PromptIcon::Exclamation, kProgramTitle,
             ServiceInstallText::tr(
                 "Skedo is already running as a service. To manually verify Skedo is running as a service, ") +
                 serviceStatusPlace() + QLatin1Char('.'));
        return;
    }
    if (!restartPresent()) {
        reportMissingRestart();
        return;
    }
    emit lifecycleSignals().showServiceWait(ServiceInstallText::tr("Installing Service"),
                                            ServiceInstallText::tr("Please wait while service is being installed..."));
    if (!installUnit()) {
        tell(PromptIcon::Exclamation, kProgramTitle,
             ServiceInstallText::tr(
                 "The Skedo service failed to install properly. Please verify service is not already installed by ") +
                 serviceStatusPlace() +
                 ServiceInstallText::tr(". Also, please verify that you have write access to %1 and a running "
                                        "user service manager to install a service to this computer.")
                     .arg(unitFolder()));
        emit lifecycleSignals().closeServiceWait();
        return;
    }
    settings::setValue(settings::kTimerInterval, QStringLiteral("10000"));
    emit lifecycleSignals().serviceMenusChanged(false);
    QDir::setCurrent(dataFolder());
    writeLogonStart();
    if (!lingering())
        tell(PromptIcon::Information, kProgramTitle,
             ServiceInstallText::tr(
                 "The Skedo service starts when you log on. To have it start with the computer, before anyone "
                 "logs on, turn lingering on for your account by running \"loginctl enable-linger\" in a "
                 "terminal."));
    emit hooks().removeTrayIcon();
    if (restartPresent() && startRestartProgram(QStringLiteral("is"))) {
        processFlags().closingByProgram = true;
        endProcessNow();
        return;
    }
    reportMissingRestart();
    emit lifecycleSignals().closeServiceWait();
}

void unInstallNtSvc()
{
    if (prompt().ask(PromptIcon::Question, PromptButtons::YesNo, ServiceInstallText::tr("Remove Skedo Service?"),
                     ServiceInstallText::tr("Are you sure you wish to uninstall the Skedo service? If "
                                            "you select yes, Skedo will NOT run unless you manually start Skedo "
                                            "and remain logged on to your account.")) == PromptAnswer::No)
        return;
    emit lifecycleSignals().showServiceWait(
        ServiceInstallText::tr("Uninstalling Service"),
        ServiceInstallText::tr("Please wait while service is being uninstalled..."));
    if (uninstallUnit()) {
        emit lifecycleSignals().serviceMenusChanged(true);
        deleteLogonStart();
        emit lifecycleSignals().exitStopsServiceChanged(false);
        processFlags().serviceInstalled = false;
        tell(PromptIcon::Information, kProgramTitle,
             ServiceInstallText::tr("The Skedo service has been successfully uninstalled."));
    } else {
        tell(PromptIcon::Exclamation, kProgramTitle,
             ServiceInstallText::tr(
                 "The Skedo service failed to uninstall. Please verify service has not already been uninstalled by ") +
                 serviceStatusPlace() +
                 ServiceInstallText::tr(". Also, please verify that you have write access to %1 and a running "
                                        "user service manager to uninstall a service from this computer.")
                     .arg(unitFolder()));
    }
    emit lifecycleSignals().closeServiceWait();
}

} // namespace

QString serviceStatusPlace()
{
    return ServiceInstallText::tr("running \"systemctl --user status skedo\" in a terminal");
}

void installServiceCommand()
{
    if (prompt().ask(PromptIcon::Question, PromptButtons::YesNo, ServiceInstallText::tr("Install Skedo as a Service?"),
                     ServiceInstallText::tr(
                         "You are about to install the Skedo service. This will allow Skedo to "
                         "start automatically when you turn on your computer and will allow Skedo to run without "
                         "having to be logged into any account on your system. The Skedo service uses your own "
                         "user account. To install the service, you need no administrator rights. "
                         "Do you wish to continue?")) == PromptAnswer::No)
        return;
    try {
        installNtSvc();
    } catch (const std::exception& error) {
        reportRunTimeError(error);
    }
}

void uninstallServiceCommand()
{
    try {
        unInstallNtSvc();
    } catch (const std::exception& error) {
        reportRunTimeError(error);
    }
}

bool runAtLogonChecked()
{
    return taskTable().at(0, SettingsField::runAtLogon) == QLatin1String("y");
}

void toggleRunAtLogon()
{
    if (runAtLogonChecked()) {
        if (!ServiceStatus(QString(), kServiceName).isEmpty()) {
            tell(PromptIcon::Information, kProgramTitle,
                 ServiceInstallText::tr(
                     "You currently have Skedo installed as a user service that automatically starts "
                     "when your computer starts. If you wish Skedo to not start when your computer starts, uninstall "
                     "the service and then uncheck the \"Launch Skedo When Computer Starts\" menu "
                     "option."));
            return;
        }
        taskTable().at(0, SettingsField::runAtLogon) = QString();
        deleteLogonStart(askToDelete);
        saveTaskFile();
        return;
    }
    taskTable().at(0, SettingsField::runAtLogon) = QStringLiteral("y");
    writeLogonStart(askToReplace);
    saveTaskFile();
}

void applyLogonStartStep()
{
    if (runAtLogonChecked())
        writeLogonStart();
    else
        deleteLogonStart();
}

} // namespace skedo
