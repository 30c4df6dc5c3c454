// The outbox's worker: sends in order, hands every result back by a queued signal.
#include "notify/SmtpOutbox.h"

#include <QCoreApplication>
#include <QPointer>

#include <chrono>
#include <optional>

namespace skedo {
namespace {

// Once the application ends, what is still queued may go out for this long before it is dropped.
constexpr auto kDrainAtExit = std::chrono::seconds(30);

} // namespace

SmtpOutbox* SmtpOutbox::instance()
{
    static QPointer<SmtpOutbox> outbox;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (!outbox)
        outbox = new SmtpOutbox(app);
    return outbox;
}

SmtpOutbox::SmtpOutbox(QObject* parent) : QObject(parent)
{
    connect(this, &SmtpOutbox::transferDone, this, &SmtpOutbox::handleDone, Qt::QueuedConnection);
    worker_ = std::thread([this] { work(); });
}

SmtpOutbox::~SmtpOutbox()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SmtpOutbox::post(const QString& recipient, Transfer transfer)
{
    ++pending_;
    {
        std::lock_guard guard(lock_);
        queue_.push_back({recipient, std::move(transfer)});
    }
    wake_.notify_one();
}

void SmtpOutbox::work()
{
    std::optional<std::chrono::steady_clock::time_point> stopSeen;
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_ && !stopSeen)
            stopSeen = std::chrono::steady_clock::now();
        if (queue_.empty() || (stopSeen && std::chrono::steady_clock::now() - *stopSeen > kDrainAtExit))
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        guard.unlock();
        const QString failure = job.transfer();
        guard.lock();
        // Once the application is going, nobody is left to handle the result.
        if (!stopping_)
            Q_EMIT transferDone(job.recipient, failure);
    }
}

void SmtpOutbox::handleDone(const QString& recipient, const QString& failure)
{
    --pending_;
    Q_EMIT finished(recipient, failure);
}

} // namespace skedo
