// A failed run told to the desktop: through the session bus's notification service with a
// "Show Output" action, the tray icon's balloon where no such service answers.
#pragma once

#include "engine/RunRecord.h"

#include <QHash>
#include <QObject>
#include <QString>

class QWidget;

namespace skedo {

class TrayIcon;

class DesktopNotifier final : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.Notifications";
    static constexpr const char* kPath = "/org/freedesktop/Notifications";
    static constexpr const char* kShowOutputAction = "show-output";
    // The desktop entry the notice belongs to (its file name without ".desktop").
    static constexpr const char* kDesktopEntry = "org.skedo.skedo";

    // Opens output viewers over `window`; falls back to the balloon of `tray`.
    DesktopNotifier(TrayIcon* tray, QWidget* window);

    // The notice of the newest run of this task (number and program as the run had them).
    void notifyTaskFailed(const QString& title, const QString& text, int task, const QString& program);
    // Opens the output viewer of a run (the newest known state of its record).
    void showOutput(const RunRecord& record);

    // The service's ids of the notices on screen whose action still opens an output (tests).
    QList<uint> openNotices() const { return notices_.keys(); }

private Q_SLOTS:
    // The service's signals, for every client's notices: only ours are in notices_.
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    void fallBack(const QString& title, const QString& text);

    TrayIcon* tray_;
    QWidget* window_;
    QHash<uint, RunRecord> notices_; // the service's notice id -> the run it tells of
    bool connected_ = false;
};

} // namespace skedo
