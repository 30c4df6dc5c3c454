// The main window's part in the program's life: tmrDisplayTime and its markers, the title clock,
// the close (unload), the Exit command and the warning option.
#include "ui/MainWindow.h"

#include "core/AppState.h"
#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/Prompt.h"
#include "lifecycle/LifecycleSignals.h"
#include "lifecycle/LogonStart.h"
#include "lifecycle/MarkerFiles.h"
#include "lifecycle/ServiceInstall.h"
#include "lifecycle/Shutdown.h"
#include "store/TaskTable.h"
#include "ui/SkipTaskbar.h"
#include "ui/TrayIcon.h"
#include "ui/WaitWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QGroupBox>
#include <QMenu>

#include <exception>

namespace skedo {
namespace {

// Each step of the tick is passed over when it fails; the next one still runs.
template <typename Step> void passOverFailure(const Step& step)
{
    try {
        step();
    } catch (const std::exception&) {
    } catch (...) {
    }
}

// The wait window is painted before the slow systemctl calls; the user's clicks wait, so the
// command cannot be started again from inside itself.
void showPaintedWaitWindow(const QString& caption, const QString& text)
{
    showWaitWindow(caption, text, true);
    for (int i = 0; i < 2; ++i)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void closeToolWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        if (w->isVisible() && (name == QLatin1String("holidayFRM") || name == QLatin1String("frmNetworkMachines")))
            w->close();
    }
}

} // namespace

void frmMain::connectLifecycleItems()
{
    connect(action(QStringLiteral("mnuExit")), &QAction::triggered, this, [] { exitCommand(); });
    // A toggle may refuse (a service holds the logon start): the marks show what the settings row
    // holds afterwards, not what the click made of them.
    connect(action(QStringLiteral("runOnStartMNU")), &QAction::triggered, this, [this] {
        toggleRunAtLogon();
        showOptionMarks();
    });
    connect(action(QStringLiteral("mnuWarnOnExit")), &QAction::triggered, this, [this] {
        toggleWarnOnExit();
        showOptionMarks();
    });
    connect(action(QStringLiteral("mnuNtSvc")), &QAction::triggered, this, [] { installServiceCommand(); });
    connect(action(QStringLiteral("mnuUnNTSvc")), &QAction::triggered, this, [] { uninstallServiceCommand(); });
}

void frmMain::connectLifecycleSignals()
{
    LifecycleSignals* s = &lifecycleSignals();
    connect(s, &LifecycleSignals::closeMainWindow, this, &QWidget::close);
    connect(s, &LifecycleSignals::minimiseMainWindow, this, &QWidget::showMinimized);
    connect(s, &LifecycleSignals::closeToolWindows, this, &closeToolWindows);
    // Painted before the service is asked to stop, which may take a while.
    connect(s, &LifecycleSignals::showStopWait, this,
            [](const QString& text) { showPaintedWaitWindow(kProgramTitle, text); });
    connect(s, &LifecycleSignals::closeStopWait, this, &closeWaitWindow);
    connect(s, &LifecycleSignals::showServiceWait, this, &showPaintedWaitWindow);
    connect(s, &LifecycleSignals::closeServiceWait, this, &closeWaitWindow);
    connect(s, &LifecycleSignals::advancedMenuShown, this,
            [this](bool shown) { findChild<QMenu*>(QStringLiteral("mnuAdvanced"))->menuAction()->setVisible(shown); });
    connect(s, &LifecycleSignals::serviceMenusChanged, this, [this](bool installOffered) {
        action(QStringLiteral("mnuNtSvc"))->setEnabled(installOffered);
        action(QStringLiteral("mnuUnNTSvc"))->setEnabled(!installOffered);
    });
    connect(s, &LifecycleSignals::exitStopsServiceChanged, this, [this](bool stops) {
        action(QStringLiteral("mnuExit"))->setText(stops ? tr("Exit Skedo (stop service)") : tr("Exit Skedo"));
    });
}

void frmMain::showOptionMarks()
{
    action(QStringLiteral("runOnStartMNU"))->setChecked(runAtLogonChecked());
    action(QStringLiteral("mnuWarnOnExit"))->setChecked(warnOnExitChecked());
}

void frmMain::closeEvent(QCloseEvent* event)
{
    if (unloadMainWindow())
        event->accept();
    else
        event->ignore();
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    applySkipTaskbar(this);
    // The clock and the caption were left alone while nobody saw them.
    passOverFailure([this] { showClockInTitle(); });
    passOverFailure([this] { showTaskFrameCaption(); });
    armTitleClock();
    runDisplayTimeWhenNeeded();
}

void frmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    titleClock.stop();
    runDisplayTimeWhenNeeded();
}

void frmMain::armTitleClock()
{
    // A window on no screen has no title anybody reads.
    if (!onScreen_) {
        titleClock.stop();
        return;
    }
    // Just past the next whole second of the clock, so that each tick shows a new second and the
    // shown window wakes once a second for it.
    const int toNextSecond = 1000 - now().time().msec();
    titleClock.start(toNextSecond + kTitleClockLagMs);
}

void frmMain::titleClockTick()
{
    passOverFailure([this] { showClockInTitle(); });
    passOverFailure([this] { showTaskFrameCaption(); });
    if (isVisible())
        armTitleClock();
}

bool frmMain::markersWatched() const
{
    return markerWatch_.directories().contains(QDir(dataFolder()).absolutePath());
}

void frmMain::watchMarkers()
{
    const QString folder = QDir(dataFolder()).absolutePath();
    if (!markerWatch_.directories().contains(folder))
        markerWatch_.addPath(folder);
    runDisplayTimeWhenNeeded();
}

void frmMain::markerFolderChanged()
{
    // A folder removed and made again drops the watch: it is set again, or the poll takes over.
    if (!markersWatched())
        watchMarkers();
    checkMarkers();
}

void frmMain::setOnScreen(bool onScreen)
{
    onScreen_ = onScreen;
    if (!onScreen_)
        titleClock.stop();
    else if (isVisible())
        armTitleClock();
}

void frmMain::runDisplayTimeWhenNeeded()
{
    // Shown, the title clock has a timer of its own; the markers come in through the folder's
    // watch, so the tick polls for them only where the folder cannot be watched.
    if (!markersWatched()) {
        if (!tmrDisplayTime.isActive())
            tmrDisplayTime.start();
    } else {
        tmrDisplayTime.stop();
    }
}

void frmMain::bringForwardFromMarker(bool quietly)
{
    if (quietly) {
        tray_->addTrayIcon();
        hide();
        tray_->stopTimer();
        return;
    }
    clsUtils::SetOnTop(this, true);
    setVisible(true);
    showNormal();
    raise();
    activateWindow();
    tray_->startTimer();
    clsUtils::SetOnTop(this, false);
    tray_->addTrayIcon();
}

void frmMain::confirmServiceInstall()
{
    clsUtils::SetOnTop(this, true);
    setVisible(true);
    showNormal();
    taskTable().at(0, SettingsField::runAtLogon) = QStringLiteral("y");
    writeLogonStart();
    tell(PromptIcon::Information, kProgramTitle,
         tr("The Skedo service has been successfully installed and is currently running."));
    tray_->startTimer();
    clsUtils::SetOnTop(this, false);
    removeMarker(marker::serviceInstalled);
}

void frmMain::showClockInTitle()
{
    const QDateTime current = now();
    setWindowTitle(tr("Skedo 2.0 - ") + datetext::format(current.date(), QStringLiteral("dddd, MMM d, yyyy")) +
                   QLatin1Char(' ') + datetext::longTime(current.time()));
}

void frmMain::showTaskFrameCaption()
{
    Frame1->setTitle(taskTable().taskCount >= 1
                         ? tr("Tasks - Right mouse click task below for additional options.")
                         : tr("Tasks - To add a task, select 'New Task' under the 'File' menu above."));
}

void frmMain::checkMarkers()
{
    // A message box of a step lets this timer fire again; that tick waits for the next one.
    if (inDisplayTick_)
        return;
    inDisplayTick_ = true;
    passOverFailure([this] {
        if (!markerExists(marker::bringForward))
            return;
        bringForwardFromMarker(markerExists(marker::quietly));
        removeMarker(marker::quietly);
        removeMarker(marker::bringForward);
    });
    passOverFailure([this] {
        if (markerExists(marker::serviceInstalled))
            confirmServiceInstall();
    });
    passOverFailure([this] {
        if (!markerExists(marker::stop))
            return;
        processFlags().closingByProgram = true;
        removeMarker(marker::stop);
        close();
    });
    inDisplayTick_ = false;
}

void frmMain::displayTimeTick()
{
    if (inDisplayTick_)
        return;
    checkMarkers();
    passOverFailure([this] { showClockInTitle(); });
    passOverFailure([this] { showTaskFrameCaption(); });
}

} // namespace skedo
