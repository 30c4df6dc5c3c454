// The program's source of "now", replaceable so that tests set the time.
#pragma once

#include <QDateTime>

namespace skedo {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

// A clock that stands still until a test moves it.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime start) : current_(std::move(start)) {}
    QDateTime now() const override { return current_; }
    void set(const QDateTime& moment) { current_ = moment; }
    void advanceSeconds(qint64 seconds) { current_ = current_.addSecs(seconds); }

private:
    QDateTime current_;
};

// The local date and time of the installed clock (the system clock unless replaced).
QDateTime now();
void setClock(const Clock* installed); // nullptr restores the system clock

} // namespace skedo
