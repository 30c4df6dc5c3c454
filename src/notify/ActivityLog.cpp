// Writers of the activity log and the message pane.
#include "notify/ActivityLog.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/EventReport.h"
#include "core/WindowHooks.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skedo {
namespace {

// The lines last drawn (oldest first). The pane's list is emptied after its 26th line, yet those
// lines stay shown until the next line comes: that line then starts the list anew.
struct Pane {
    QStringList drawn;
    bool startAnew = false;
};

Pane& pane()
{
    static Pane instance;
    return instance;
}

// The date and time text changes once a second: a burst of lines formats it once. It is made of
// the local date and the local time to the second alone, so those are its key; the instant would
// cost a conversion from local time at every line.
QString datedLine(const QString& message)
{
    struct Stamp {
        qint64 day = 0;
        int second = -1;
        quint64 forms = 0;
        QString text;
    };
    static Stamp stamp;
    const QDateTime moment = now();
    const qint64 day = moment.date().toJulianDay();
    const int second = moment.time().msecsSinceStartOfDay() / 1000;
    if (day != stamp.day || second != stamp.second || stamp.forms != datetext::formsGeneration() ||
        stamp.text.isEmpty()) {
        stamp.text = datetext::defaultText(moment);
        stamp.day = day;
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

namespace {

// Whether the log is over the archive limit. One lstat: a link planted at the log's name is
// neither written through nor copied into the archive.
bool logOverLimit(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return false;
    return info.st_size > kLogArchiveLimit;
}

void writeDatedLog(const QString& dated)
{
    const QString path = logFilePath();
    if (logOverLimit(path)) {
        QFile::remove(oldLogFilePath());
        // When the copy fails the active log is kept: losing the history is worse than a big log.
        if (QFile::copy(path, oldLogFilePath()) && QFile::remove(path))
            writeLog(QStringLiteral("*** Archived sktab.log to sktab-old.log ***"));
    }
    appendLine(path, (dated + QStringLiteral("\r\n")).toUtf8());
}

void showDatedMessage(const QString& line)
{
    Pane& p = pane();
    if (p.startAnew) {
        p.drawn.clear();
        p.startAnew = false;
    }
    p.drawn.append(line);
    if (hooks().heard(&WindowHooks::paneLineAdded))
        emit hooks().paneLineAdded(line, p.drawn.size() == 1);
    else
        emit hooks().showPaneText(paneText());
    if (p.drawn.size() > 25)
        p.startAnew = true;
}

} // namespace

void writeLog(const QString& message)
{
    writeDatedLog(datedLine(message));
}

void showMessage(const QString& message)
{
    showDatedMessage(datedLine(message));
}

void reportEvent(const QString& message)
{
    // The pane and the log carry the same stamp, formatted once.
    const QString dated = datedLine(message);
    showDatedMessage(dated);
    writeDatedLog(dated);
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
