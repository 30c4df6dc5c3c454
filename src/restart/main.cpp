// The restart program: "is" and "ss" start the user service, "rs" restarts it or the tray copy.
#include "lifecycle/SystemdService.h"
#include "lifecycle/TerminationSignals.h"
#include "restart/RestartJob.h"
#include "restart/RestartWindow.h"
#include "ui/MessageBoxPrompt.h"
#include "ui/Translations.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[])
{
    skedo::ignoreBrokenPipes();
    // Without a display restart works headless: its messages go to standard error.
    const bool headless = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("restart"));
    QApplication::setOrganizationName(QStringLiteral("Skedo"));
    QApplication::setQuitOnLastWindowClosed(false);
    skedo::installTranslations();
    const bool onScreen = QGuiApplication::platformName() != QLatin1String("offscreen");
    if (onScreen)
        skedo::installMessageBoxPrompt();
    skedo::installSystemdService();

    skedo::RestartWindow window;
    skedo::RestartJob job(skedo::restartCommand(QCoreApplication::arguments()));
    window.follow(job);
    if (onScreen) {
        window.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
    }
    if (!job.load())
        return 0;
    QObject::connect(&job, &skedo::RestartJob::finished, &app, [] { QCoreApplication::exit(0); });
    return QApplication::exec();
}
