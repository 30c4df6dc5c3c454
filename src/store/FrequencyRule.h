// The repetition rule of a task row: its frequency text read into a value, and composed back.
#pragma once

#include <QDate>
#include <QString>

#include <array>

namespace skedo {

// Weekdays in the order the frequency text lists them: Monday 0 to Sunday 6.
inline constexpr int kWeekdayCount = 7;
using WeekdaySet = std::array<bool, kWeekdayCount>;

// "mon", "tue", ... "sun" for 0 to 6; empty for any other number.
QString weekdayName(int weekday);
// The weekday of a date, 0 (Monday) to 6 (Sunday), from the calendar: the same under every locale.
int weekdayOf(const QDate& date);

// How a row repeats. Reading a frequency text:
// - the rule word is the text up to the first blank, compared with letter case ("weekly" is no rule);
// - "Daily" / "Weekly": the days are the three-letter names found anywhere in the text, any case;
// - "Monthly": "Month End" (the parameter, trimmed) or a day number 1 to 31;
// - "Hourly" / "Once": hours, "Minute": minutes; the parameter is the trimmed text after the first
//   blank as a whole positive number (up to 1,000,000).
// A parameter that does not read leaves the rule word known but the rule unreadable (isReadable
// false, interval() / dayOfMonth() 0); an unknown word gives Kind::Unreadable. Nothing is guessed:
// text() gives back such texts exactly as they were read.
class FrequencyRule {
public:
    enum class Kind { Unreadable, Daily, Weekly, Monthly, MonthEnd, Hourly, Once, Minute };

    FrequencyRule() = default;

    static FrequencyRule parse(const QString& text);

    // The composers of the editor and the wizard. Weekdays: "Weekly" for exactly one ticked day,
    // "Daily" otherwise, the ticked names in Monday-to-Sunday order; none ticked ticks Monday.
    static FrequencyRule onWeekdays(const WeekdaySet& ticked);
    static FrequencyRule monthly(int dayOfMonth);   // "Monthly N"
    static FrequencyRule monthEnd();                // "Monthly Month End"
    static FrequencyRule hourly(int hours);         // "Hourly N"
    static FrequencyRule once(int hours);           // "Once N": a reminder shown once
    static FrequencyRule everyMinutes(int minutes); // "Minute N"

    // The frequency text: the composed form for a readable rule, the text as read otherwise.
    QString text() const;

    Kind kind() const { return kind_; }
    // The rule word and its parameter both read.
    bool isReadable() const;
    // "Daily" or "Weekly": the tick's weekday rule applies.
    bool isWeekdayRule() const { return kind_ == Kind::Daily || kind_ == Kind::Weekly; }
    // "Hourly", "Once" or "Minute": the rule moves the time of day.
    bool isClockRule() const { return kind_ == Kind::Hourly || kind_ == Kind::Once || kind_ == Kind::Minute; }
    // "Once": the row is deleted once its run has ended.
    bool isOnce() const { return kind_ == Kind::Once; }

    // Whether the text names the weekday (any rule: the names count wherever they stand).
    bool namesDay(int weekday) const;
    bool namesDayOf(const QDate& date) const { return namesDay(weekdayOf(date)); }
    const WeekdaySet& days() const { return days_; }
    // The N of an hour or minute rule; 0 when it does not read.
    int interval() const;
    // The N of "Monthly N"; 0 for month end or when it does not read.
    int dayOfMonth() const;
    // The length of one step of a clock rule in seconds; 0 for other rules or an unreadable N.
    qint64 stepSeconds() const;

    friend bool operator==(const FrequencyRule& a, const FrequencyRule& b);

private:
    // The reading itself, without the memory of texts read before.
    static FrequencyRule read(const QString& text);
    Kind kind_ = Kind::Unreadable;
    WeekdaySet days_{};
    int number_ = 0; // hours, minutes or day of month; 0 when it does not read
    QString read_;   // the text as read, given back while the rule is unreadable
};

} // namespace skedo
