// Rewriting of the start texts into their canonical forms, remembering which texts already are.
#include "store/CanonicalStarts.h"

#include "core/DateText.h"

#include <QtGlobal>

#include <array>

namespace skedo {
namespace {

// The last texts of a row seen to come out unchanged, with the forms and the clock they were read
// under. The rows are keyed by their texts, not by the task: a row that moved or changed is
// simply read again.
struct CanonicalMark {
    QString date;
    QString time;
    quint64 generation = 0;
    bool clock24 = false;
};

std::array<CanonicalMark, kMaxTasks + 1>& marks()
{
    static std::array<CanonicalMark, kMaxTasks + 1> rows;
    return rows;
}

// The canonical date text; the text itself when it reads as no date.
QString canonicalDate(const QString& text)
{
    if (const auto parsed = datetext::parseDate(text))
        return datetext::shortDate(*parsed);
    return text;
}

QString canonicalTime(const QString& text, bool clock24)
{
    if (const auto parsed = datetext::parseTime(text))
        return datetext::canonicalTime(*parsed, clock24);
    return text;
}

// Whether the row's text is the one the mark holds. The mark keeps a share of the text's buffer, so
// any write to the row gave it a buffer of its own: the same buffer is the same text, known without
// comparing (the grid's every refresh looks at each row).
bool sameAsMark(const QString& text, const QString& mark)
{
    if (mark.isNull())
        return false;
    return (text.constData() == mark.constData() && text.size() == mark.size()) || text == mark;
}

} // namespace

namespace {

void canonicaliseRow(TaskTable& table, int r, quint64 generation)
{
    CanonicalMark& mark = marks()[static_cast<size_t>(r)];
    if (mark.generation != generation || mark.clock24 != table.clock24) {
        mark = CanonicalMark{};
        mark.generation = generation;
        mark.clock24 = table.clock24;
    }
    QString& date = table.at(r, Field::startDate);
    if (!sameAsMark(date, mark.date)) {
        date = canonicalDate(date);
        // Only a text seen to come back unchanged is taken as canonical from now on.
        if (canonicalDate(date) == date)
            mark.date = date;
        else
            mark.date = QString();
    }
    QString& time = table.at(r, Field::startTime);
    if (!sameAsMark(time, mark.time)) {
        time = canonicalTime(time, table.clock24);
        if (canonicalTime(time, table.clock24) == time)
            mark.time = time;
        else
            mark.time = QString();
    }
}

} // namespace

void canonicaliseStarts(TaskTable& table)
{
    const quint64 generation = datetext::formsGeneration();
    const int last = qBound(0, table.taskCount, kMaxTasks);
    for (int r = 1; r <= last; ++r)
        canonicaliseRow(table, r, generation);
}

void canonicaliseStartsOfRow(TaskTable& table, int row)
{
    if (row >= 1 && row <= qBound(0, table.taskCount, kMaxTasks))
        canonicaliseRow(table, row, datetext::formsGeneration());
}

} // namespace skedo
