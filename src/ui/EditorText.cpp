// Small text rules of the editor.
#include "ui/EditorText.h"

#include "store/TaskTable.h"
#include "store/TextNumber.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

bool badAddressSyntax(const QString& addresses)
{
    return !addresses.contains(QLatin1Char('@')) || addresses.indexOf(QLatin1Char(';'), 1) >= 1;
}

bool holdsFullPath(const QString& files)
{
    static const QRegularExpression fullPath(QStringLiteral("(^|\\s)/"));
    return files.contains(fullPath);
}

QString addressSyntaxText()
{
    return QCoreApplication::translate(
        "skedo::TaskEditor",
        "The proper syntax for the \"to email\" address would be someone@example.com (e.g. jane.doe@example.org). "
        "If you want to send the message to multiple email addresses, separate each email address by a space and NOT "
        "a semicolon. Please select the RETRY button below to enter in a valid email address or select the CANCEL "
        "button to NOT send an email message when the ");
}

} // namespace skedo::editortext
