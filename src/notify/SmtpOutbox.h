// The messages on their way out: one worker thread sends them in order, and each result comes
// back to the thread that posted it through a queued signal.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace skedo {

class SmtpOutbox final : public QObject {
    Q_OBJECT
public:
    // Runs on the worker thread; returns why the message was not sent, empty when it was. It
    // gives up soon (with any reason) once cancelled reads true.
    using Transfer = std::function<QString(const std::atomic<bool>& cancelled)>;

    // The outbox of the application, made on first use and ended with it; nullptr without an
    // application object.
    static SmtpOutbox* instance();

    // Queues a transfer behind those posted before it. Call from the application's thread.
    void post(const QString& recipient, Transfer transfer);
    // No transfer queued, running or waiting for its result to be handled.
    bool idle() const { return waiting_.empty(); }

    // Runs then once every message posted so far has its outcome handled (finished emitted):
    // at once when none is on its way, else from a later pass of the event loop, so that it may
    // show a box without running inside the outbox's own handler.
    void whenHandled(std::function<void()> then);

    // The program is ending: then runs once every message posted so far has its outcome, or once
    // bound has passed. At the bound the transfer under way is cut short and the messages not
    // done are given up, each with finished(recipient, abandonedReason) in the order posted;
    // waits of whenHandled are dropped then, since their windows are gone.
    void drain(std::chrono::milliseconds bound, std::function<void()> then);
    // The drain's bound reached now: gives up every message not done, as described above.
    void abandon();
    static QString abandonedReason();

Q_SIGNALS:
    // On the application's thread, in the order posted: the outcome of one transfer.
    void finished(const QString& recipient, const QString& failure);
    // Emitted from the worker; connected queued to the application's thread.
    void transferDone(quint64 generation, const QString& recipient, const QString& failure);

private:
    explicit SmtpOutbox(QObject* parent);
    ~SmtpOutbox() override;

    struct Job {
        quint64 generation = 0;
        QString recipient;
        Transfer transfer;
    };
    void work();
    void handleDone(quint64 generation, const QString& recipient, const QString& failure);
    void runHandledWaits();

    // Shared with the worker, under lock_.
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    quint64 generation_ = 0; // raised when the messages on their way are given up
    std::atomic<bool> cancelled_{false};
    std::thread worker_;

    // The application's thread only.
    std::deque<QString> waiting_; // recipients posted whose outcome is not handled yet
    quint64 posted_ = 0;
    quint64 handled_ = 0;
    struct HandledWait {
        quint64 upTo;
        std::function<void()> then;
    };
    std::vector<HandledWait> handledWaits_;
    QTimer drainBound_;
    std::function<void()> afterDrain_;
};

} // namespace skedo
