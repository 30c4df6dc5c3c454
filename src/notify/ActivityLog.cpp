// Writers of the activity log and the message pane.
#include "notify/ActivityLog.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/WindowHooks.h"

#include <QFile>
#include <QFileInfo>

namespace skedo {
namespace {

struct Pane {
    QStringList lines;
    QString text;
};

Pane& pane()
{
    static Pane instance;
    return instance;
}

QString datedLine(const QString& message)
{
    return datetext::defaultText(now()) + QLatin1Char(' ') + message;
}

} // namespace

QString logFilePath()
{
    return dataFilePath(QStringLiteral("sktab.log"));
}

QString oldLogFilePath()
{
    return dataFilePath(QStringLiteral("sktab-old.log"));
}

void writeLog(const QString& message)
{
    const QString path = logFilePath();
    const QFileInfo info(path);
    if (info.exists() && info.size() > kLogArchiveLimit) {
        QFile::remove(oldLogFilePath());
        // When the copy fails the active log is kept: losing the history is worse than a big log.
        if (QFile::copy(path, oldLogFilePath()) && QFile::remove(path))
            writeLog(QStringLiteral("*** Archived sktab.log to sktab-old.log ***"));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write((datedLine(message) + QStringLiteral("\r\n")).toUtf8());
}

void showMessage(const QString& message)
{
    Pane& p = pane();
    p.lines.append(datedLine(message));
    QString text;
    for (qsizetype i = p.lines.size() - 1; i >= 0; --i)
        text += p.lines[i] + QStringLiteral("\r\n");
    p.text = text;
    callHook(hooks().showPaneText, text);
    if (p.lines.size() > 25)
        p.lines.clear();
}

void reportEvent(const QString& message)
{
    showMessage(message);
    writeLog(message);
}

QString paneText()
{
    return pane().text;
}

void resetPane()
{
    pane() = Pane{};
}

} // namespace skedo
