// Opening, trimming and pruning the output files of runs.
#include "engine/OutputCapture.h"

#include "core/DataFolder.h"
#include "core/EventReport.h"
#include "engine/OutputIndex.h"
#include "engine/OutputKeeper.h"
#include "store/DurableFile.h"
#include "store/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMetaObject>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace skedo {
namespace {

// A run whose output ends in one long line still keeps its limit: the line boundary is only
// looked for this far into the kept part.
constexpr qint64 kLineSearch = 4096;

int openNew(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                  0600);
}

bool readAt(int fd, qint64 offset, char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, static_cast<size_t>(size), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// The cause last reported for an output folder that could not be used; empty while it works.
std::mutex reportedMutex;
QString reportedFolderFault;

void reportFolderFault(const QString& fault)
{
    {
        std::lock_guard lock(reportedMutex);
        if (reportedFolderFault == fault)
            return;
        reportedFolderFault = fault;
    }
    if (!fault.isEmpty())
        logEvent(QStringLiteral("- %1; the output of runs is not kept until it is a folder again.").arg(fault));
}

// The pipe the run writes into when the output keeper takes it, handed over before the run
// starts: a run that never starts closes its end, and the keeper closes the file. Without the
// keeper the run writes to the file itself and the monitor's passes bound it.
void handToKeeper(RunOutputFile& file)
{
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return;
    // Locked before the keeper gets it, on the open file the keeper's copy shares: the lock lasts
    // until the keeper has drained the pipe, with no moment in which the run's end could find the
    // file unlocked.
    ::flock(file.fd, LOCK_EX);
    const pid_t keeper = handToOutputKeeper(ends[0], file.fd, kRunOutputLimit);
    ::close(ends[0]);
    if (keeper <= 0) {
        ::flock(file.fd, LOCK_UN);
        ::close(ends[1]);
        return;
    }
    ::close(file.fd);
    file.fd = ends[1];
    file.keeper = keeper;
}

// "<number>-yyyyMMdd-HHmmss.zzz" of the start's local time: one conversion to local time, where
// a format string converts again for every field.
QString outputStamp(int taskNumber, const QDateTime& start)
{
    const QDate day = start.date();
    const QTime time = start.time();
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d.%03d", day.year(), day.month(), day.day(),
                                time.hour(), time.minute(), time.second(), time.msec());
    return outputPrefix(taskNumber) + QLatin1String(text, n);
}

// The name of a second run in the same millisecond carries a count.
QString outputName(const QString& stamp, int attempt)
{
    return attempt == 0 ? stamp + QStringLiteral(".log")
                        : stamp + QLatin1Char('.') + QString::number(attempt) + QStringLiteral(".log");
}

constexpr int kCreateFlags = O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;

// A hand-over the file thread could not make (the keeper ended a moment before): the scheduler's
// thread tries again, starting a new keeper. Failing that, the pipe closes as it does when a
// keeper ends in the middle of a run.
void handOverOnSchedulerThread(int pipeReadEnd, int fileFd)
{
    QCoreApplication* app = QCoreApplication::instance();
    const auto retry = [pipeReadEnd, fileFd] {
        handToOutputKeeper(pipeReadEnd, fileFd, kRunOutputLimit);
        ::close(pipeReadEnd);
        ::close(fileFd);
    };
    if (!app || !QMetaObject::invokeMethod(app, retry, Qt::QueuedConnection)) {
        ::close(pipeReadEnd);
        ::close(fileFd);
    }
}

} // namespace

bool waitForOutputKeeper(const QString& path, int maxMs)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return true;
    bool free = false;
    for (int waited = 0; !(free = ::flock(fd, LOCK_SH | LOCK_NB) == 0) && waited < maxMs; waited += 5)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ::close(fd);
    return free;
}

int openOutputFolder(const QString& folder)
{
    const QByteArray name = QFile::encodeName(folder);
    // Made here when missing (one mkdir, never a chain of them); never followed when it is a link,
    // so no run file is ever created in another folder.
    int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && (::mkdir(name.constData(), 0700) == 0 || errno == EEXIST))
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        reportFolderFault(QString());
        return fd;
    }
    const int error = errno;
    const QString kind = nonRegularKind(folder);
    if ((error == ELOOP || error == ENOTDIR) && kind != QLatin1String("a folder"))
        reportFolderFault(QFileInfo(folder).fileName() + QStringLiteral(" is ") +
                          (kind.isEmpty() ? QStringLiteral("a file") : kind) + QStringLiteral(", not a folder"));
    else
        reportFolderFault(systemFailure(folder, error));
    return -1;
}

QString runOutputFolder()
{
    return dataFilePath(QStringLiteral("output"));
}

QString outputPrefix(int taskNumber)
{
    return QString::number(taskNumber) + QLatin1Char('-');
}

RunOutputFile openRunOutput(int taskNumber, const QDateTime& start)
{
    RunOutputFile file;
    const QString folder = runOutputFolder();
    const int dir = openOutputFolder(folder);
    if (dir < 0)
        return file;
    const QString stamp = outputStamp(taskNumber, start);
    for (int attempt = 0; attempt < 100 && file.fd < 0; ++attempt) {
        const QString name = outputName(stamp, attempt);
        // A name held for a launch whose file the file thread has still to make is taken too.
        if (!reserveOutputName(folder, taskNumber, name))
            continue;
        file.fd = ::openat(dir, QFile::encodeName(name).constData(), kCreateFlags, 0600);
        const int error = errno;
        if (file.fd < 0)
            dropReservedOutputName(folder, taskNumber, name);
        if (file.fd < 0 && error != EEXIST)
            break;
        if (file.fd >= 0) {
            file.path = folder + QLatin1Char('/') + name;
            file.relativePath = QStringLiteral("output/") + name;
            noteOutputCreated(folder, taskNumber, name);
        }
    }
    ::close(dir);
    if (file.fd < 0)
        file = RunOutputFile{};
    else
        handToKeeper(file);
    return file;
}

