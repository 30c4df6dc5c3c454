// Writers of the activity log and the message pane.
#include "notify/ActivityLog.h"

#include "core/Clock.h"
#include "core/DataFolder.h"
#include "core/DateText.h"
#include "core/EventReport.h"
#include "core/WindowHooks.h"
#include "store/DurableFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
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

// The date and time text changes once a second: a burst of lines formats it once.
QString datedLine(const QString& message)
{
    return datetext::stampText(now()) + QLatin1Char(' ') + message;
}

// The log's descriptor, kept open between lines: an open and a close cost more than the line they
// carry. It is written to only while the log's name still names the file it was opened as (the
// same device and inode), so a log deleted, renamed, archived or replaced by a link is opened anew
// by its name, as if every line opened it.
class HeldLog {
public:
    // Appends the line to the file the name names, described by named (its lstat), or to a new file
    // at the name when named is null (nothing was there). Never follows a link planted at the name.
    void append(const QByteArray& name, const struct stat* named, const QByteArray& line)
    {
        if (fd_ >= 0 && (!named || named->st_dev != dev_ || named->st_ino != ino_))
            drop();
        if (fd_ < 0) {
            fd_ = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ < 0)
                return;
            struct stat opened {};
            const bool known = ::fstat(fd_, &opened) == 0;
            dev_ = opened.st_dev;
            ino_ = opened.st_ino;
            if (!known) {
                // A file it cannot tell again by its inode is written to once, as it was opened.
                writeAll(fd_, line.constData(), line.size());
                drop();
                return;
            }
        }
        writeAll(fd_, line.constData(), line.size());
    }

private:
    void drop()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
};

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

// The scheduler's thread and the file thread both write lines; one writes at a time, so lines stay
// whole and the held descriptor is the file's. Neither is ever destroyed: a line written while the
// program ends still finds them, and the descriptor closes with the process.
std::mutex& logLock()
{
    static auto* lock = new std::mutex;
    return *lock;
}

HeldLog& heldLog()
{
    static auto* log = new HeldLog;
    return *log;
}

// The log's name in the file system's encoding, converted again only when the data folder changes.
const QByteArray& encodedLogName(const QString& path)
{
    static QString encodedFor;
    static QByteArray name;
    if (path != encodedFor) {
        encodedFor = path;
        name = QFile::encodeName(path);
    }
    return name;
}

// The lines waiting for their write, oldest first (guarded by logLock).
QByteArrayList& pendingLines()
{
    static auto* lines = new QByteArrayList;
    return *lines;
}
bool passFlushQueued = false; // guarded by logLock
thread_local int batchDepth = 0;
constexpr qsizetype kPendingAtMost = 64; // what a crash in the middle of a burst could take

// Writes the waiting lines with as few writes as the archive rule allows: the rule is applied
// before each line as if it were written alone (a line finding the log over the limit archives
// it first), on the size the lines before it left. Called with logLock held.
void flushPendingLocked()
{
    QByteArrayList& lines = pendingLines();
    if (lines.isEmpty())
        return;
    const QString path = logFilePath();
    const QByteArray& name = encodedLogName(path);
    // One lstat serves the archive rule and tells whether the held descriptor is still the log's.
    // A link planted at the log's name is neither written through nor copied into the archive.
    struct stat info {};
    bool named = ::lstat(name.constData(), &info) == 0;
    qint64 size = named ? info.st_size : 0;
    QByteArray chunk;
    for (const QByteArray& line : std::as_const(lines)) {
        if (named && !S_ISLNK(info.st_mode) && size > kLogArchiveLimit) {
            if (!chunk.isEmpty())
                heldLog().append(name, &info, chunk);
            chunk.clear();
            QFile::remove(oldLogFilePath());
            // When the copy fails the active log is kept: losing the history is worse than a big log.
            if (QFile::copy(path, oldLogFilePath()) && QFile::remove(path)) {
                heldLog().append(
                    name, nullptr,
                    (datedLine(QStringLiteral("*** Archived sktab.log to sktab-old.log ***")) + QStringLiteral("\r\n"))
                        .toUtf8());
            }
            named = ::lstat(name.constData(), &info) == 0;
            size = named ? info.st_size : 0;
        }
        chunk += line;
        size += line.size();
    }
    heldLog().append(name, named ? &info : nullptr, chunk);
    lines.clear();
}

void writeDatedLog(const QString& dated)
{
    const std::lock_guard<std::mutex> writing(logLock());
    pendingLines().append((dated + QStringLiteral("\r\n")).toUtf8());
    QCoreApplication* app = QCoreApplication::instance();
    const bool onLoopThread = app && QThread::currentThread() == app->thread();
    if (batchDepth == 0 || !onLoopThread || pendingLines().size() >= kPendingAtMost) {
        flushPendingLocked();
        return;
    }
    if (!passFlushQueued) {
        passFlushQueued = true;
        QTimer::singleShot(0, app, [] {
            const std::lock_guard<std::mutex> writing(logLock());
            passFlushQueued = false;
            flushPendingLocked();
        });
    }
}

void showDatedMessage(const QString& line)
{
    Pane& p = pane();
    if (p.startAnew) {
        p.drawn.clear();
        p.startAnew = false;
    }
    p.drawn.append(line);
    // Without a window nobody hears either signal: the list alone is kept, and a window made later
    // draws it through paneText().
    if (hooks().heard(&WindowHooks::paneLineAdded))
        emit hooks().paneLineAdded(line, p.drawn.size() == 1);
    else if (hooks().heard(&WindowHooks::showPaneText))
        emit hooks().showPaneText(paneText());
    if (p.drawn.size() > 25)
        p.startAnew = true;
}

} // namespace

ActivityLogBatch::ActivityLogBatch()
{
    ++batchDepth;
}

ActivityLogBatch::~ActivityLogBatch()
{
    if (--batchDepth == 0) {
        const std::lock_guard<std::mutex> writing(logLock());
        flushPendingLocked();
    }
}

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
