// Small text rules of the editor.
#include "ui/EditorText.h"

#include "store/TaskTable.h"

namespace skedo::editortext {

int numericValue(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    long long value = 0;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        value = value * 10 + (t[i].unicode() - '0');
        if (value > 1'000'000)
            break;
    }
    return static_cast<int>(negative ? -value : value);
}

int taskNumberOf(const QString& entry)
{
    const qsizetype space = entry.indexOf(QLatin1Char(' '));
    return numericValue(space < 0 ? entry : entry.left(space + 1));
}

QString chooserEntry(int number, const QString& task)
{
    return QString::number(number) + QLatin1Char(' ') + task;
}

QString taskOfEntry(const QString& entry)
{
    const qsizetype space = entry.indexOf(QLatin1Char(' '));
    return space < 0 ? QString() : entry.mid(space + 1);
}

bool isReminderTask(const QString& task)
{
    return task.trimmed().toLower() == kReminderMarker.toLower();
}

bool isInProgress(const QString& status)
{
    return status == statustext::running || status == statustext::waiting || status == statustext::starting;
}

} // namespace skedo::editortext
