// Locale forms of dates and times, and their parsing.
#include "core/DateText.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace skedo::datetext {
namespace {

// Removes every unquoted occurrence of the pattern letter, then tidies the blanks it leaves.
QString withoutLetter(const QString& pattern, QChar letter)
{
    QString out;
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted && c == letter)
            continue;
        out += c;
    }
    return out.simplified();
}

bool hasUnquotedLetter(const QString& pattern, QChar lower)
{
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c.toLower() == lower)
            return true;
    }
    return false;
}

// "yy" standing alone (not part of "yyyy") becomes "yyyy".
QString widenYear(const QString& pattern)
{
    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        if (pattern[i] == QLatin1Char('y')) {
            qsizetype run = 0;
            while (i + run < pattern.size() && pattern[i + run] == QLatin1Char('y'))
                ++run;
            out += run == 2 ? QStringLiteral("yyyy") : QString(run, QLatin1Char('y'));
            i += run;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

// One element of a numeric date pattern: a day, month or year number, or literal text.
struct DatePart {
    enum Kind { Day, Month, Year, Literal } kind = Literal;
    int minDigits = 0;
    int maxDigits = 0;
    QString literal;
};

// The short date pattern as numeric parts, or empty when it holds names, quotes or blanks and so
// has no fast path.
std::vector<DatePart> numericParts(const QString& pattern)
{
    std::vector<DatePart> parts;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('\'') || c.isSpace())
            return {};
        if (c.isLetter()) {
            qsizetype run = 0;
            while (i + run < pattern.size() && pattern[i + run] == c)
                ++run;
            DatePart part;
            if (c == QLatin1Char('d') && run <= 2)
                part.kind = DatePart::Day;
            else if (c == QLatin1Char('M') && run <= 2)
                part.kind = DatePart::Month;
            else if (c == QLatin1Char('y') && run == 4)
                part.kind = DatePart::Year;
            else
                return {};
            part.minDigits = int(run);
            part.maxDigits = run == 1 ? 2 : int(run);
            parts.push_back(part);
            i += run;
        } else {
            if (parts.empty() || parts.back().kind != DatePart::Literal)
                parts.push_back(DatePart{});
            parts.back().literal += c;
            ++i;
        }
    }
    return parts;
}

struct Forms {
    QLocale locale;
    QString name;
    QString shortDate;
    QString longTime;
    bool clock24 = false;
    QStringList dateFormats;     // four-digit years
    QStringList twoDigitFormats; // two-digit years, read in the 1930-2029 window
    QStringList timeFormats;
    std::vector<DatePart> shortDateParts;

    Forms(const QLocale& l, const QString& localeName) : locale(l), name(localeName)
    {
        const QString localeShort = l.dateFormat(QLocale::ShortFormat);
        shortDate = widenYear(localeShort);
        longTime = withoutLetter(l.timeFormat(QLocale::LongFormat), QLatin1Char('t'));
        clock24 = !hasUnquotedLetter(l.timeFormat(QLocale::LongFormat), QLatin1Char('a'));

        dateFormats << shortDate << QStringLiteral("M/d/yyyy") << QStringLiteral("yyyy-MM-dd")
                    << widenYear(l.dateFormat(QLocale::LongFormat));
        if (localeShort != shortDate)
            twoDigitFormats << localeShort;
        twoDigitFormats << QStringLiteral("M/d/yy");

        const QString shortTime = withoutLetter(l.timeFormat(QLocale::ShortFormat), QLatin1Char('t'));
        timeFormats << longTime << shortTime << QStringLiteral("H:mm") << QStringLiteral("H:mm:ss")
                    << QStringLiteral("h:mm AP") << QStringLiteral("h:mm:ss AP") << QStringLiteral("h:mmAP")
                    << QStringLiteral("h:mm:ssAP");
        dateFormats.removeDuplicates();
        timeFormats.removeDuplicates();
        shortDateParts = numericParts(shortDate);
    }
};

