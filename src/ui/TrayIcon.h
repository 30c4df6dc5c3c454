// The tray icon: its add and removal, tmrSystemTrayIcon that hides a minimised main window, and the
// right click that brings the window back. The timer is armed while the icon can take the window;
// it only runs once the window is minimised, so that a shown window is never woken by it.
#pragma once

#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

class QWidget;

namespace skedo {

class TrayIcon final : public QObject {
    Q_OBJECT
public:
    static constexpr int kInterval = 500;

    // The tray icon of the given main window.
    explicit TrayIcon(QWidget* mainWindow);

    // Adds the icon; false (and nothing else happens) when there is no notification area.
    bool addTrayIcon();
    void removeTrayIcon();
    // The tick of tmrSystemTrayIcon: refresh the icon, hide a minimised window.
    void tick();
    // Arms tmrSystemTrayIcon while the icon is in a notification area; without one the tick would
    // have nothing to refresh and no icon to hide the window behind, so it stays off.
    void startTimer();
    // Disarms it: a minimise leaves the window where it is.
    void stopTimer();
    // Whether a minimise hides the window (the timer is armed); the timer itself runs only from
    // the minimise until its tick.
    bool armed() const { return armed_; }
    // A notification of the icon; only the right button brings the window back.
    void activated(QSystemTrayIcon::ActivationReason reason);
    // A balloon of the icon (the desktop's notification service where one runs); nothing while the
    // icon is not shown. True when the message went out.
    bool showNotice(const QString& title, const QString& text);

    bool lastAddSucceeded() const { return added_; }
    QSystemTrayIcon& icon() { return trayIcon_; }
    QTimer tmrSystemTrayIcon;

    static QString tipText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs the timer while it is armed, the icon is shown and the window is minimised.
    void follow();

    QWidget* window_;
    QSystemTrayIcon trayIcon_;
    bool added_ = false;
    bool armed_ = false;
};

} // namespace skedo
