// The line format of the task file: bytes to rows and rows to bytes, without any side effect.
#include "store/TaskFileFormat.h"

#include "core/Blanks.h"
#include "core/TextEncoding.h"

#include <QStringView>
#include <QtGlobal>

namespace skedo {
namespace {

constexpr qsizetype kHeaderLength = 74;

// Splits a line at the separator into at most kFieldCount parts, the last taking the rest.
qsizetype splitLine(QStringView line, std::array<QStringView, kFieldCount>& parts)
{
    qsizetype count = 0;
    qsizetype from = 0;
    while (count < kFieldCount - 1) {
        const qsizetype at = line.indexOf(kFieldSeparator, from);
        if (at < 0)
            break;
        parts[static_cast<size_t>(count++)] = line.sliced(from, at - from);
        from = at + kFieldSeparator.size();
    }
    parts[static_cast<size_t>(count++)] = line.sliced(from);
    return count;
}

// A line break inside a field would split its row and make the whole file unreadable at the next
// start, so the writer turns line breaks into blanks. A field ending in "-!" would join the
// separator after it into "-!-!-", read back as the field without its "-!" and the next field
// with "!-" before it; a blank after it keeps the two apart, and the reader trims it off again.
void appendField(QString& out, const QString& field, bool separatorFollows)
{
    const qsizetype from = out.size();
    if (!field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))) {
        out += field;
    } else {
        QString flat = field;
        flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        out += flat;
    }
    if (separatorFollows && QStringView(out).sliced(from).endsWith(QLatin1String("-!")))
        out += QLatin1Char(' ');
}

} // namespace

std::optional<TaskFileRows> parseTaskFile(const QByteArray& content, bool* readAsWindows1252)
{
    if (content.size() > kMaxTaskFileBytes)
        return std::nullopt;
    bool windows1252 = false;
    const QString text = decodeDataText(content, windows1252);
    if (readAsWindows1252)
        *readAsWindows1252 = windows1252;
    const QStringView all(text);
    TaskFileRows rows;
    std::array<QStringView, kFieldCount> parts;
    bool anyLine = false;

    qsizetype from = 0;
    while (from < all.size()) {
        // CR LF, LF and a lone CR each end a line: a file from another editor or system must not
        // be read as one long line that the settings row swallows.
        qsizetype end = from;
        while (end < all.size() && all[end] != QLatin1Char('\n') && all[end] != QLatin1Char('\r'))
            ++end;
        const QStringView line = all.sliced(from, end - from);
        from = end;
        if (from < all.size()) {
            const bool carriageReturn = all[from] == QLatin1Char('\r');
            ++from;
            if (carriageReturn && from < all.size() && all[from] == QLatin1Char('\n'))
                ++from;
        }
        anyLine = true;

        // The header is tested before blank lines are skipped, so a blank first line fails it.
        if (rows.empty() && (line.size() < kHeaderLength || line.first(kHeaderLength) != kTaskFileHeader))
            return std::nullopt;
        if (trimBlanks(line).isEmpty())
            continue;
        const qsizetype count = splitLine(line, parts);
        if (count < 2)
            return std::nullopt;
        if (trimBlanks(parts[1]).isEmpty())
            continue;
        if (count < kFieldCount)
            return std::nullopt;
        // Rows 0 to 500 only: a file of more task lines is not one this program wrote.
        if (rows.size() > static_cast<size_t>(kMaxTasks))
            return std::nullopt;
        TaskRow& row = rows.emplace_back();
        for (size_t field = 0; field < kFieldCount; ++field) {
            const QStringView value = trimBlanks(parts[field]);
            // No field the program writes is this long: such a line is damage, not data.
            if (value.size() > kMaxFieldLength)
                return std::nullopt;
            row[field] = value.toString();
        }
        // A task's number is its row: a missing or wrong number would launch or drop another row.
        if (rows.size() > 1)
            row[Field::number] = QString::number(rows.size() - 1);
        if (isInProgress(row[Field::status]))
            row[Field::status] = statustext::active;
    }
    if (!anyLine || rows.empty())
        return std::nullopt;
    return rows;
}

QByteArray composeTaskFile(const TaskTable& table)
{
    QString out;
    out.reserve((table.taskCount + 1) * 160);
    const int last = qBound(0, table.taskCount, kMaxTasks);
    for (int r = 0; r <= last; ++r) {
        const TaskRow& row = table.rows[static_cast<size_t>(r)];
        for (int field = 0; field < kFieldCount; ++field) {
            if (field > 0)
                out += kFieldSeparator;
            const QString& value = row[static_cast<size_t>(field)];
            if (field == Field::status && r == 0)
                out += QStringLiteral("Status");
            else if (field == Field::status && isInProgress(value))
                out += statustext::active;
            else
                appendField(out, value, field < kFieldCount - 1);
        }
        out += QStringLiteral("\r\n");
        // An emptied row marks the end of the list.
        if (r < kMaxTasks && table.rows[static_cast<size_t>(r + 1)][Field::number].isEmpty())
            break;
    }
    return out.toUtf8();
}

} // namespace skedo
