// One line per key and interval; the held-back lines are counted and named in the next one.
#include "core/LogThrottle.h"

namespace skedo {
namespace {
// Senders can be forged by the million; past this many keys the quiet ones are forgotten, and
// when all of them are busy every further key shares one line.
constexpr qsizetype kMaxKeys = 1024;
const QString kOtherKeys = QStringLiteral("\x01others");
} // namespace

LogThrottle::LogThrottle(qint64 intervalMs, std::function<qint64()> now) : intervalMs_(intervalMs), now_(std::move(now))
{
    clock_.start();
}

std::optional<int> LogThrottle::admit(const QString& key)
{
    const qint64 now = now_ ? now_() : clock_.elapsed();
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (entries_.size() >= kMaxKeys)
            forgetQuietKeys(now);
        if (entries_.size() >= kMaxKeys && key != kOtherKeys)
            return admit(kOtherKeys);
        entries_.insert(key, Entry{now, 0});
        return 0;
    }
    if (now - it->writtenAt < intervalMs_) {
        ++it->held;
        return std::nullopt;
    }
    const int held = it->held;
    *it = Entry{now, 0};
    return held;
}

QString LogThrottle::heldBackNote(int held)
{
    if (held <= 0)
        return QString();
    return QStringLiteral(" (%1 more like it held back since the last one)").arg(held);
}

void LogThrottle::forgetQuietKeys(qint64 now)
{
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now - it->writtenAt >= intervalMs_)
            it = entries_.erase(it);
        else
            ++it;
    }
}

} // namespace skedo