// Qt takes the system locale's date and time forms from the locale these variables name.
QString systemTimeLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return QLocale(value).name();
    }
    return QLocale::c().name();
}

std::unique_ptr<Forms>& formsSlot()
{
    static std::unique_ptr<Forms> slot;
    return slot;
}

// Counts every change of the forms in use; see formsGeneration.
quint64 generation = 1;

const Forms& forms()
{
    auto& slot = formsSlot();
    if (!slot) {
        slot = std::make_unique<Forms>(QLocale::system(), systemTimeLocaleName());
        ++generation;
    }
    return *slot;
}

QDate fixTwoDigitYear(QDate date)
{
    // Qt reads "yy" as 19yy; the usual window maps 00-29 to this century.
    if (date.isValid() && date.year() < 1930)
        date = date.addYears(100);
    return date;
}

bool fastParsing = true;

// Reads 1 to maxDigits ASCII digits (at least minDigits) at pos.
bool readNumber(QStringView text, qsizetype& pos, int minDigits, int maxDigits, int& value)
{
    value = 0;
    int digits = 0;
    while (digits < maxDigits && pos < text.size() && text[pos] >= QLatin1Char('0') && text[pos] <= QLatin1Char('9')) {
        value = value * 10 + (text[pos].unicode() - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

// The fast paths read only the forms the program writes itself, and accept a text only when
// writing the value read gives back exactly that text; whatever they do not accept goes through the
// general locale parsing, so the results are the same, only quicker for the usual texts.
std::optional<QDate> fastShortDate(QStringView text)
{
    const Forms& f = forms();
    if (!fastParsing || f.shortDateParts.empty())
        return std::nullopt;
    int day = 0, month = 0, year = 0;
    qsizetype pos = 0;
    for (const DatePart& part : f.shortDateParts) {
        if (part.kind == DatePart::Literal) {
            if (!text.sliced(pos).startsWith(part.literal))
                return std::nullopt;
            pos += part.literal.size();
            continue;
        }
        int& target = part.kind == DatePart::Day ? day : part.kind == DatePart::Month ? month : year;
        if (!readNumber(text, pos, part.minDigits, part.maxDigits, target))
            return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid() || f.locale.toString(date, f.shortDate) != text)
        return std::nullopt;
    return date;
}

std::optional<QTime> fastTime(QStringView text)
{
    if (!fastParsing || text.size() < 4 || text.size() > 24)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0;
    qsizetype pos = 0;
    if (!readNumber(text, pos, 1, 2, hour) || pos >= text.size() || text[pos++] != QLatin1Char(':') ||
        !readNumber(text, pos, 2, 2, minute))
        return std::nullopt;
    if (pos < text.size() && text[pos] == QLatin1Char(':')) {
        ++pos;
        if (!readNumber(text, pos, 2, 2, second))
            return std::nullopt;
    }
    const Forms& f = forms();
    const int candidates[] = {hour, hour % 12 + 12, hour % 12};
    for (int h : candidates) {
        const QTime time(h, minute, second);
        if (!time.isValid())
            continue;
        if (second == 0 && (hhmm(time) == text || hhmmAmPm(time) == text))
            return time;
        if (f.locale.toString(time, f.longTime) == text)
            return time;
    }
    return std::nullopt;
}

// A date-time in the default conversion: the short date, a blank, the long time.
std::optional<QDateTime> fastDateTime(QStringView text)
{
    if (!fastParsing || forms().shortDateParts.empty())
        return std::nullopt;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank <= 0)
        return std::nullopt;
    const auto date = fastShortDate(text.first(blank));
    if (!date)
        return std::nullopt;
    const QStringView rest = text.sliced(blank + 1);
    const auto time = fastTime(rest);
    if (!time || forms().locale.toString(*time, forms().longTime) != rest)
        return std::nullopt;
    return QDateTime(*date, *time);
}

std::optional<QDate> parseDateOnly(const QString& text)
{
    const Forms& f = forms();
    for (const QString& pattern : f.dateFormats) {
        const QDate date = f.locale.toDate(text, pattern);
        if (date.isValid())
            return date;
    }
    for (const QString& pattern : f.twoDigitFormats) {
        const QDate date = fixTwoDigitYear(f.locale.toDate(text, pattern));
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QTime> parseTimeOnly(const QString& text)
{
    const Forms& f = forms();
    for (const QString& pattern : f.timeFormats) {
        const QTime time = f.locale.toTime(text, pattern);
        if (time.isValid())
            return time;
    }
    // The AM/PM texts of the C locale, whatever the user's locale calls them.
    static const QLocale c = QLocale::c();
    for (const char* pattern : {"h:mm AP", "h:mm:ss AP"}) {
        const QTime time = c.toTime(text, QString::fromLatin1(pattern));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Splits a date-time text at each blank in turn and reads the two sides.
std::optional<QDateTime> parseSplit(const QString& text)
{
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0; at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const auto date = parseDateOnly(text.left(at));
        if (!date)
            continue;
        if (const auto time = parseTimeOnly(text.mid(at + 1).trimmed()))
            return QDateTime(*date, *time);
    }
    return std::nullopt;
}

// What texts read as and what values are written as, remembered per thread for the forms in use:
// the scheduler reads and writes the same few start texts many times per launch, and each fresh
// reading formats its candidates again to check them.
template <typename Key, typename Value> class Memo {
public:
    template <typename Make> Value get(const Key& key, Make make)
    {
        if (generation_ != generation) {
            values_.clear();
            generation_ = generation;
        }
        if (const auto found = values_.constFind(key); found != values_.cend())
            return *found;
        Value value = make();
        // Bounded, so that texts read once (a start that moves every minute, odd ones the user
        // typed) never add up: the start texts of every task fit.
        if (values_.size() >= kMemoLimit)
            values_.clear();
        values_.insert(key, value);
        return value;
    }

private:
    static constexpr qsizetype kMemoLimit = 1024;
    QHash<Key, Value> values_;
    quint64 generation_ = 0;
};

template <typename Key, typename Value> Memo<Key, Value>& memo()
{
    thread_local Memo<Key, Value> m;
    return m;
}

// One memo per kind of text, so that equal keys of two kinds never meet.
struct TimeText {
    int msecsOfDay = 0;
    int form = 0;
    friend bool operator==(const TimeText&, const TimeText&) = default;
    friend size_t qHash(const TimeText& k, size_t seed = 0) { return qHashMulti(seed, k.msecsOfDay, k.form); }
};
enum TimeForm { kHhmm, kHhmmAmPm };

QString memoTime(const QTime& time, TimeForm form, const QString& pattern)
{
    if (!time.isValid())
        return forms().locale.toString(time, pattern);
    return memo<TimeText, QString>().get({time.msecsSinceStartOfDay(), form},
                                         [&] { return forms().locale.toString(time, pattern); });
}

} // namespace

void setLocale(const QLocale& l)
{
    formsSlot() = std::make_unique<Forms>(l, l.name());
    ++generation;
}

quint64 formsGeneration()
{
    return generation;
}

QString localeName()
{
    return forms().name;
}

struct ScopedLocale::Saved {
    std::unique_ptr<Forms> forms;
};

ScopedLocale::ScopedLocale(const QLocale& l) : saved_(std::make_unique<Saved>())
{
    forms(); // the forms in use are made before they are put aside
    saved_->forms = std::move(formsSlot());
    setLocale(l);
}

ScopedLocale::~ScopedLocale()
{
    formsSlot() = std::move(saved_->forms);
    ++generation;
}

const QLocale& locale()
{
    return forms().locale;
}

QString shortDateFormat()
{
    return forms().shortDate;
}

QString longTimeFormat()
{
    return forms().longTime;
}

bool clock24()
{
    return forms().clock24;
}

QString shortDate(const QDate& date)
{
    if (!date.isValid())
        return forms().locale.toString(date, forms().shortDate);
    return memo<qint64, QString>().get(date.toJulianDay(),
                                       [&] { return forms().locale.toString(date, forms().shortDate); });
}

QString longTime(const QTime& time)
{
    // Not remembered: it mostly writes the moment it is, a new second each time.
    return forms().locale.toString(time, forms().longTime);
}

QString defaultText(const QDateTime& moment)
{
    // The text shows whole seconds, so the date-alone form is for every moment of that second.
    const QTime time = moment.time();
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return shortDate(moment.date());
    return shortDate(moment.date()) + QLatin1Char(' ') + longTime(moment.time());
}

QString stampText(const QDateTime& moment)
{
    // The local date and second are the key, not the instant: the instant would cost a conversion
    // from local time at every stamp.
    struct Stamp {
        qint64 day = 0;
        int second = -1;
        quint64 forms = 0;
        QString text;
    };
    thread_local Stamp stamp;
    const qint64 day = moment.date().toJulianDay();
    const int second = moment.time().msecsSinceStartOfDay() / 1000;
    if (day != stamp.day || second != stamp.second || stamp.forms != generation || stamp.text.isEmpty()) {
        stamp.text = defaultText(moment);
        stamp.day = day;
        stamp.second = second;
        stamp.forms = generation;
    }
    return stamp.text;
}

QString defaultText(const QDate& date)
{
    return shortDate(date);
}

QString defaultText(const QTime& time)
{
    return longTime(time);
}

QString hhmm(const QTime& time)
{
    return memoTime(time, kHhmm, QStringLiteral("HH:mm"));
}

QString hhmmAmPm(const QTime& time)
{
    return memoTime(time, kHhmmAmPm, QStringLiteral("hh:mm AP"));
}

QString canonicalTime(const QTime& time, bool use24HourClock)
{
    return use24HourClock ? hhmm(time) : hhmmAmPm(time);
}

namespace {
std::optional<QDate> readDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto date = fastShortDate(trimmed))
        return date;
    if (auto moment = fastDateTime(trimmed))
        return moment->date();
    if (auto date = parseDateOnly(trimmed))
        return date;
    if (auto moment = parseSplit(trimmed))
        return moment->date();
    return std::nullopt;
}

std::optional<QTime> readTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto time = fastTime(trimmed))
        return time;
    if (auto moment = fastDateTime(trimmed))
        return moment->time();
    if (auto time = parseTimeOnly(trimmed))
        return time;
    if (auto moment = parseSplit(trimmed))
        return moment->time();
    if (parseDateOnly(trimmed))
        return QTime(0, 0); // a date alone is that date at midnight
    return std::nullopt;
}

} // namespace

