// The tray icon of the main window.
#include "ui/TrayIcon.h"

#include "ui/SkipTaskbar.h"
#include "ui/UiCommands.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace skedo {
namespace {

// A clock face, drawn once: the program carries no image files of its own.
QIcon trayImage()
{
    static const QIcon icon = [] {
        QPixmap picture(32, 32);
        picture.fill(Qt::transparent);
        QPainter paint(&picture);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setPen(QPen(QColor(0x1f, 0x3a, 0x93), 2));
        paint.setBrush(QColor(0x4f, 0x8f, 0xe8));
        paint.drawEllipse(QRectF(2, 2, 28, 28));
        paint.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        paint.drawLine(QPointF(16, 16), QPointF(16, 7));
        paint.drawLine(QPointF(16, 16), QPointF(23, 19));
        return QIcon(picture);
    }();
    return icon;
}

// The holiday editor, when one is open (found by its window name, so that it needs no wiring).
QWidget* visibleHolidayEditor()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("holidayFRM") && w->isVisible())
            return w;
    }
    return nullptr;
}

} // namespace

TrayIcon::TrayIcon(QWidget* mainWindow) : QObject(mainWindow), window_(mainWindow), trayIcon_(this)
{
    setObjectName(QStringLiteral("Picture1"));
    trayIcon_.setObjectName(QStringLiteral("trayIcon"));
    tmrSystemTrayIcon.setObjectName(QStringLiteral("tmrSystemTrayIcon"));
    tmrSystemTrayIcon.setInterval(kInterval);
    connect(&tmrSystemTrayIcon, &QTimer::timeout, this, &TrayIcon::tick);
    connect(&trayIcon_, &QSystemTrayIcon::activated, this, &TrayIcon::activated);
}

QString TrayIcon::tipText()
{
    return QCoreApplication::translate("frmMain", "Skedo! (right mouse click to maximize)");
}

bool TrayIcon::addTrayIcon()
{
    trayIcon_.setIcon(trayImage());
    trayIcon_.setToolTip(tipText());
    added_ = QSystemTrayIcon::isSystemTrayAvailable();
    if (!added_)
        return false;
    trayIcon_.show();
    tmrSystemTrayIcon.start();
    // Out of the task bar from now on, also while the window is shown.
    setSkipTaskbar(window_, true);
    return true;
}

void TrayIcon::removeTrayIcon()
{
    trayIcon_.hide();
}

void TrayIcon::tick()
{
    if (trayIcon_.isVisible())
        trayIcon_.setIcon(trayImage());
    if (window_->isMinimized()) {
        window_->hide();
        tmrSystemTrayIcon.stop();
    }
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
    if (uiCommands().frontHolidayEditor) {
        uiCommands().frontHolidayEditor();
    } else if (QWidget* holidays = visibleHolidayEditor()) {
        holidays->showNormal();
        holidays->raise();
        holidays->activateWindow();
    }
    tmrSystemTrayIcon.start();
}

} // namespace skedo
