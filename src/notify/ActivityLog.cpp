// Writers of the activity log and the message pane.
#include "notify/ActivityLog.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/EventReport.h"
#include "core/WindowHooks.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace skedo {
namespace {

// The pane's list, emptied after its 26th line, and the lines last drawn (oldest first), which
// stay shown until the next line comes.
struct Pane {
    QStringList lines;
    QStringList drawn;
};

Pane& pane()
{
    static Pane instance;
    return instance;
}

// The date and time text changes once a second: a burst of lines formats it once.
QString datedLine(const QString& message)
{
    struct Stamp {
        qint64 second = 0;
        quint64 forms = 0;
        QString text;
    };
    static Stamp stamp;
    const QDateTime moment = now();
    const qint64 second = moment.toMSecsSinceEpoch() / 1000;
    if (second != stamp.second || stamp.forms != datetext::formsGeneration() || stamp.text.isEmpty()) {
        stamp.text = datetext::defaultText(moment);
        stamp.second = second;
        stamp.forms = datetext::formsGeneration();
    }
    return stamp.text + QLatin1Char(' ') + message;
}

// Appends to the log without following a link planted at its name.
void appendLine(const QString& path, const QByteArray& line)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return;
    const char* data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        data += written;
        left -= written;
    }
    ::close(fd);
}

// The store and start-up reach the log and the pane through the event sink; filling it here means
// every program that links the log gets its lines there.
const bool sinkFilled = [] {
    eventSink() = EventSink{&writeLog, &reportEvent};
    return true;
}();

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
    // A link planted at the log's name is neither written through nor copied into the archive.
    if (info.exists() && !info.isSymLink() && info.size() > kLogArchiveLimit) {
        QFile::remove(oldLogFilePath());
        // When the copy fails the active log is kept: losing the history is worse than a big log.
        if (QFile::copy(path, oldLogFilePath()) && QFile::remove(path))
            writeLog(QStringLiteral("*** Archived sktab.log to sktab-old.log ***"));
    }
    appendLine(path, (datedLine(message) + QStringLiteral("\r\n")).toUtf8());
}

void showMessage(const QString& message)
{
    Pane& p = pane();
    const QString line = datedLine(message);
    p.lines.append(line);
    p.drawn = p.lines;
    if (hooks().heard(&WindowHooks::paneLineAdded))
        emit hooks().paneLineAdded(line, p.drawn.size() == 1);
    else
        emit hooks().showPaneText(paneText());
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
    const QStringList& drawn = pane().drawn;
    QString text;
    for (qsizetype i = drawn.size() - 1; i >= 0; --i)
        text += drawn[i] + QStringLiteral("\r\n");
    return text;
}

void resetPane()
{
    pane() = Pane{};
}

} // namespace skedo
