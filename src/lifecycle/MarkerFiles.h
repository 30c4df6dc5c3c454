// The marker files through which short-lived copies and restart signal the running copy.
#pragma once

#include <QString>

namespace skedo {

namespace marker {
inline const QString bringForward = QStringLiteral("pi.dat"); // "running"
inline const QString quietly = QStringLiteral("rm.dat");      // "m", with pi.dat from a logon start
inline const QString serviceInstalled = QStringLiteral("ss.ini");
inline const QString stop = QStringLiteral("stp.dat");
} // namespace marker

// Creates (or replaces) the marker in the data folder holding the line and CR LF. A symbolic
// link planted under the marker's name is removed, never written through. False on failure.
bool writeMarker(const QString& name, const QString& line);

// Whether an entry of that name exists in the data folder (a link counts, whatever it points to).
bool markerExists(const QString& name);

// Deletes the marker; true when it is gone afterwards.
bool removeMarker(const QString& name);

} // namespace skedo
