// Crash-safe whole-file writes for the task file and its backup.
#include "store/DurableFile.h"

#include "store/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skedo {
namespace {

void setFailure(QString* failure, const QString& path, int error)
{
    if (failure)
        *failure = systemFailure(path, error);
}

} // namespace

bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

QString systemFailure(const QString& path, int error)
{
    return QFileInfo(path).fileName() + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error));
}

// A rename is only durable once the folder entry itself reached the disk.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool writeFileDurably(const QString& path, const QByteArray& content, QString* failure)
{
    const QByteArray target = QFile::encodeName(path);
    // One fixed temporary name per file: only one copy of the program saves into a data folder,
    // and a crash leaves at most this one stray file. Whatever holds the name is removed first
    // (unlink removes a link itself, never what it points to), then the name is made anew, so a
    // planted link can neither redirect the write nor block every later save.
    const QByteArray temporary = target + ".tmp";
    const QString temporaryName = path + QStringLiteral(".tmp");
    if (::unlink(temporary.constData()) != 0 && errno != ENOENT) {
        setFailure(failure, temporaryName, errno);
        return false;
    }
    const int fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        setFailure(failure, temporaryName, errno);
        return false;
    }
    int error = 0;
    if (!writeAll(fd, content.constData(), content.size()))
        error = errno;
    if (::fsync(fd) != 0 && error == 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    QString failedName = temporaryName;
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
        failedName = path;
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        setFailure(failure, failedName, error);
        return false;
    }
    syncFolderOf(path);
    return true;
}

bool readWholeFile(const QString& path, QByteArray& content, QString* failure, qint64 limit)
{
    DataFileRead read = readDataFile(path, limit);
    if (read.outcome == DataFileOutcome::Read) {
        content = std::move(read.content);
        return true;
    }
    if (failure)
        *failure = read.reason;
    return false;
}

bool copyFileDurably(const QString& from, const QString& to, QString* failure)
{
    QByteArray content;
    return readWholeFile(from, content, failure) && writeFileDurably(to, content, failure);
}

} // namespace skedo
