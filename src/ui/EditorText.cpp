// Small text rules of the editor.
#include "ui/EditorText.h"

#include "store/TaskTable.h"
#include "store/TextNumber.h"

namespace skedo::editortext {

int taskNumberOf(const QString& entry)
{
    const qsizetype space = entry.indexOf(QLatin1Char(' '));
    return leadingInteger(space < 0 ? entry : entry.left(space + 1));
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

} // namespace skedo::editortext
