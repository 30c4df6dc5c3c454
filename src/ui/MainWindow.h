// The main window frmMain: the tab control with the task grid and the message pane, the menus,
// the toolbar and the grid's right-click menu; the home of the settings editor.
#pragma once

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QTimer>

class QAction;
class QGroupBox;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolBar;

namespace skedo {

class Scheduler;
class TaskEditor;
class DesktopNotifier;
class TrayIcon;
class TaskGridModel;
class TaskGridView;

class frmMain final : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The operations of the window hooks. The hook asks for a redraw (requestGridRedraw); the
    // grid is rebuilt once in the next pass of the event loop however many refreshes asked, or
    // at once when something reads the grid before that.
    void redrawTaskGrid();
    void requestGridRedraw();
    void flushGridRedraw();
    // The busy pointer goes on at once and off in the next pass of the event loop, unless a new
    // launch has asked for it again by then.
    void setBusyCursor(bool busy);
    void showPaneText(const QString& text);
    // A line came to the top of the pane (alone: the pane was emptied first). The lines of one
    // pass reach the document together, in the next pass (flushPane).
    void addPaneLine(const QString& line, bool alone);
    void flushPane();
    void showMainWindow(bool minimised);
    void showMainTab();

    void sortTasks(const QString& key);
    void deleteCurrentTask();

    // Commands of the menus, the toolbar and the grid.
    void newTaskCommand();
    void editTaskCommand();
    void gridDoubleClicked();
    void gridDeletePressed();
    void gridRightReleased(const QPoint& globalPos);
    // Sets the right-click menu's captions and visibility for the selected task (0-based row);
    // false when there is no usable selection.
    bool preparePopUp();
    void helpCommand();
    void aboutCommand();
    void toolbarButton(const QString& key);

    // The help page installed beside the program.
    static QString helpFilePath();

    // The tick of tmrDisplayTime: the marker files, the title clock and the Frame1 caption. The
    // timer runs only while the data folder cannot be watched; the watch otherwise brings the
    // markers in as they are written, and the shown window's clock is titleClock.
    void displayTimeTick();
    static constexpr int kDisplayTimeInterval = 1500;
    // Whether the data folder's watch notices the markers (else tmrDisplayTime polls for them).
    bool markersWatched() const;
    // Whether a shown window reaches anybody's eyes: false on a platform without a screen (the
    // headless program draws offscreen), where a title clock would only cost wake-ups.
    void setOnScreen(bool onScreen);
    // The check marks of runOnStartMNU and mnuWarnOnExit from the settings row.
    void showOptionMarks();
    // The scheduler whose timers the grid's sort holds while it moves rows; none in some tests.
    void driveScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

    // The title clock of the shown window: it ticks just past each whole second of the clock
    // (the title shows seconds), and not while the window is hidden.
    QTimer titleClock;
    static constexpr int kTitleClockLagMs = 2;
    void titleClockTick();

    TaskEditor* editor() const { return editor_; }
    TrayIcon* tray() const { return tray_; }
    DesktopNotifier* notifier() const { return notifier_; }
    QTimer tmrDisplayTime;
    // The grid and its model, brought up to date with the table first.
    TaskGridView* grid();
    TaskGridModel* gridModel();
    QMenu* popUpMenu() const { return mnuPopUp; }
    QAction* action(const QString& name) const;
    // The number of the task selected in the grid; 0 when none.
    int selectedTaskNumber();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildTabs();
    void buildMenus();
    void buildToolbar();
    void buildPopUp();
    void fillHooks();
    QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {});
    void addSeparator(QMenu* menu, const char* name);
    void popUpEdit();
    void showNoTaskToEdit();
    // The Exit, option and service items call the lifecycle's commands.
    void connectLifecycleItems();
    // The exit, the unload and the service commands reach this window through lifecycleSignals().
    void connectLifecycleSignals();
    void bringForwardFromMarker(bool quietly);
    void confirmServiceInstall();
    void showClockInTitle();
    void showTaskFrameCaption();
    void checkMarkers();
    void watchMarkers();
    void markerFolderChanged();
    void runDisplayTimeWhenNeeded();
    void settleBusyCursor();
    void armTitleClock();
    void showBusyPointer(bool busy);

    QTabWidget* SSTab1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    TaskGridView* lstTasks = nullptr;
    TaskGridModel* model_ = nullptr;
    QPlainTextEdit* msgTXT = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QMenu* mnuPopUp = nullptr;
    TaskEditor* editor_ = nullptr;
    QMap<QString, QAction*> actions_;
    int popUpRow_ = 0; // the task the right-click menu was prepared for
    QString helpFile_;
    TrayIcon* tray_ = nullptr;
    Scheduler* scheduler_ = nullptr;
    DesktopNotifier* notifier_ = nullptr;
    bool inDisplayTick_ = false;
    bool onScreen_ = true;
    QFileSystemWatcher markerWatch_;
    bool gridRedrawPending_ = false;
    bool busyWanted_ = false;     // what the last setBusyCursor asked for
    bool busyShown_ = false;      // the busy pointer is on
    bool busyOffPending_ = false; // settleBusyCursor is queued
    QStringList paneLines_;       // pane lines not yet in the document, oldest first
    bool paneRestart_ = false;    // the pane was emptied before paneLines_
    bool paneFlushPending_ = false;
};

// clsUtils: SetOnTop places a window into or out of the always-on-top band, keeping its geometry.
class clsUtils {
public:
    static void SetOnTop(QWidget* window, bool onTop);
};

} // namespace skedo
