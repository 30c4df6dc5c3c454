// Bounded reads of regular data files, refusing links, pipes and devices.
#include "store/RegularFile.h"

#include "store/DurableFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skedo {
namespace {

QString kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a plain file");
}

QString fileName(const QString& path)
{
    return QFileInfo(path).fileName();
}

DataFileRead refused(const QString& path, mode_t mode)
{
    DataFileRead read;
    read.outcome = DataFileOutcome::NotRegular;
    read.reason = fileName(path) + QStringLiteral(" is ") + kindOfMode(mode) + QStringLiteral(", not a regular file");
    return read;
}

DataFileRead failed(const QString& path, int error)
{
    DataFileRead read;
    read.outcome = error == ENOENT ? DataFileOutcome::Missing : DataFileOutcome::Unreadable;
    read.reason = systemFailure(path, error);
    return read;
}

} // namespace

DataFileRead readDataFile(const QString& path, qint64 limit)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // A device is never even opened: opening some of them has effects of its own.
    if (::lstat(name.constData(), &info) != 0)
        return failed(path, errno);
    if (!S_ISREG(info.st_mode))
        return refused(path, info.st_mode);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == ELOOP)
            return refused(path, S_IFLNK);
        return failed(path, error);
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const mode_t mode = info.st_mode;
        ::close(fd);
        return refused(path, mode);
    }
    DataFileRead read;
    // The size is only a first guess for the buffer: what counts is what read() gives.
    QByteArray content;
    content.reserve(static_cast<qsizetype>(qBound<qint64>(qint64(0), qint64(info.st_size), limit) + 1));
    char chunk[65536];
    for (;;) {
        const qint64 room = limit + 1 - content.size();
        const ssize_t n = ::read(fd, chunk, static_cast<size_t>(qMin<qint64>(room, sizeof chunk)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            return failed(path, error);
        }
        if (n == 0)
            break;
        content.append(chunk, n);
        if (content.size() > limit) {
            ::close(fd);
            read.outcome = DataFileOutcome::TooLarge;
            read.reason = fileName(path) + QStringLiteral(" is larger than %1 bytes").arg(limit);
            return read;
        }
    }
    ::close(fd);
    read.outcome = DataFileOutcome::Read;
    read.content = std::move(content);
    return read;
}

bool nameExists(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

QString nonRegularKind(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return kindOfMode(info.st_mode);
}

QString notRegularSentence(const QString& path)
{
    const QString kind = nonRegularKind(path);
    if (kind.isEmpty())
        return {};
    return fileName(path) + QStringLiteral(" is ") + kind + QStringLiteral(", not a regular file");
}

} // namespace skedo
