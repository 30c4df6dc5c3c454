// The messages on their way out: one worker thread sends them in order, and each result comes
// back to the thread that posted it through a queued signal.
#pragma once

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace skedo {

class SmtpOutbox final : public QObject {
    Q_OBJECT
public:
    // Runs on the worker thread; returns why the message was not sent, empty when it was.
    using Transfer = std::function<QString()>;

    // The outbox of the application, made on first use and ended with it; nullptr without an
    // application object.
    static SmtpOutbox* instance();

    // Queues a transfer behind those posted before it. Call from the application's thread.
    void post(const QString& recipient, Transfer transfer);
    // No transfer queued, running or waiting for its result to be handled.
    bool idle() const { return pending_ == 0; }

Q_SIGNALS:
    // On the application's thread, in the order posted: the outcome of one transfer.
    void finished(const QString& recipient, const QString& failure);
    // Emitted from the worker; connected queued to the application's thread.
    void transferDone(const QString& recipient, const QString& failure);

private:
    explicit SmtpOutbox(QObject* parent);
    ~SmtpOutbox() override;

    struct Job {
        QString recipient;
        Transfer transfer;
    };
    void work();
    void handleDone(const QString& recipient, const QString& failure);

    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread worker_;
    int pending_ = 0; // the application's thread only
};

} // namespace skedo
