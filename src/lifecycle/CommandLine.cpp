// Steps A to C and F of start-up: the switches, the single-instance rule and the service menus.
#include "lifecycle/CommandLine.h"

#include "core/AppState.h"
#include "core/Blanks.h"
#include "core/DataFolder.h"
#include "core/Prompt.h"
#include "core/Settings.h"
#include "core/WindowHooks.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/LogonStart.h"
#include "lifecycle/MarkerFiles.h"
#include "lifecycle/ServiceControl.h"
#include "lifecycle/ServiceSession.h"
#include "lifecycle/SingleInstance.h"
#include "notify/ActivityLog.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace skedo {
namespace {

// The message boxes' texts, found by lupdate under the "CommandLine" context; log lines stay English.
struct CommandLineText {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// "End": this copy closes its own window; the shutdown then ends the process.
bool endThisCopy()
{
    processFlags().closingByProgram = true;
    releaseInstanceLock();
    callShutdownProgram();
    return false;
}

// Step A1 gives restart a second before this copy ends. The steps run from start-up before the
// application's event loop starts, before any window is shown or timer enabled, in a copy that has
// decided to end: nothing else runs on this thread that the pause could hold up, so a plain, bounded
// sleep is the whole of the wait; a timer would need an event loop only to run nothing.
constexpr std::chrono::milliseconds kHandOverPause{1000};

void pauseBeforeEnding()
{
    Q_ASSERT(QThread::currentThread()->loopLevel() == 0);
    std::this_thread::sleep_for(kHandOverPause);
}

bool startRestart(const QString& command)
{
    return startRestartProgram(command);
}

} // namespace

bool startRestartProgram(const QString& command)
{
    const QString path = restartProgramPath();
    if (!QFileInfo(path).isExecutable())
        return false;
    QProcess restart;
    restart.setProgram(path);
    restart.setArguments({command});
    restart.setWorkingDirectory(dataFolder());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SKEDO_DIR"), dataFolder());
    environment.insert(QStringLiteral("SKEDO_PROGRAM"), skedoProgramPath());
    restart.setProcessEnvironment(environment);
    restart.setStandardInputFile(QProcess::nullDevice());
    return restart.startDetached();
}

namespace {

// The log line (in English) and the message box (in the user's language) of a missing restart program.
void reportMissingRestart(const QString& logLine, const QString& message)
{
    writeLog(logLine);
    tell(PromptIcon::Critical, CommandLineText::tr("Error!"), message);
}

void reportMissingServiceRestart(const char* option)
{
    const QString path = restartProgramPath();
    const QString name = QString::fromLatin1(option);
    reportMissingRestart(QStringLiteral("- Error! Unable to locate %1. If you wish to start Skedo as a service using "
                                        "the %2 command line option, you will need to re-install Skedo to correct "
                                        "this error.")
                             .arg(path, name),
                         CommandLineText::tr("Error! Unable to locate %1. If you wish to start Skedo as a service "
                                             "using the %2 command line option, you will need to re-install Skedo to "
                                             "correct this error.")
                             .arg(path, name));
}

// Step A: the service is installed.
std::optional<bool> serviceSteps(const QString& exact, const QString& normalised, const QString& state)
{
    const bool running = state == servicestate::running;
    if (!anotherCopyRunning() && !running && normalised == QLatin1String("-start")) {
        writeLog(QStringLiteral("- User started Skedo with the -start command line argument."));
        if (!startRestart(QStringLiteral("ss")))
            reportMissingServiceRestart("-start");
        pauseBeforeEnding();
        return endThisCopy();
    }
    if (running && exact != QLatin1String("-m")) {
        if (normalised == QLatin1String("-stop")) {
            writeLog(QStringLiteral("- User terminiated Skedo with the -stop command line argument."));
            ServiceStop(QString(), kServiceName);
        } else if (normalised == QLatin1String("-restart")) {
            writeLog(QStringLiteral("- User restarted Skedo with the -restart command line argument."));
            if (!startRestart(QStringLiteral("rs")))
                reportMissingServiceRestart("-restart");
        }
        return endThisCopy();
    }
    if (markerExists(marker::serviceInstalled))
        emit hooks().showMainWindow(false);
    return std::nullopt;
}

} // namespace

QString normalisedCommandLine(const QString& commandLine)
{
    return trimBlanks(commandLine).toString().toLower();
}

QString restartProgramPath()
{
    return companionProgramPath(QStringLiteral("restart"));
}

bool runCommandLineSteps(const QString& commandLine)
{
    const QString normalised = normalisedCommandLine(commandLine);
    // Taken first, so that of two copies started at the same moment exactly one goes on.
    const bool another = anotherCopyRunning();
    const QString state = ServiceStatus(QString(), kServiceName);
    if (!state.isEmpty()) {
        if (const std::optional<bool> decided = serviceSteps(commandLine, normalised, state))
            return *decided;
    }

    if (normalised == QLatin1String("-stop")) {
        writeLog(QStringLiteral("- User stopped Skedo with the -stop command line argument."));
        // Only a running copy may be asked to stop: a marker left for nobody would end the next
        // start (a logon start) before it ran a single task.
        if (another)
            writeMarker(marker::stop, QStringLiteral("stop"));
        return endThisCopy();
    }
    if (normalised == QLatin1String("-restart")) {
        writeLog(QStringLiteral("- User restarted Skedo with the -restart command line argument."));
        if (!startRestart(QStringLiteral("rs")))
            reportMissingRestart(QStringLiteral("- Error! Unable to locate %1. If you wish to use the -restart command "
                                                "line option, you will need to re-install Skedo to correct this error.")
                                     .arg(restartProgramPath()),
                                 CommandLineText::tr("Error! Unable to locate %1. If you wish to use the -restart "
                                                     "command line option, you will need to re-install Skedo to "
                                                     "correct this error.")
                                     .arg(restartProgramPath()));
        return endThisCopy();
    }

    if (another || state == servicestate::running) {
        writeMarker(marker::bringForward, QStringLiteral("running"));
        if (commandLine == QLatin1String("-m"))
            writeMarker(marker::quietly, QStringLiteral("m"));
        return endThisCopy();
    }
    return true;
}

void applyServiceSteps()
{
    LifecycleSignals& menus = lifecycleSignals();
    emit menus.advancedMenuShown(true);
    const QString state = ServiceStatus(QString(), kServiceName);
    if (state.isEmpty()) {
        emit menus.serviceMenusChanged(true);
        return;
    }
    processFlags().serviceInstalled = true;
    if (runsAsService())
        return;
    bool ok = false;
    const int interval = settings::value(settings::kTimerInterval, QStringLiteral("10000")).toString().toInt(&ok);
    if (!ok || interval < 0 || interval > 32767)
        throw std::runtime_error("the service parameter TimerInterval is not a whole number from 0 to 32767");
    serviceSession().ntSvcInterval = interval;
    emit menus.serviceMenusChanged(false);
    emit menus.exitStopsServiceChanged(state != servicestate::stopped);
}

} // namespace skedo
