// Reading holiday.inf text into entries, kept free of files and state so that it can be fuzzed.
#include "engine/HolidayParse.h"

#include "core/TextEncoding.h"

#include "store/TaskTable.h"

#include <QDate>

namespace skedo {
namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitsValue(QStringView digits)
{
    int value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - '0');
    return value;
}

// The sort key of a date text that opens with MM/dd/yyyy: yyyy, MM, dd.
QString holidayKey(QStringView dateText)
{
    QString key = dateText.mid(6, 4).toString();
    key += dateText.mid(0, 2);
    key += dateText.mid(3, 2);
    return key;
}

} // namespace

bool isHolidayDateText(QStringView t)
{
    // The key is cut from fixed positions, so only the exact two-two-four form is a date here.
    if (t.size() < 10)
        return false;
    for (int i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (!isAsciiDigit(t[i]))
            return false;
    if (t[2] != QLatin1Char('/') || t[5] != QLatin1Char('/'))
        return false;
    return QDate(digitsValue(t.mid(6, 4)), digitsValue(t.mid(0, 2)), digitsValue(t.mid(3, 2))).isValid();
}

std::optional<PairTable> parseHolidayText(const QByteArray& content, bool* readAsWindows1252)
{
    bool windows1252 = false;
    const QString text = decodeDataText(content, windows1252);
    if (readAsWindows1252)
        *readAsWindows1252 = windows1252;
    PairTable entries;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        QStringView line = QStringView(text).mid(start, end - start);
        start = end + 1;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;

        const qsizetype first = line.indexOf(kFieldSeparator);
        if (first < 0 || !isHolidayDateText(line.left(10)))
            return std::nullopt;
        // The description ends at a further separator.
        const qsizetype descStart = first + kFieldSeparator.size();
        qsizetype second = line.indexOf(kFieldSeparator, descStart);
        if (second < 0)
            second = line.size();
        const QStringView datePart = line.left(first);
        const QStringView description = line.mid(descStart, second - descStart);
        // The display text's first tab ends the date part, where the editor and the writer split
        // it: a tab of the date part itself would move the text after it into the description at
        // the next save, so it is read as a blank.
        QString display = datePart.toString();
        display.replace(QLatin1Char('\t'), QLatin1Char(' '));
        display += QLatin1Char('\t');
        display += description;
        entries.push_back({display, holidayKey(datePart)});
    }
    return entries;
}

QByteArray defaultHolidayText(int year)
{
    const auto fourDigits = [](int y) { return QString::number(y).rightJustified(4, QLatin1Char('0')); };
    const QString text = QStringLiteral("12/25/") + fourDigits(year) + kFieldSeparator +
                         QStringLiteral("Christmas Day\r\n") + QStringLiteral("01/01/") + fourDigits(year + 1) +
                         kFieldSeparator + QStringLiteral("New Year's Day\r\n");
    return text.toUtf8();
}

} // namespace skedo
