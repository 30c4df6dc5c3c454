// logind's word that the machine has woken from a suspend or a hibernation.
#pragma once

#include <QObject>

namespace skedo {

// Listens on the system bus (DBUS_SYSTEM_BUS_ADDRESS when set) for org.freedesktop.login1's
// PrepareForSleep(false). Without a system bus or without logind nothing is ever heard. The
// kernel's wall-clock deadline already wakes the scheduler after a sleep; this second, independent
// word covers the waits the kernel does not own: the fallback timer where no timerfd can be made,
// and a clock that a preloaded library fakes.
class ResumeWatch final : public QObject {
    Q_OBJECT
public:
    explicit ResumeWatch(QObject* parent = nullptr);
    // Whether the match on the system bus was set up.
    bool listening() const { return listening_; }

Q_SIGNALS:
    void resumed();

private Q_SLOTS:
    void prepareForSleep(bool starting);

private:
    bool listening_ = false;
};

} // namespace skedo
