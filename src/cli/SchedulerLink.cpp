// The bus first, then the lock, again and again for a few seconds: a copy that holds the lock
// may still be starting, and another command may hold it for the moment of its change. A command
// takes the lock marked as a command's, so that a copy starting meanwhile waits for it to end
// rather than taking it for a running copy.
#include "cli/SchedulerLink.h"

#include "bus/BusNames.h"
#include "bus/SessionBus.h"
#include "cli/CliCommands.h"
#include "cli/CliData.h"
#include "core/DataFolder.h"
#include "lifecycle/SingleInstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace skedo::cli {
namespace {

struct SchedulerLinkText {
    Q_DECLARE_TR_FUNCTIONS(SchedulerLink)
};

// How long a held lock may go without an answer on the bus before the command gives up.
constexpr auto kAnswerWait = std::chrono::seconds(10);
constexpr int kCallTimeoutMs = 30000;

// For tests only: while the file that SKEDO_TEST_HOLD_LOCK_WHILE names exists, a command that has
// taken the lock holds it before changing anything, so that a test can start a copy during a
// command's hold. Bounded, so that a file left behind cannot keep a command from ending.
constexpr auto kTestHoldAtMost = std::chrono::seconds(60);

void holdLockForTest()
{
    const QString whileExists = qEnvironmentVariable("SKEDO_TEST_HOLD_LOCK_WHILE");
    if (whileExists.isEmpty())
        return;
    const auto giveUp = std::chrono::steady_clock::now() + kTestHoldAtMost;
    while (QFileInfo::exists(whileExists) && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

QString canonical(const QString& folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QFileInfo(folder).absoluteFilePath() : path;
}

QDBusMessage call(const QString& method, const QVariantList& arguments, int timeoutMs)
{
    if (!sessionBusNamed())
        return QDBusMessage::createError(QDBusError::Disconnected, QString());
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage message =
        QDBusMessage::createMethodCall(busnames::service, busnames::path, busnames::interface, method);
    message.setArguments(arguments);
    // Block waits for the answer without running an event loop.
    return bus.isConnected() ? bus.call(message, QDBus::Block, timeoutMs)
                             : QDBusMessage::createError(QDBusError::Disconnected, QString());
}

// A copy answers on the bus for this very data folder (another folder's copy is not this one's).
bool schedulerAnswers()
{
    const QDBusMessage reply = call(QStringLiteral("DataFolder"), {}, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return canonical(reply.arguments().constFirst().toString()) == canonical(dataFolderWithoutCreating());
}

} // namespace

Reach reachTasks(bool schedulerOnly)
{
    const auto giveUp = std::chrono::steady_clock::now() + kAnswerWait;
    for (;;) {
        if (schedulerAnswers())
            return Reach::Scheduler;
        resetInstanceLock();
        if (!anotherCopyRunning(LockTaker::Command)) {
            if (!schedulerOnly) {
                holdLockForTest();
                return Reach::File;
            }
            releaseInstanceLock();
            refuse(SchedulerLinkText::tr("Skedo is not running"));
            return Reach::Refused;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            refuse(SchedulerLinkText::tr("Skedo holds the lock of %1 but does not answer on the session bus")
                       .arg(dataFolderWithoutCreating()));
            return Reach::Refused;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

SchedulerReply callScheduler(const QString& method, const QVariantList& arguments)
{
    SchedulerReply result;
    const QDBusMessage reply = call(method, arguments, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        result.ok = true;
        result.values = reply.arguments();
        return result;
    }
    result.error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    if (result.error.isEmpty())
        result.error = SchedulerLinkText::tr("Skedo did not answer");
    return result;
}

} // namespace skedo::cli
