// The held local time zone and the watch that reads it again when it changes.
#include "core/LocalZone.h"

#include <QCoreApplication>
#include <QFileSystemWatcher>

#include <cstdlib>
#include <ctime>

namespace skedo::localzone {
namespace {

constexpr char kZoneFile[] = "/etc/localtime";
constexpr char kHeldValue[] = ":/etc/localtime";
bool isHeld = false;

QFileSystemWatcher* zoneWatch()
{
    static QFileSystemWatcher* watch = nullptr;
    if (!watch && QCoreApplication::instance()) {
        watch = new QFileSystemWatcher(QCoreApplication::instance());
        // The file is usually a link that a zone change replaces, which ends a watch on the file
        // itself; the folder sees the replacement.
        QObject::connect(watch, &QFileSystemWatcher::fileChanged, [] { refresh(); });
        QObject::connect(watch, &QFileSystemWatcher::directoryChanged, [] { refresh(); });
    }
    return watch;
}

void watchZoneFile()
{
    QFileSystemWatcher* watch = zoneWatch();
    if (!watch)
        return;
    const QString file = QString::fromLatin1(kZoneFile);
    if (!watch->files().contains(file))
        watch->addPath(file);
    if (watch->directories().isEmpty())
        watch->addPath(QStringLiteral("/etc"));
}

} // namespace

void hold()
{
    if (isHeld || qEnvironmentVariableIsSet("TZ"))
        return;
    ::setenv("TZ", kHeldValue, 1);
    ::tzset();
    isHeld = true;
    watchZoneFile();
}

void refresh()
{
    if (!isHeld)
        return;
    // Unset, glibc reads the file again; set back to the same text, it keeps what it just read.
    ::unsetenv("TZ");
    ::tzset();
    ::setenv("TZ", kHeldValue, 1);
    ::tzset();
    watchZoneFile();
}

bool held()
{
    return isHeld;
}

QByteArray heldEntry()
{
    return QByteArray("TZ=") + kHeldValue;
}

} // namespace skedo::localzone
