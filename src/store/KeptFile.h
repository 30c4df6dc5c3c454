// Keeping a damaged or superseded data file beside it before a recovery replaces it.
#pragma once

#include <QString>

namespace skedo {

// Gives the file at path a second name beside it, "<name>.<kind>-yyyyMMdd-HHmmss" (the local time
// of the clock; "-2", "-3" ... added when that name is taken), so that a later replacement of path
// leaves its bytes there. Returns the kept path, or the empty text with failure set to the reason.
QString keepFileAside(const QString& path, const QString& kind, QString& failure);

} // namespace skedo