// Date and time texts are read through the memo, so that a start text read again costs a look-up.
struct DateRead {
    QString text;
    friend bool operator==(const DateRead&, const DateRead&) = default;
    friend size_t qHash(const DateRead& k, size_t seed = 0) { return qHash(k.text, seed); }
};
struct TimeRead {
    QString text;
    friend bool operator==(const TimeRead&, const TimeRead&) = default;
    friend size_t qHash(const TimeRead& k, size_t seed = 0) { return qHash(k.text, seed); }
};

std::optional<QDate> parseDate(const QString& text)
{
    return memo<DateRead, std::optional<QDate>>().get({text}, [&] { return readDate(text); });
}

std::optional<QTime> parseTime(const QString& text)
{
    return memo<TimeRead, std::optional<QTime>>().get({text}, [&] { return readTime(text); });
}

std::optional<QDateTime> parseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (auto moment = fastDateTime(trimmed))
        return moment;
    if (auto moment = parseSplit(trimmed))
        return moment;
    if (auto date = parseDateOnly(trimmed))
        return QDateTime(*date, QTime(0, 0));
    return std::nullopt;
}

void setFastParsing(bool on)
{
    fastParsing = on;
    ++generation;
}

QString format(const QDate& date, const QString& pattern)
{
    return forms().locale.toString(date, pattern);
}

} // namespace skedo::datetext
