// The outbox's worker: sends in order, hands every result back by a queued signal.
#include "notify/SmtpOutbox.h"

#include <QCoreApplication>
#include <QPointer>

namespace skedo {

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
    drainBound_.setSingleShot(true);
    connect(&drainBound_, &QTimer::timeout, this, &SmtpOutbox::abandon);
    worker_ = std::thread([this] { work(); });
}

SmtpOutbox::~SmtpOutbox()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        cancelled_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

QString SmtpOutbox::abandonedReason()
{
    return QStringLiteral("the program ended before the message could be sent");
}

void SmtpOutbox::post(const QString& recipient, Transfer transfer)
{
    waiting_.push_back(recipient);
    ++posted_;
    {
        std::lock_guard guard(lock_);
        queue_.push_back({generation_, recipient, std::move(transfer)});
    }
    wake_.notify_one();
}

void SmtpOutbox::whenHandled(std::function<void()> then)
{
    if (waiting_.empty())
        then();
    else
        handledWaits_.push_back({posted_, std::move(then)});
}

void SmtpOutbox::drain(std::chrono::milliseconds bound, std::function<void()> then)
{
    if (waiting_.empty() && !afterDrain_) {
        then();
        return;
    }
    if (afterDrain_) {
        afterDrain_ = [first = std::move(afterDrain_), then = std::move(then)] {
            first();
            then();
        };
        return;
    }
    afterDrain_ = std::move(then);
    drainBound_.start(bound);
}

void SmtpOutbox::work()
{
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        cancelled_ = false;
        guard.unlock();
        const QString failure = job.transfer(cancelled_);
        guard.lock();
        // Once the application is going, nobody is left to handle the result.
        if (!stopping_)
            Q_EMIT transferDone(job.generation, job.recipient, failure);
    }
}

void SmtpOutbox::handleDone(quint64 generation, const QString& recipient, const QString& failure)
{
    // A result of a message already given up at the drain's bound; its line has been written.
    if (generation != generation_ || waiting_.empty())
        return;
    waiting_.pop_front();
    ++handled_;
    Q_EMIT finished(recipient, failure);
    runHandledWaits();
}

void SmtpOutbox::runHandledWaits()
{
    std::vector<HandledWait> due;
    std::erase_if(handledWaits_, [&](HandledWait& wait) {
        if (wait.upTo > handled_)
            return false;
        due.push_back(std::move(wait));
        return true;
    });
    // Queued: a wait may show a box, whose own event loop must not run inside this handler.
    for (HandledWait& wait : due)
        QMetaObject::invokeMethod(this, std::move(wait.then), Qt::QueuedConnection);
    if (afterDrain_ && waiting_.empty()) {
        drainBound_.stop();
        QMetaObject::invokeMethod(this, std::exchange(afterDrain_, {}), Qt::QueuedConnection);
    }
}

void SmtpOutbox::abandon()
{
    {
        std::lock_guard guard(lock_);
        queue_.clear();
        ++generation_;
        cancelled_ = true;
    }
    const std::deque<QString> givenUp = std::exchange(waiting_, {});
    handled_ = posted_;
    handledWaits_.clear();
    for (const QString& recipient : givenUp)
        Q_EMIT finished(recipient, abandonedReason());
    if (afterDrain_)
        QMetaObject::invokeMethod(this, std::exchange(afterDrain_, {}), Qt::QueuedConnection);
}

} // namespace skedo
