// A watch on the zone file itself (its link and the file it names), armed again after each change.
#include "core/ZoneFileWatch.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace skedo {
namespace {

// A rewrite is seen once it is closed, not at each write of a half-written file; a rename over the
// path or a removal changes the old file's link count and then drops it.
constexpr uint32_t kFileEvents = IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kFolderEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

} // namespace

ZoneFileWatch::ZoneFileWatch(const QByteArray& zonePath, QObject* parent) : QObject(parent), path(zonePath)
{
    const qsizetype slash = path.lastIndexOf('/');
    folder = slash > 0 ? path.left(slash) : QByteArray(slash == 0 ? "/" : ".");
    name = path.mid(slash + 1);
    fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Without inotify nothing is watched; a clock-change notice still reads the zone again.
    if (fd < 0)
        return;
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &ZoneFileWatch::readNotices);
    arm();
}

ZoneFileWatch::~ZoneFileWatch()
{
    if (fd >= 0)
        ::close(fd);
}

void ZoneFileWatch::arm()
{
    // The path may come back between the look and the folder watch; a few tries close that gap, and
    // a path that keeps coming and going is left to the folder watch's next notice.
    for (int tries = 0; tries < 3 && !armOnce(); ++tries) {
    }
}

bool ZoneFileWatch::armOnce()
{
    QVector<int> armed;
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0) {
        const int link = ::inotify_add_watch(fd, path.constData(), kFileEvents | IN_DONT_FOLLOW);
        if (link >= 0)
            armed.append(link);
        if (S_ISLNK(st.st_mode)) {
            const int target = ::inotify_add_watch(fd, path.constData(), kFileEvents);
            if (target >= 0 && target != link)
                armed.append(target);
        }
    }
    // A watch kept on a file the path no longer names would report someone else's changes.
    for (const int old : std::as_const(fileWatches)) {
        if (!armed.contains(old))
            ::inotify_rm_watch(fd, old);
    }
    fileWatches = armed;
    if (!armed.isEmpty()) {
        if (folderWatch >= 0)
            ::inotify_rm_watch(fd, folderWatch);
        folderWatch = -1;
        return true;
    }
    if (folderWatch < 0)
        folderWatch = ::inotify_add_watch(fd, folder.constData(), kFolderEvents);
    // Armed on the folder: done, unless the path came back before the folder watch began.
    return ::lstat(path.constData(), &st) != 0;
}

void ZoneFileWatch::readNotices()
{
    bool relevant = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* eventName = buffer + at + sizeof event;
            at += static_cast<ssize_t>(sizeof event + event.len);
            // Dropped notices may have held ours.
            const bool overflow = (event.mask & IN_Q_OVERFLOW) != 0;
            const bool ours = fileWatches.contains(event.wd);
            const bool back = event.wd == folderWatch && folderWatch >= 0 && event.len > 0 && name == eventName;
            relevant = relevant || overflow || ours || back;
            // Counted is all but the end of a watch dropped here; while the path is missing, the
            // folder's other files count too, as each of them wakes the program.
            if (ours || !(event.mask & IN_IGNORED))
                ++noticeCount;
        }
    }
    if (!relevant)
        return;
    arm();
    Q_EMIT touched();
}

} // namespace skedo
