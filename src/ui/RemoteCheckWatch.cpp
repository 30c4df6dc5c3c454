// A check that gets no answer ends after a time limit, as an unreachable machine, instead of staying open.
#include "ui/RemoteCheckWatch.h"

#include "core/WindowHooks.h"
#include "remote/RemoteCheck.h"
#include "remote/RemoteProtocol.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace skedo {
namespace {

std::function<void()>& endedHandler()
{
    static std::function<void()> handler;
    return handler;
}

QTimer& limitTimer()
{
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, [] {
            // No answer in time: reported like an answer that never arrives.
            if (remoteState().validatingRemote)
                emit hooks().remoteCheckUnreachable(kUnreachableOnReceive);
        });
    }
    return *timer;
}

void afterCheckStep()
{
    if (remoteState().validatingRemote)
        return;
    limitTimer().stop();
    if (endedHandler())
        endedHandler()();
}

} // namespace

int& checkTimeLimitMs()
{
    static int limit = 10000;
    return limit;
}

void startWindowCheck(int taskNumber, const QString& host)
{
    startRemoteCheck(taskNumber, host);
    watchRunningCheck();
}

void watchRunningCheck()
{
    if (remoteState().validatingRemote)
        limitTimer().start(checkTimeLimitMs());
}

void abandonCheck()
{
    limitTimer().stop();
    remoteState().validatingRemote = false;
}

void installCheckWatch(std::function<void()> onCheckEnded)
{
    endedHandler() = std::move(onCheckEnded);
    // The watch takes the place of the plain handler, which it calls itself.
    QObject::disconnect(&hooks(), &WindowHooks::remoteCheckAnswer, nullptr, nullptr);
    QObject::disconnect(&hooks(), &WindowHooks::remoteCheckUnreachable, nullptr, nullptr);
    QObject::connect(&hooks(), &WindowHooks::remoteCheckAnswer, [](const QString& text) {
        // A final answer ends the wait at once: its handling may open modal windows of its own.
        if (text == QLatin1String("-p") || text == QLatin1String("-f"))
            limitTimer().stop();
        remoteCheckAnswer(text);
        afterCheckStep();
    });
    QObject::connect(&hooks(), &WindowHooks::remoteCheckUnreachable, [](int compactHeight) {
        remoteCheckUnreachable(compactHeight);
        afterCheckStep();
    });
}

void removeCheckWatch()
{
    endedHandler() = nullptr;
    limitTimer().stop();
    installRemoteCheck();
}

} // namespace skedo
