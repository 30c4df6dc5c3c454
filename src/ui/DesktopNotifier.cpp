// The failure notice on the desktop's notification service, or the tray balloon without one.
#include "ui/DesktopNotifier.h"

#include "bus/SessionBus.h"
#include "engine/RunHistory.h"
#include "ui/RecentRuns.h"
#include "ui/TrayIcon.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QVariantMap>
#include <QWidget>

namespace skedo {

namespace {
Q_LOGGING_CATEGORY(lcNotices, "skedo.notices")

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

DesktopNotifier::DesktopNotifier(TrayIcon* tray, QWidget* window) : QObject(window), tray_(tray), window_(window)
{
    if (!sessionBusNamed())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString service = QString::fromLatin1(kService);
    const QString path = QString::fromLatin1(kPath);
    connected_ = bus.connect(service, path, kInterface, QStringLiteral("ActionInvoked"), this,
                             SLOT(actionInvoked(uint, QString))) &&
                 bus.connect(service, path, kInterface, QStringLiteral("NotificationClosed"), this,
                             SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifier::notifyTaskFailed(const QString& title, const QString& text, int task, const QString& program)
{
    if (!connected_) {
        fallBack(title, text);
        return;
    }
    // The run was remembered before its notice: the newest run of the task is this one.
    const QList<RunRecord> newest = recentRuns(task, program, 1);
    const std::optional<RunRecord> run =
        newest.isEmpty() || newest.first().output.isEmpty() ? std::nullopt : std::optional(newest.first());

    QStringList actions;
    if (run)
        actions << QString::fromLatin1(kShowOutputAction) << tr("Show Output");
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry));
    QDBusMessage notify = QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                                         kInterface, QStringLiteral("Notify"));
    notify << QStringLiteral("Skedo") << uint(0) << QStringLiteral("skedo") << title << text << actions << hints
           << int(-1);
    // Asked without waiting: a service that is slow to answer must not hold up the scheduler. No
    // service on the bus answers with an error, and the tray shows the notice instead.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, title, text, run] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            qCInfo(lcNotices).noquote() << "no notification service:" << reply.error().name();
            fallBack(title, text);
            return;
        }
        if (run)
            notices_.insert(reply.value(), *run);
    });
}

void DesktopNotifier::fallBack(const QString& title, const QString& text)
{
    if (tray_)
        tray_->showNotice(title, text);
}

void DesktopNotifier::actionInvoked(uint id, const QString& action)
{
    const auto it = notices_.constFind(id);
    if (it == notices_.constEnd() || action != QLatin1String(kShowOutputAction))
        return;
    const RunRecord run = *it;
    notices_.erase(it);
    showOutput(run);
}

void DesktopNotifier::notificationClosed(uint id, uint)
{
    notices_.remove(id);
}

void DesktopNotifier::showOutput(const RunRecord& record)
{
    // The record as it is now: the trimming of the output may have ended since the notice.
    RunRecord current = record;
    for (const RunRecord& r : recentRuns(record.task, record.program, RecentRunsBox::kShown))
        if (r.output == record.output && r.start == record.start)
            current = r;
    auto* viewer = new frmRunOutput(current, window_);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace skedo
