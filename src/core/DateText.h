// Date and time texts in the user's locale forms, and parsing that reads back every form Skedo writes.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTime>
#include <memory>
#include <optional>

namespace skedo::datetext {

// The locale whose forms are used; the system locale (LANG / LC_ALL) unless a test sets another.
void setLocale(const QLocale& locale);
const QLocale& locale();

// The name of the locale whose date and time forms are in use ("en_GB"). For the system locale that
// is the locale of its date and time forms: LC_ALL, else LC_TIME, else LANG.
QString localeName();

// A number that changes whenever the forms in use change (a new locale, a scoped one, the quick
// parsing switched): a text found canonical under one generation stays canonical while it lasts.
quint64 formsGeneration();

// Uses another locale's forms while it lives: the reading of a text written under that locale.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale);
    ~ScopedLocale();
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// The locale's short date pattern with a two-digit year widened to four digits ("M/d/yyyy").
QString shortDateFormat();
// The locale's long time pattern without its time-zone part ("h:mm:ss AP").
QString longTimeFormat();
// True when the locale's time form has no AM/PM marker.
bool clock24();

// "Short Date": the date in the locale's short form.
QString shortDate(const QDate& date);
// The long time form.
QString longTime(const QTime& time);
// The default conversion of a date-time: short date, a blank, long time; exactly midnight gives
// the date alone.
QString defaultText(const QDateTime& moment);
// defaultText(moment), formatted once per second: the stamps of a burst of lines and records
// within one second share one text. Remembered per thread, keyed by the local date, the second of
// the day and the forms in use.
QString stampText(const QDateTime& moment);
// The default conversions of a date value and of a time value.
QString defaultText(const QDate& date);
QString defaultText(const QTime& time);

// "hh:mm": two-digit 24-hour hour, colon, two-digit minute.
QString hhmm(const QTime& time);
// "hh:mm AMPM": two-digit 12-hour hour, colon, two-digit minute, a blank, AM or PM.
QString hhmmAmPm(const QTime& time);
// The canonical start-time form: hhmm on a 24-hour clock, hhmmAmPm otherwise.
QString canonicalTime(const QTime& time, bool use24HourClock);

// Locale-aware parsing that also accepts every form the program writes (short dates with two- or
// four-digit years, month/day/year, ISO, date-times for a date, "hh:mm", "hh:mm AMPM", long times).
std::optional<QDate> parseDate(const QString& text);
std::optional<QTime> parseTime(const QString& text);
std::optional<QDateTime> parseDateTime(const QString& text);

// The parse functions read the program's own forms through a quick path that gives the same results
// as the general parsing; tests switch it off to compare the two.
void setFastParsing(bool on);

// Formats a date with a Qt pattern in the current locale ("ddd", "dddd, MMM d yyyy", "MMyy").
QString format(const QDate& date, const QString& pattern);

} // namespace skedo::datetext
