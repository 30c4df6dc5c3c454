// The wall-clock deadline a running copy has armed, read from the kernel's view of its timerfd.
#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <algorithm>
#include <unistd.h>

// The seconds left on the process's wall-clock deadline (a timerfd armed absolute and cancelled on
// a set clock, as the kernel shows it in fdinfo); -1 while none is armed. Armed means the first
// tick has run.
inline qint64 armedDeadlineSeconds(qint64 pid)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = QFile::encodeName(fds + QLatin1Char('/') + fd);
        if (::readlink(link.constData(), target, sizeof target - 1) <= 0 ||
            qstrcmp(target, "anon_inode:[timerfd]") != 0)
            continue;
        QFile info(QStringLiteral("/proc/%1/fdinfo/%2").arg(pid).arg(fd));
        if (!info.open(QIODevice::ReadOnly))
            continue;
        bool absoluteAndCancelled = false;
        qint64 left = -1;
        for (const QByteArray& line : info.readAll().split('\n')) {
            if (line.startsWith("settime flags:"))
                absoluteAndCancelled = line.mid(14).trimmed().toInt(nullptr, 8) == 3;
            if (line.startsWith("it_value:")) {
                const QList<QByteArray> parts = line.mid(9).replace('(', ' ').replace(')', ' ').split(',');
                if (parts.value(0).trimmed().toLongLong() != 0 || parts.value(1).trimmed().toLongLong() != 0)
                    left = parts.value(0).trimmed().toLongLong();
            }
        }
        if (absoluteAndCancelled && left >= 0)
            return left;
    }
    return -1;
}

// Whether the armed deadline is the one of a far start: the tick also wakes at midnight (in UTC,
// the zone these runs are given), so late in the day the deadline is midnight.
inline bool armedForFarStart(qint64 pid, const QDateTime& start)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 toMidnight = now.secsTo(QDateTime(now.date().addDays(1), QTime(0, 0), Qt::UTC));
    const qint64 expected = std::min(now.secsTo(start), toMidnight);
    // A minute of slack for the start-up and the look; a deadline that close is never a poll.
    return armedDeadlineSeconds(pid) >= std::max<qint64>(0, expected - 60);
}
