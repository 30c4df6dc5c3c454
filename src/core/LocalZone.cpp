// The held local time zone and the watch that reads it again when it changes.
#include "core/LocalZone.h"

#include "core/ZoneFileWatch.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace skedo::localzone {
namespace {

// What the zone depends on: the link's own text (Qt takes the zone's name from it) and the data the
// path leads to (glibc's rules). A touched time stamp or a link replaced by an equal one is no change.
struct ZoneSeen {
    QByteArray link;
    QByteArray data;
    bool operator==(const ZoneSeen&) const = default;
};

QByteArray zonePath;
QByteArray heldValue;
bool isHeld = false;
ZoneSeen heldZone;
int reads = 0;
QPointer<ZoneFileWatch> watch;

ZoneSeen look()
{
    ZoneSeen seen;
    char target[4096];
    const ssize_t length = ::readlink(zonePath.constData(), target, sizeof target);
    if (length > 0)
        seen.link = QByteArray(target, static_cast<int>(length));
    QFile file(QString::fromLocal8Bit(zonePath));
    // A zone file is a few kilobytes; the bound keeps a wrong path from reading much.
    if (file.open(QIODevice::ReadOnly))
        seen.data = file.read(1 << 20);
    return seen;
}

// A missing path (removed before its new version is made) or a file being written is not a zone:
// the held one stays until a whole one is there, instead of UTC for a moment.
bool isZone(const ZoneSeen& seen)
{
    return seen.data.startsWith("TZif");
}

} // namespace

void hold(const QByteArray& zoneFile)
{
    if (isHeld || qEnvironmentVariableIsSet("TZ"))
        return;
    zonePath = zoneFile;
    heldValue = ':' + zoneFile;
    ::setenv("TZ", heldValue.constData(), 1);
    ::tzset();
    heldZone = look();
    isHeld = true;
    if (QCoreApplication::instance()) {
        watch = new ZoneFileWatch(zonePath, QCoreApplication::instance());
        QObject::connect(watch, &ZoneFileWatch::touched, [] { refresh(); });
    }
}

void refresh()
{
    if (!isHeld)
        return;
    const ZoneSeen seen = look();
    if (!isZone(seen) || seen == heldZone)
        return;
    heldZone = seen;
    ++reads;
    // glibc reads again only for a TZ text other than the last; another spelling of the same path
    // makes it look, and no thread in between sees a zone other than this file's. It then reads the
    // file unless it has the same inode and time stamp as the last one read.
    const QByteArray sameFile = (zonePath.startsWith('/') ? ":/." : ":./") + zonePath;
    ::setenv("TZ", sameFile.constData(), 1);
    ::tzset();
    ::setenv("TZ", heldValue.constData(), 1);
    ::tzset();
}

bool held()
{
    return isHeld;
}

QByteArray heldEntry()
{
    return "TZ=" + heldValue;
}

WatchCounts watchCounts()
{
    return {watch ? watch->notices() : 0, reads};
}

} // namespace skedo::localzone
