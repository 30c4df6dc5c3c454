// The tray icon of the main window.
#include "ui/TrayIcon.h"

#include "ui/holidayFRM.h"

#include "ui/AppIcon.h"
#include "ui/SkipTaskbar.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QWidget>

namespace skedo {
TrayIcon::TrayIcon(QWidget* mainWindow) : QObject(mainWindow), window_(mainWindow), trayIcon_(this)
{
    setObjectName(QStringLiteral("Picture1"));
    trayIcon_.setObjectName(QStringLiteral("trayIcon"));
    tmrSystemTrayIcon.setObjectName(QStringLiteral("tmrSystemTrayIcon"));
    tmrSystemTrayIcon.setInterval(kInterval);
    connect(&tmrSystemTrayIcon, &QTimer::timeout, this, &TrayIcon::tick);
    connect(&trayIcon_, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
    window_->installEventFilter(this);
}

bool TrayIcon::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window_ && event->type() == QEvent::WindowStateChange)
        follow();
    return QObject::eventFilter(watched, event);
}

void TrayIcon::follow()
{
    // While the window is shown the tick would only set the same icon again (the tray keeps it,
    // and takes it back by itself after a restart of the notification area).
    if (armed_ && trayIcon_.isVisible() && window_->isMinimized()) {
        if (!tmrSystemTrayIcon.isActive())
            tmrSystemTrayIcon.start();
    } else {
        tmrSystemTrayIcon.stop();
    }
}

QString TrayIcon::tipText()
{
    return QCoreApplication::translate("frmMain", "Skedo! (right mouse click to maximize)");
}

bool TrayIcon::addTrayIcon()
{
    trayIcon_.setIcon(applicationIcon());
    trayIcon_.setToolTip(tipText());
    added_ = QSystemTrayIcon::isSystemTrayAvailable();
    if (!added_)
        return false;
    trayIcon_.show();
    startTimer();
    // Out of the task bar from now on, also while the window is shown.
    setSkipTaskbar(window_, true);
    return true;
}

void TrayIcon::removeTrayIcon()
{
    trayIcon_.hide();
    follow();
}

void TrayIcon::tick()
{
    if (trayIcon_.isVisible())
        trayIcon_.setIcon(applicationIcon());
    // Without an icon to bring it back, a hidden window would be out of the user's reach.
    if (window_->isMinimized() && trayIcon_.isVisible()) {
        window_->hide();
        stopTimer();
        return;
    }
    follow();
}

bool TrayIcon::showNotice(const QString& title, const QString& text)
{
    if (!trayIcon_.isVisible() || !QSystemTrayIcon::supportsMessages())
        return false;
    trayIcon_.showMessage(title, text, QSystemTrayIcon::Warning);
    return true;
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    // The right button; moves, the left button, the middle button and double clicks do nothing.
    if (reason != QSystemTrayIcon::Context)
        return;
    if (!window_->isVisible()) {
        window_->showNormal();
        for (int i = 0; i < 2; ++i) {
            window_->raise();
            window_->activateWindow();
        }
    }
    frontHolidayEditor();
    startTimer();
}

void TrayIcon::startTimer()
{
    armed_ = trayIcon_.isVisible();
    follow();
}

void TrayIcon::stopTimer()
{
    armed_ = false;
    follow();
}

} // namespace skedo
