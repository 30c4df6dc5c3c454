// The signals through which the non-window layers reach the windows.
#pragma once

#include <QMetaMethod>
#include <QObject>
#include <QString>
#include <QStringList>

namespace skedo {

// The lower layers emit; the main window and the windows it opens connect once, with themselves as
// the context, so a connection ends with its window. A signal nobody connects does nothing, except
// shutdownProgram, whose emission through callShutdownProgram then ends the process.
class WindowHooks final : public QObject {
    Q_OBJECT
public:
    // Whether a window listens to the signal (the New Task command is offered only when one does).
    template <typename Signal> bool heard(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }

signals:
    void redrawTaskGrid();
    void setBusyCursor(bool busy);
    void showPaneText(const QString& text);
    // A line came to the top of the pane; alone: the pane was emptied first and holds only it. When
    // heard it is emitted instead of showPaneText, so that a window grows its pane by the line instead
    // of setting the whole text again.
    void paneLineAdded(const QString& line, bool alone);
    void showMainWindow(bool minimised);
    void showMainTab();
    void refillTaskChoosers();
    void showTaskInEditor(int row);
    void showSelectedTask();
    // The next start of the row has moved to the date and time.
    void reloadEditor(int row, const QString& date, const QString& time);
    void showNewTaskWizard();
    void showHolidayList(const QStringList& texts);
    void addTrayIcon();
    void removeTrayIcon();
    void shutdownProgram();
    void remoteCheckAnswer(const QString& text);
    void remoteCheckUnreachable(int compactHeight);
    // A desktop notice that a run failed, of the task with this number and program (its newest
    // run in the run history).
    void notifyTaskFailed(const QString& title, const QString& text, int task, const QString& program);

    // The table changes under the editor; the editor decides what it keeps and what it shows.
    // The new-task record became this row, after refillTaskChoosers and before showTaskInEditor.
    void newTaskAppended(int row);
    // The user confirmed the deletion of this row; the rows after it move up next.
    void taskDeleting(int row);
    // A task is added from outside the windows (over the session bus); outsideAddEnded follows
    // whether or not the task was added.
    void outsideAddStarting();
    void outsideAddEnded();
    // Task n was changed from outside the windows, after refillTaskChoosers and before the save.
    void taskChangedOutside(int n);
};

WindowHooks& hooks();

// shutdownProgram with its fallback: without a window to close, the process ends at once.
void callShutdownProgram();

} // namespace skedo
