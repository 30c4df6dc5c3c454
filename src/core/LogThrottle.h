// At most one log line per sender and interval, so that a flood cannot push real history out.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace skedo {

class LogThrottle {
public:
    // now: milliseconds of a monotonic clock; the default is the process's own.
    explicit LogThrottle(qint64 intervalMs = 60'000, std::function<qint64()> now = {});

    // Whether a line about key may be written now: the number of lines held back for key since
    // its last written line (0 for none), or nothing when this line is to be held back as well.
    std::optional<int> admit(const QString& key);

    // The text to append to an admitted line: empty, or how many were held back.
    static QString heldBackNote(int held);

private:
    struct Entry {
        qint64 writtenAt = 0;
        int held = 0;
    };
    void forgetQuietKeys(qint64 now);

    qint64 intervalMs_;
    std::function<qint64()> now_;
    QElapsedTimer clock_;
    QHash<QString, Entry> entries_;
};

} // namespace skedo
