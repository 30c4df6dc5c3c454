// The local time zone read once and kept, instead of /etc/localtime looked up at every conversion.
#pragma once

#include <QByteArray>

namespace skedo::localzone {

// With TZ unset, glibc (and Qt's local time through it) looks at /etc/localtime again at every
// local conversion. hold() names the file in TZ, which glibc then reads once, and watches it; a
// TZ the user set is left alone. Call it once the application object exists. The zone file is the
// system's; a test names a file of its own.
void hold(const QByteArray& zoneFile = QByteArrayLiteral("/etc/localtime"));

// Reads the zone file again if what it says changed (the link's text or the zone data it leads
// to): its watch calls this, and so should a clock-change notice (a zone change can come with one).
void refresh();

// Whether TZ was set by hold(), so that the programs Skedo starts get the environment without it.
bool held();

// The name=value entry hold() put into the environment ("TZ=:/etc/localtime").
QByteArray heldEntry();

// What the watch did since hold(), for tests: notices about the zone file, and how many of them
// found a changed zone and read it again.
struct WatchCounts {
    int notices = 0;
    int reads = 0;
};
WatchCounts watchCounts();

} // namespace skedo::localzone
