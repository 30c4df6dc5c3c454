// The named operations through which the non-window layers reach the windows.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace skedo {

// Each window fills the hooks it owns when it is created. An empty hook does nothing,
// except shutdownProgram, which then ends the process (see callShutdownProgram).
struct WindowHooks {
    std::function<void()> redrawTaskGrid;
    std::function<void(bool busy)> setBusyCursor;
    std::function<void(const QString& text)> showPaneText;
    // A line came to the top of the pane; alone: the pane was emptied first and holds only it.
    // When filled it is called instead of showPaneText, so that a window grows its pane by the
    // line instead of setting the whole text again.
    std::function<void(const QString& line, bool alone)> paneLineAdded;
    std::function<void(bool minimised)> showMainWindow;
    std::function<void()> showMainTab;
    std::function<void()> refillTaskChoosers;
    std::function<void(int row)> showTaskInEditor;
    std::function<void()> showSelectedTask;
    // The next start of the row has moved to the date and time.
    std::function<void(int row, const QString& date, const QString& time)> reloadEditor;
    std::function<void()> showNewTaskWizard;
    std::function<void(const QStringList& texts)> showHolidayList;
    std::function<void()> addTrayIcon;
    std::function<void()> removeTrayIcon;
    std::function<void()> shutdownProgram;
    std::function<void(const QString& text)> remoteCheckAnswer;
    std::function<void(int compactHeight)> remoteCheckUnreachable;
    // A desktop notice that a task's run failed (the tray icon's message).
    std::function<void(const QString& title, const QString& text)> notifyTaskFailed;
};

WindowHooks& hooks();

// Calls the hook when it is filled; an empty hook is a no-op.
template <typename Hook, typename... Args>
void callHook(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

// shutdownProgram with its fallback: without a window to close, the process ends at once.
void callShutdownProgram();

} // namespace skedo