OpenOutputFolder::~OpenOutputFolder()
{
    if (fd >= 0)
        ::close(fd);
}

StagedRunOutput stageRunOutput(int taskNumber, const QDateTime& start, std::shared_ptr<const OpenOutputFolder> held)
{
    StagedRunOutput staged;
    const KeeperSocket keeper = copyOutputKeeperSocket();
    if (keeper.socket < 0) {
        staged.file = openRunOutput(taskNumber, start);
        return staged;
    }
    // Opened here, so that a folder that cannot be used is known before the run starts: the run
    // then goes without capture, as with openRunOutput.
    if (!held) {
        QString path = runOutputFolder();
        if (const int dir = openOutputFolder(path); dir >= 0)
            held = std::make_shared<const OpenOutputFolder>(std::move(path), dir);
    }
    int ends[2] = {-1, -1};
    if (!held || ::pipe2(ends, O_CLOEXEC) != 0) {
        ::close(keeper.socket);
        return staged;
    }
    staged.folder = held;
    const QString& folder = held->path;
    const QString stamp = outputStamp(taskNumber, start);
    int attempt = 0;
    while (attempt < 99 && !reserveOutputName(folder, taskNumber, outputName(stamp, attempt)))
        ++attempt;
    const QString name = outputName(stamp, attempt);
    staged.file.fd = ends[1];
    staged.file.path = folder + QLatin1Char('/') + name;
    staged.file.relativePath = QStringLiteral("output/") + name;
    staged.file.keeper = keeper.pid;
    staged.setUp = [held, taskNumber, name, pipeReadEnd = ends[0], socket = keeper.socket] {
        const QString& folder = held->path;
        int fd = ::openat(held->fd, QFile::encodeName(name).constData(), kCreateFlags, 0600);
        // Locked before the keeper gets it, as in openRunOutput. A file that cannot be made (a
        // full disk, a name taken by a file the index never saw) leaves the run without capture:
        // the keeper drains the pipe to nowhere, so the run is never stopped by its output.
        if (fd >= 0) {
            noteOutputCreated(folder, taskNumber, name);
            ::flock(fd, LOCK_EX);
        } else {
            dropReservedOutputName(folder, taskNumber, name);
            fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        }
        const bool taken = handOverToKeeper(socket, pipeReadEnd, fd, kRunOutputLimit);
        ::close(socket);
        if (!taken) {
            handOverOnSchedulerThread(pipeReadEnd, fd);
            return;
        }
        ::close(pipeReadEnd);
        ::close(fd);
    };
    return staged;
}

void closeRunOutputDescriptor(RunOutputFile& file)
{
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
}

TrimmedSize trimEndedOutput(const QString& path, qint64 limit)
{
    TrimmedSize result;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return result;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return result;
    }
    const qint64 size = info.st_size;
    if (size <= limit) {
        ::close(fd);
        result.kept = size;
        return result;
    }
    QByteArray tail(static_cast<qsizetype>(limit), Qt::Uninitialized);
    if (!readAt(fd, size - limit, tail.data(), limit)) {
        ::close(fd);
        result.kept = size;
        return result;
    }
    ::close(fd);
    // A run that printed lines keeps whole lines.
    const qsizetype lineEnd = tail.indexOf('\n');
    if (lineEnd >= 0 && lineEnd < kLineSearch && lineEnd + 1 < tail.size())
        tail.remove(0, lineEnd + 1);

    const QString temporary = path + QStringLiteral(".trim");
    ::unlink(QFile::encodeName(temporary).constData());
    const int out = openNew(temporary);
    if (out < 0) {
        result.kept = size;
        return result;
    }
    const bool written = writeAll(out, tail.constData(), tail.size());
    ::close(out);
    if (!written || ::rename(QFile::encodeName(temporary).constData(), encoded.constData()) != 0) {
        ::unlink(QFile::encodeName(temporary).constData());
        result.kept = size;
        return result;
    }
    result.kept = tail.size();
    result.cut = size - tail.size();
    return result;
}

void boundGrowingOutput(const QString& path, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    struct stat info {};
    // st_blocks counts 512-byte units actually held, so a front already freed is not freed again.
    if (::fstat(fd, &info) == 0 && info.st_blocks * 512 > 2 * limit && info.st_size > limit) {
        const qint64 block = info.st_blksize > 0 ? info.st_blksize : 4096;
        const qint64 freeUpTo = (info.st_size - limit) / block * block;
        if (freeUpTo > 0)
            ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, 0, freeUpTo);
    }
    ::close(fd);
}

QByteArray readOutputTail(const QString& path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 size = file.size();
    if (size > limit)
        file.seek(size - limit);
    QByteArray data = file.read(limit);
    const qsizetype firstText = [&data] {
        qsizetype i = 0;
        while (i < data.size() && data.at(i) == '\0')
            ++i;
        return i;
    }();
    data.remove(0, firstText);
    return data;
}

} // namespace skedo
