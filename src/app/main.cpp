// The skedo program: the scheduler, in the tray or as a user service.
#include "engine/Scheduler.h"
#include "lifecycle/Startup.h"
#include "lifecycle/TerminationSignals.h"
#include "notify/SmtpTransport.h"
#include "remote/RemoteProtocol.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // Until the windows exist the scheduler needs no display: without one, draw offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skedo"));
    QApplication::setOrganizationName(QStringLiteral("Skedo"));
    skedo::installSmtpTransport();
    skedo::installRemoteProtocol();
    skedo::quitOnTerminationSignals();

    skedo::Scheduler scheduler;
    if (!skedo::runStartup(skedo::commandLineText(QCoreApplication::arguments()), scheduler))
        return 0;
    return QApplication::exec();
}
