// The skedo program: the scheduler, in the tray or as a user service.
#include "core/AppState.h"
#include "core/WindowHooks.h"
#include "store/TaskFile.h"
#include "ui/MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Skedo"));
    QApplication::setOrganizationName(QStringLiteral("Skedo"));

    skedo::frmMain window;
    if (!skedo::loadTaskFile())
        return 0;
    skedo::refreshTaskList();
    skedo::callHook(skedo::hooks().refillTaskChoosers);
    skedo::callHook(skedo::hooks().showSelectedTask);
    skedo::processFlags().formReady = true;
    skedo::callHook(skedo::hooks().showMainWindow, false);
    return QApplication::exec();
}
