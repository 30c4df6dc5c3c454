// The skedo program: the scheduler, in the tray or as a user service.
#include "InformationSwitches.h"
#include "bus/SessionBus.h"
#include "bus/SkedoBus.h"
#include "cli/TerminalCommand.h"
#include "core/LocalZone.h"
#include "engine/RunHistory.h"
#include "engine/Scheduler.h"
#include "lifecycle/ProgramEnd.h"
#include "lifecycle/Startup.h"
#include "lifecycle/SystemdService.h"
#include "lifecycle/TerminationSignals.h"
#include "notify/SmtpTransport.h"
#include "notify/ViewLog.h"
#include "remote/RemoteProtocol.h"
#include "remote/RemoteTransport.h"
#include "ui/AppIcon.h"
#include "ui/DocumentViewer.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxPrompt.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QDBusConnection>

int main(int argc, char* argv[])
{
    skedo::ignoreBrokenPipes();
    if (skedo::answerInformationSwitch(argc, argv))
        return 0;
    // A terminal command runs and ends here, before any scheduler, window or data folder exists.
    if (const std::optional<int> code = skedo::runTerminalCommand(argc, argv, skedo::installTranslations))
        return *code;

    // Without a display (a user service before the desktop starts) the windows draw offscreen and
    // message boxes keep to standard error, since nobody could answer them.
    const bool headless = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    // Read once, not at every local time conversion; its watch reads it again when it changes.
    skedo::localzone::hold();
    QApplication::setApplicationName(QStringLiteral("Skedo"));
    QApplication::setOrganizationName(QStringLiteral("Skedo"));
    QApplication::setApplicationVersion(QStringLiteral(SKEDO_VERSION));
    QApplication::setWindowIcon(skedo::applicationIcon());
    skedo::installTranslations();
    QGuiApplication::setDesktopFileName(QStringLiteral("org.skedo.skedo"));
    // The window hides in the tray and message boxes come and go; only the shutdown ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    skedo::installSmtpTransport();
    skedo::installRemoteProtocol();
    skedo::quitOnTerminationSignals();
    skedo::installSystemdService();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        skedo::installMessageBoxPrompt();
    skedo::setFileOpener([](const QString& path) {
        skedo::openDocument(path);
        return true;
    });

    skedo::Scheduler scheduler;
    // A set clock may come with a new zone (a move, a changed /etc/localtime on a system without a watch).
    QObject::connect(&scheduler, &skedo::Scheduler::clockChanged, [] { skedo::localzone::refresh(); });
    // While the mail on its way gets its last seconds, nothing new starts.
    QObject::connect(&skedo::programEnd(), &skedo::ProgramEnd::ending, &scheduler, &skedo::Scheduler::disableTimers);

    // The window connects the hooks; start-up then fills and shows it.
    skedo::frmMain window;
    window.driveScheduler(&scheduler);
    // Nobody sees a window drawn offscreen: there the markers come through the folder watch alone.
    const QString platform = QGuiApplication::platformName();
    window.setOnScreen(platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"));
    skedo::startRunHistory();
    if (!skedo::runStartup(skedo::commandLineText(QCoreApplication::arguments()), scheduler))
        return 0;
    // Jobs a cluster ran on while the program was not running get their records now.
    skedo::resumeRemoteTransports();
    // Only the copy that stays as the scheduler answers on the session bus; without a session bus
    // (a user service before the desktop, a bare terminal) it runs without the service.
    skedo::SkedoBus bus;
    if (skedo::sessionBusNamed())
        bus.exportOn(QDBusConnection::sessionBus());
    const int code = QApplication::exec();
    skedo::flushRunHistory(); // the records of runs that ended just before
    return code;
}
