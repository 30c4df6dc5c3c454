// Changes of the clock in four zones, both ways, for the tests of the daylight-saving rule.
#pragma once

#include "engine/NextStart.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <cstdlib>

namespace skedo::test {

inline constexpr qint64 kMinute = 60'000;

// A change of a zone's clock: on `day`, at the instant `jump`, the clock reading `from` becomes
// `to` (forward: 02:00 becomes 03:00; back: 03:00 becomes 02:00).
struct ClockShift {
    const char* name;
    const char* zone;
    QDate day;
    QDateTime jump; // UTC
    QTime from;
    QTime to;

    bool forward() const { return to > from; }
    int shift() const { return std::abs(from.secsTo(to)) / 60; } // minutes
    qint64 jumpMs() const { return jump.toMSecsSinceEpoch(); }
    // The instant `minutes` after the jump.
    qint64 at(int minutes) const { return jumpMs() + minutes * kMinute; }
    // The local date and time `minutes` after the clock's reading before the jump, on `days` later.
    StartMoment wall(int minutes, int days = 0) const { return {day.addDays(days), from.addSecs(minutes * 60)}; }
};

inline const QList<ClockShift>& clockShifts()
{
    static const QList<ClockShift> shifts = {
        {"Berlin forward", "Europe/Berlin", {2027, 3, 28}, {{2027, 3, 28}, {1, 0}, Qt::UTC}, {2, 0}, {3, 0}},
        {"Berlin back", "Europe/Berlin", {2027, 10, 31}, {{2027, 10, 31}, {1, 0}, Qt::UTC}, {3, 0}, {2, 0}},
        {"New York forward", "America/New_York", {2027, 3, 14}, {{2027, 3, 14}, {7, 0}, Qt::UTC}, {2, 0}, {3, 0}},
        {"New York back", "America/New_York", {2027, 11, 7}, {{2027, 11, 7}, {6, 0}, Qt::UTC}, {2, 0}, {1, 0}},
        // Half an hour each way.
        {"Lord Howe forward",
         "Australia/Lord_Howe",
         {2027, 10, 3},
         {{2027, 10, 2}, {15, 30}, Qt::UTC},
         {2, 0},
         {2, 30}},
        {"Lord Howe back", "Australia/Lord_Howe", {2027, 4, 4}, {{2027, 4, 3}, {15, 0}, Qt::UTC}, {2, 0}, {1, 30}},
        // Irish Standard Time is the summer's; the winter's GMT is tzdata's negative daylight saving.
        {"Dublin forward", "Europe/Dublin", {2027, 3, 28}, {{2027, 3, 28}, {1, 0}, Qt::UTC}, {1, 0}, {2, 0}},
        {"Dublin back", "Europe/Dublin", {2027, 10, 31}, {{2027, 10, 31}, {1, 0}, Qt::UTC}, {2, 0}, {1, 0}},
    };
    return shifts;
}

inline const ClockShift& shiftNamed(const QString& name)
{
    for (const ClockShift& s : clockShifts())
        if (name == QLatin1String(s.name))
            return s;
    qFatal("no clock shift %s", qPrintable(name));
}

using Minutes = QList<int>;

// Instants as minutes from the jump, which a failure prints readably; an instant off the minute is
// shown 100000 higher, which no expectation holds.
inline Minutes minutesFrom(const ClockShift& s, const QList<qint64>& instants)
{
    Minutes m;
    for (const qint64 i : instants)
        m.append(static_cast<int>((i - s.jumpMs()) / kMinute) + ((i - s.jumpMs()) % kMinute ? 100000 : 0));
    return m;
}

inline Minutes range(int first, int last)
{
    Minutes m;
    for (int i = first; i <= last; ++i)
        m.append(i);
    return m;
}

inline QString listed(const Minutes& minutes)
{
    QStringList texts;
    for (const int m : minutes)
        texts << QString::number(m);
    return texts.join(QLatin1Char(' '));
}

} // namespace skedo::test
