// Keeping a data file under a dated second name before a recovery replaces it.
#include "store/KeptFile.h"

#include "core/Clock.h"
#include "store/DurableFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skedo {
namespace {

// Copies the regular file open at source into a new file of that name; errno of the failure, or 0,
// or EEXIST when the name is taken.
int copyInto(int source, off_t size, const QByteArray& kept)
{
    const int out = ::open(kept.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (out < 0)
        return errno;
    // The size at the open bounds the copy: a file that grows meanwhile cannot make it endless.
    char chunk[65536];
    off_t done = 0;
    int error = 0;
    while (done < size && error == 0) {
        const ssize_t n = ::pread(source, chunk, static_cast<size_t>(qMin<off_t>(size - done, sizeof chunk)), done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        else if (n == 0)
            break;
        else if (!writeAll(out, chunk, n))
            error = errno;
        else
            done += n;
    }
    if (error == 0 && ::fsync(out) != 0)
        error = errno;
    if (::close(out) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        ::unlink(kept.constData());
        return error == EEXIST ? EIO : error;
    }
    return 0;
}

} // namespace

QString keepFileAside(const QString& path, const QString& kind, QString& failure)
{
    const QString stem =
        path + QLatin1Char('.') + kind + QLatin1Char('-') + now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray source = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0) {
        failure = systemFailure(path, errno);
        return {};
    }
    const bool regular = S_ISREG(info.st_mode);
    int fd = -1;
    if (regular) {
        fd = ::open(source.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            failure = systemFailure(path, fd < 0 ? errno : EINVAL);
            if (fd >= 0)
                ::close(fd);
            return {};
        }
    }
    for (int n = 1; n <= 100; ++n) {
        const QString kept = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        const QByteArray keptName = QFile::encodeName(kept);
        int error = 0;
        if (regular) {
            // A copy of its own, not a second name: a later write in place cannot change what is kept.
            error = copyInto(fd, info.st_size, keptName);
        } else {
            // A link, a pipe or a device is moved aside unread, so nothing is read or written through
            // it and the name is free for a regular file.
            if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, keptName.constData(), RENAME_NOREPLACE) != 0)
                error = errno;
        }
        if (error == EEXIST)
            continue;
        if (fd >= 0)
            ::close(fd);
        if (error != 0) {
            failure = systemFailure(path, error);
            return {};
        }
        syncFolderOf(kept);
        return kept;
    }
    if (fd >= 0)
        ::close(fd);
    failure = systemFailure(stem, EEXIST);
    return {};
}

} // namespace skedo
