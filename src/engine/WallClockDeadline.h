// A wait for a wall-clock instant that the kernel keeps across a suspend, and that says when the
// wall clock was set.
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <sys/timerfd.h>
#include <sys/types.h>

class QSocketNotifier;

namespace skedo {

// One pending instant at a time, on a timerfd of CLOCK_REALTIME armed with TFD_TIMER_ABSTIME and
// TFD_TIMER_CANCEL_ON_SET: the deadline is the instant itself, not a span of the monotonic clock, so
// a machine that sleeps through it wakes the wait at its resume, and a clock set by the user or by
// time synchronisation is reported (clockChanged) instead of leaving the wait behind.
//
// The instant is given in the program's clock (skedo::now()); it is moved into the C library's
// clock by the difference of the two read together, so a test's clock seam works. Under libfaketime
// the C library's clock is the faked one and the preload itself converts an absolute timerfd
// deadline into the kernel's time, its speed included.
//
// Without a timerfd (an old kernel, a sandbox that refuses it) the wait falls back to a monotonic
// timer of at most kLongestFallbackWait, after which the owner looks at the clock again.
class WallClockDeadline final : public QObject {
    Q_OBJECT
public:
    static constexpr int kLongestFallbackWait = 60000;

    explicit WallClockDeadline(QObject* parent = nullptr);
    ~WallClockDeadline() override;
    WallClockDeadline(const WallClockDeadline&) = delete;
    WallClockDeadline& operator=(const WallClockDeadline&) = delete;

    // Waits for the instant (ms since the epoch, in the program's clock); an instant already past
    // is reached in the next pass of the event loop. Replaces an earlier instant.
    void arm(qint64 instantMs);
    void disarm();
    bool isArmed() const { return armed_; }
    // False when the fallback timer waits instead of the kernel.
    bool usesKernelTimer() const { return fd_ >= 0; }

    // The kernel's timer calls. Tests install their own to play the kernel's answer to a set
    // clock (a read that fails with ECANCELED), which a test cannot cause for real; a deadline
    // made after the install uses them. nullptr restores the real calls.
    struct Kernel {
        std::function<int()> create;                                      // timerfd_create
        std::function<int(int fd, int flags, const itimerspec&)> setTime; // timerfd_settime
        std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    };
    static void setKernel(const Kernel* kernel);

Q_SIGNALS:
    void reached();
    // The wall clock was set (or moved by a step of time synchronisation). The armed instant is
    // dropped: the owner looks at the clock again and arms anew.
    void clockChanged();

private:
    void onReadable();

    const Kernel& kernel_;
    int fd_ = -1;
    bool armed_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer fallback_;
};

} // namespace skedo
