// Keeping a data file under a dated second name before a recovery replaces it.
#include "store/KeptFile.h"

#include "core/Clock.h"
#include "store/DurableFile.h"

#include <QFile>

#include <cerrno>
#include <unistd.h>

namespace skedo {

QString keepFileAside(const QString& path, const QString& kind, QString& failure)
{
    const QString stem =
        path + QLatin1Char('.') + kind + QLatin1Char('-') + now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray source = QFile::encodeName(path);
    for (int n = 1; n <= 100; ++n) {
        const QString kept = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        // A hard link keeps the very bytes without copying them, and never replaces an existing name.
        if (::link(source.constData(), QFile::encodeName(kept).constData()) == 0) {
            syncFolderOf(kept);
            return kept;
        }
        const int error = errno;
        if (error == EEXIST)
            continue;
        if (error != EPERM && error != EOPNOTSUPP && error != EXDEV && error != EMLINK) {
            failure = systemFailure(path, error);
            return {};
        }
        // A file system without hard links gets a copy.
        if (QFile::exists(kept))
            continue;
        return copyFileDurably(path, kept, &failure) ? kept : QString();
    }
    failure = systemFailure(stem, EEXIST);
    return {};
}

} // namespace skedo
