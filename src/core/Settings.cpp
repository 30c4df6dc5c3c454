// Access to the persistent settings store.
#include "core/Settings.h"

namespace skedo::settings {

std::unique_ptr<QSettings> open()
{
    return std::make_unique<QSettings>(QStringLiteral("Skedo"), QStringLiteral("Skedo"));
}

QVariant value(const QString& key, const QVariant& fallback)
{
    return open()->value(key, fallback);
}

void setValue(const QString& key, const QVariant& value)
{
    open()->setValue(key, value);
}

} // namespace skedo::settings
