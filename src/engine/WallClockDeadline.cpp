// The timerfd behind the scheduler's wait for the next start, and its fallback.
#include "engine/WallClockDeadline.h"

#include "core/Clock.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace skedo {
namespace {

const WallClockDeadline::Kernel& realKernel()
{
    static const WallClockDeadline::Kernel kernel{
        [] { return ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC); },
        [](int fd, int flags, const itimerspec& value) { return ::timerfd_settime(fd, flags, &value, nullptr); },
        [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); }};
    return kernel;
}

const WallClockDeadline::Kernel*& installedKernel()
{
    static const WallClockDeadline::Kernel* kernel = nullptr;
    return kernel;
}

constexpr qint64 kNsPerMs = 1000000;
constexpr qint64 kNsPerSecond = 1000000000;

} // namespace

void WallClockDeadline::setKernel(const Kernel* kernel)
{
    installedKernel() = kernel;
}

WallClockDeadline::WallClockDeadline(QObject* parent)
    : QObject(parent), kernel_(installedKernel() ? *installedKernel() : realKernel())
{
    fallback_.setSingleShot(true);
    fallback_.setTimerType(Qt::PreciseTimer);
    connect(&fallback_, &QTimer::timeout, this, [this] {
        armed_ = false;
        emit reached();
    });
    fd_ = kernel_.create();
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &WallClockDeadline::onReadable);
    }
}

WallClockDeadline::~WallClockDeadline()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void WallClockDeadline::arm(qint64 instantMs)
{
    armed_ = true;
    const qint64 programNowMs = now().toMSecsSinceEpoch();
    if (fd_ >= 0) {
        // Read after the program's clock, so the deadline is never early: at most the part of a
        // millisecond between the two reads late.
        timespec libraryNow{};
        ::clock_gettime(CLOCK_REALTIME, &libraryNow);
        const qint64 libraryNowNs = static_cast<qint64>(libraryNow.tv_sec) * kNsPerSecond + libraryNow.tv_nsec;
        // An all-zero value would disarm the timer instead of firing it at once.
        const qint64 deadlineNs = std::max<qint64>(1, libraryNowNs + (instantMs - programNowMs) * kNsPerMs);
        itimerspec spec{};
        spec.it_value.tv_sec = static_cast<time_t>(deadlineNs / kNsPerSecond);
        spec.it_value.tv_nsec = static_cast<long>(deadlineNs % kNsPerSecond);
        if (kernel_.setTime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, spec) == 0) {
            fallback_.stop();
            return;
        }
    }
    fallback_.start(static_cast<int>(std::clamp<qint64>(instantMs - programNowMs, 0, kLongestFallbackWait)));
}

void WallClockDeadline::disarm()
{
    armed_ = false;
    fallback_.stop();
    if (fd_ >= 0) {
        const itimerspec off{};
        kernel_.setTime(fd_, 0, off);
    }
}

void WallClockDeadline::onReadable()
{
    std::uint64_t expirations = 0;
    const ssize_t got = kernel_.read(fd_, &expirations, sizeof expirations);
    if (got == static_cast<ssize_t>(sizeof expirations)) {
        armed_ = false;
        emit reached();
    } else if (got < 0 && errno == ECANCELED) {
        armed_ = false;
        emit clockChanged();
    }
    // EAGAIN: the instant was re-armed between the wake-up and the read; nothing is due.
}

} // namespace skedo
