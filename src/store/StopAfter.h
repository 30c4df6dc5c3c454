// The stop-after limit of a task row: its text read into a value, and composed back.
#pragma once

#include <QString>

namespace skedo {

// Reading a stopAfter text, without regard to letter case: a text holding "hours" is an hour limit
// whose amount is the number read from its 6th character on ("Hours 2"); else one holding
// "minutes" is a minute limit read from its 8th character on ("Minutes 30"); anything else, the
// empty text included, is no limit. The amount is read as every number of a row is (TextNumber):
// "Hours x" reads as an hour limit of 0, which a running task has already reached.
class StopAfter {
public:
    enum class Unit { None, Hours, Minutes };

    StopAfter() = default;

    static StopAfter parse(const QString& text);
    // The composers of the editor and the wizard: "Hours N" (1 to 23), "Minutes N" (1 to 59), none.
    static StopAfter hours(int n);
    static StopAfter minutes(int n);
    static StopAfter none() { return {}; }

    // The stopAfter text: the composed form for a readable limit, the text as read otherwise.
    QString text() const;

    Unit unit() const { return unit_; }
    bool isLimit() const { return unit_ != Unit::None; }
    // The amount as read (hours or minutes).
    double amount() const { return amount_; }
    // The amount as the editor's lists show it: the text after the unit word, trimmed.
    QString amountText() const { return amountText_; }
    // A limit the editor could have written: a whole amount, hours 1 to 23 or minutes 1 to 59; or
    // exactly the empty text.
    bool isReadable() const;

    // Whether a run that has crossed the given number of minute boundaries has reached the limit.
    bool reached(qint64 minutes) const;

private:
    Unit unit_ = Unit::None;
    double amount_ = 0;
    QString amountText_;
    QString read_;
};

} // namespace skedo
