// Keeping a damaged or superseded data file beside it before a recovery replaces it.
#pragma once

#include <QString>

namespace skedo {

// Keeps the file at path beside it as "<name>.<kind>-yyyyMMdd-HHmmss" (the local time of the clock;
// "-2", "-3" ... added when that name is taken): a regular file is copied there, so that a later
// replacement or a write in place of path leaves its bytes kept; anything else (a link, a named pipe,
// a device) is moved there unread, which frees the name. Returns the kept path, or the empty text
// with failure set to the reason.
QString keepFileAside(const QString& path, const QString& kind, QString& failure);

} // namespace skedo
