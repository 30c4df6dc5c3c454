// Marker files: created relative to the data folder's own descriptor, never through a link.
#include "lifecycle/MarkerFiles.h"

#include "core/DataFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skedo {
namespace {

// The data folder opened as a folder, so that every name below is looked up inside it only.
class FolderHandle {
public:
    FolderHandle() : fd_(::open(QFile::encodeName(dataFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Marker names are fixed plain names; anything with a slash or a dot-dot is refused.
bool plainName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

int openForWriting(int folder, const QByteArray& name)
{
    return ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
}

} // namespace

bool writeMarker(const QString& name, const QString& line)
{
    if (!plainName(name))
        return false;
    const FolderHandle folder;
    if (folder.fd() < 0)
        return false;
    const QByteArray file = QFile::encodeName(name);
    int fd = openForWriting(folder.fd(), file);
    if (fd < 0 && errno == ELOOP) {
        // A link in the marker's place: drop the link itself and create the file.
        ::unlinkat(folder.fd(), file.constData(), 0);
        fd = openForWriting(folder.fd(), file);
    }
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const QByteArray content = line.toUtf8() + "\r\n";
    ok = ok && ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
    ok = ::close(fd) == 0 && ok;
    return ok;
}

bool markerExists(const QString& name)
{
    if (!plainName(name))
        return false;
    const FolderHandle folder;
    struct stat info {};
    return folder.fd() >= 0 &&
           ::fstatat(folder.fd(), QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool removeMarker(const QString& name)
{
    if (!plainName(name))
        return false;
    const FolderHandle folder;
    if (folder.fd() < 0)
        return false;
    return ::unlinkat(folder.fd(), QFile::encodeName(name).constData(), 0) == 0 || errno == ENOENT;
}

} // namespace skedo
