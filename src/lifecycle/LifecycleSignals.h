// The signals through which the exit, the unload and the service commands reach the main window.
#pragma once

#include <QObject>
#include <QString>

namespace skedo {

// The lifecycle layer emits; the main window connects once, with itself as the context. A signal
// nobody connects does nothing: without a window there is nothing to close, minimise or paint, and
// the service menus are the window's own state, which it starts as a copy without a service shows
// them.
class LifecycleSignals final : public QObject {
    Q_OBJECT
signals:
    // Close the main window; its unload (unloadMainWindow) then runs.
    void closeMainWindow();
    void minimiseMainWindow();
    // The holiday editor and the machine browser, as the main window unloads.
    void closeToolWindows();
    // The wait window while the service stops, painted before the stop is asked for.
    void showStopWait(const QString& text);
    void closeStopWait();
    // The wait window of the service install and uninstall, painted before the slow calls.
    void showServiceWait(const QString& caption, const QString& text);
    void closeServiceWait();

    // The Advanced menu with the service items is shown.
    void advancedMenuShown(bool shown);
    // installOffered: mnuNtSvc is enabled and mnuUnNTSvc disabled; otherwise the reverse.
    void serviceMenusChanged(bool installOffered);
    // The Exit command stops the service too, and its caption says so.
    void exitStopsServiceChanged(bool stops);
};

LifecycleSignals& lifecycleSignals();

} // namespace skedo
