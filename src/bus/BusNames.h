// The names under which the running program answers on the session bus.
#pragma once

#include <QString>

namespace skedo::busnames {

inline const QString service = QStringLiteral("org.skedo.Skedo");
inline const QString path = QStringLiteral("/org/skedo/Skedo");
inline const QString interface = QStringLiteral("org.skedo.Skedo1");
// The error every refusal carries; its message names the field or the task.
inline const QString refused = QStringLiteral("org.skedo.Skedo1.Error.Refused");

} // namespace skedo::busnames
